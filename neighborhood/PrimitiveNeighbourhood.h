// The neighbourhood as the behaviour trees' primitives and name tokens ask
// it: neighbours' names and families, a family's worth, the grade names and
// the career texts, the tutorial state and moving a person into the lot's
// family.
#pragma once

#include "simulation/GameServices.h"

namespace tova {
class Neighborhood;
}

class cPrimitiveNeighbourhood : public tova::iPrimitiveNeighbourhood {
public:
    explicit cPrimitiveNeighbourhood(tova::Neighborhood& hood) : mHood(hood) {}

    bool HasRecord(int16_t neighbourId) const override;
    std::optional<std::string> NeighbourName(int16_t neighbourId) const override;
    std::optional<int16_t> FamilyOf(int16_t neighbourId) const override;
    std::optional<std::string> FamilyName(int16_t family) const override;
    std::optional<int32_t> FamilyWorth(int16_t family) const override;
    std::optional<std::string> GradeText(int32_t grade) const override;
    std::optional<std::string> CareerLevelText(int32_t career, int32_t level, tova::CareerText which,
                                               bool alternate) const override;
    std::optional<Career> PersonCareer(int16_t neighbourId) const override;
    void SetTutorialState(int32_t n) override;
    bool MoveToLotFamily(int16_t neighbourId) override;
    bool RemoveFromFamily(int16_t neighbourId) override;

private:
    tova::Neighborhood& mHood;
};
