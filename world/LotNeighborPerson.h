// A live person of the lot as the neighbourhood sees it: its definition's
// GUID and name, its neighbour id and its person data words. The lot's
// start-up binds people through it; the game's people host keeps their
// neighbour records up to date through it.
#pragma once

#include <string>

#include "gamedata/NeighborhoodServices.h"
#include "simulation/people/cXPerson.h"

namespace tova {

class LotNeighborPerson : public NeighborhoodPerson {
public:
    explicit LotNeighborPerson(cXPerson& person) : mPerson(person) {}
    int32_t GetGuid() const override { return static_cast<int32_t>(mPerson.GetDefinition()->GetGUID()); }
    std::string GetDefinitionName() const override { return mPerson.GetDefinition()->GetName(); }
    int16_t GetNeighborId() const override { return mPerson.GetNeighbourId(); }
    void SetNeighborId(int16_t id) override { mPerson.SetNeighbourId(id); }
    int16_t* PersonData() override { return mPerson.GetPersonData(0); }
    void TookNeighborData() override { mPerson.FollowAge(); }

private:
    cXPerson& mPerson;
};

}  // namespace tova
