// The game's start-up services with the neighbourhood's upper half: the
// family files carry their members' strings and portraits, and once the
// house is made the primitives reach the neighbourhood through GameServices,
// the family operations get their context and the person table its sources.
// Below it the house renderer's services make the view when given a data
// root.
#pragma once

#include <memory>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "houseview/HouseViewStartupServices.h"

class cLotPersonLot;
class cPrimitiveNeighbourhood;

class cNeighborhoodStartupServices : public tova::cHouseViewStartupServices {
public:
    // Without the renderer (the tools and tests that draw no lot).
    cNeighborhoodStartupServices();
    // With the renderer of the data root's files.
    explicit cNeighborhoodStartupServices(const std::string& dataRoot);
    ~cNeighborhoodStartupServices() override;

    void PublishHouse(tova::House& house, tova::GlobalContext& context) override;

    PersonTable& People() { return mPeople; }
    FamilyContext& Families() { return mFamilies; }
    tova::NeighborhoodServices* Services() const { return mServices; }
    // The lot's people once the neighbourhood's services are made (else null).
    cLotPersonLot* PersonLot() const { return mPersonLot.get(); }

protected:
    std::unique_ptr<cLotNeighborhoodServices> NewNeighborhoodServices(tova::ObjectFolder& catalogue) override;

private:
    tova::NeighborhoodServices* mServices = nullptr;
    std::unique_ptr<cPrimitiveNeighbourhood> mPrimitives;
    // The people of whichever lot is loaded, for the person table.
    std::unique_ptr<cLotPersonLot> mPersonLot;
    PersonTable mPeople;
    FamilyContext mFamilies;
};
