// The person table's lot in the game: on a copy of the starter data the
// design run makes the person on the loaded lot, runs its design tree at
// the design pace, makes it anew after an age change and takes it away.
#include "neighborhood/LotPersonLot.h"

#include <gtest/gtest.h>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "simulation/GameServices.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"
#include "StarterDataFixture.h"
#include "world/LotHouseParts.h"

namespace {

class LotPersonLotOnStarterData : public family_test::StarterData {
protected:
    void SetUp() override {
        StarterData::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(startup.GetParts(), nullptr);
        lot = dynamic_cast<cLotPersonLot*>(&startup.People().Lot());
        ASSERT_NE(lot, nullptr) << "the game's person table sees the loaded lot";
        screens = std::make_unique<cFamilyScreenServices>(*context.objectFolder, root);
    }
    void TearDown() override {
        screens.reset();
        StarterData::TearDown();
    }
    tova::ObjectModule& Module() { return startup.GetParts()->GetModule(); }
    int32_t PeopleOnLot() { return Module().PersonCount(); }

    cLotPersonLot* lot = nullptr;
    std::unique_ptr<cFamilyScreenServices> screens;
};

// What create-a-character does with a new member: the person stands on the
// lot and its design tree has turned its autonomy off; the lot runs at 760.
// Another age is another body: a new live person, which runs the tree
// again. Ending with removal leaves nobody behind.
TEST_F(LotPersonLotOnStarterData, TheDesignRunPosesThePersonAndMakesItAnewAfterAnAgeChange) {
    PersonTable& people = startup.People();
    const int32_t person = MakeNewPerson();
    ASSERT_GE(person, 0);
    const int32_t guid = people.GuidAt(person);
    const int32_t before = PeopleOnLot();
    ASSERT_FALSE(lot->IsOnLot(guid));

    ASSERT_TRUE(BeginDesignPerson(person));
    ASSERT_TRUE(lot->IsOnLot(guid));
    EXPECT_EQ(PeopleOnLot(), before + 1);
    EXPECT_EQ(lot->LiveData(guid)[tova::kPersonAutonomyLevel], 0) << "the design tree ran";
    EXPECT_EQ(startup.GetParts()->GetSimulator().GetSpeed(), 760);

    // A mark only this live person carries.
    constexpr int32_t kMarkWord = 71;
    lot->LivePerson(guid)->SetData(kMarkWord, 1234);
    lot->LiveData(guid)[tova::kPersonAutonomyLevel] = 55;
    SetDesignAge(person, 1);
    ASSERT_TRUE(lot->IsOnLot(guid));
    EXPECT_EQ(PeopleOnLot(), before + 1) << "made anew, not twice";
    EXPECT_NE(lot->LivePerson(guid)->GetData(kMarkWord), 1234) << "a new live person";
    EXPECT_EQ(lot->LiveData(guid)[tova::kPersonAutonomyLevel], 0) << "the new person runs the tree again";
    EXPECT_TRUE(people.IsPersonChild(person));

    EndDesignPerson(person, false, true);
    EXPECT_FALSE(lot->IsOnLot(guid));
    EXPECT_EQ(PeopleOnLot(), before);
    EXPECT_TRUE(DeletePerson(person));
}

// What is not a catalogue person is never made; taking away or selecting
// somebody who is not there changes nothing.
TEST_F(LotPersonLotOnStarterData, OnlyCataloguePersonsAreMadeAndSelected) {
    tova::ObjectDefinition* furniture = nullptr;
    for (int i = 0; i < context.objectFolder->GetDefinitionCount() && !furniture; ++i)
        if (tova::ObjectDefinition* d = context.objectFolder->GetDefinition(i); d && !d->IsPerson()) furniture = d;
    ASSERT_NE(furniture, nullptr);
    const int32_t objects = Module().ObjectCount();
    const struct {
        const char* what;
        int32_t guid;
    } refused[] = {{"no GUID", 0}, {"an unknown GUID", 0x0BADF00D},
                   {"a piece of furniture", static_cast<int32_t>(furniture->GetGUID())}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(lot->Materialise(c.guid));
        EXPECT_EQ(Module().ObjectCount(), objects);
        lot->Remove(c.guid);
        lot->Select(c.guid);
        EXPECT_EQ(lot->SelectedGuid(), 0);
        EXPECT_FALSE(lot->RunTree(c.guid, "design-a-person"));
    }

    const int32_t person = MakeNewPerson();
    ASSERT_GE(person, 0);
    const int32_t guid = startup.People().GuidAt(person);
    const int32_t before = PeopleOnLot();
    ASSERT_TRUE(lot->Materialise(guid));
    ASSERT_TRUE(lot->Materialise(guid)) << "already there";
    EXPECT_EQ(PeopleOnLot(), before + 1);
    lot->Select(guid);
    EXPECT_EQ(lot->SelectedGuid(), guid);
    EXPECT_EQ(startup.People().GetSelectedPersonIndex(), person);
    EXPECT_FALSE(lot->RunTree(guid, "no such tree"));
    EXPECT_TRUE(lot->ActionsOf(guid).empty());
    lot->Remove(guid);
    EXPECT_EQ(PeopleOnLot(), before);
    EXPECT_EQ(lot->SelectedGuid(), 0);
    EXPECT_TRUE(DeletePerson(person));
}

}  // namespace

namespace {

// Playing a lot binds everyone on it to the neighbourhood: the family's
// members are found on the lot by their neighbour ids, the ids the person
// table names them by, and carry their family's number.
TEST_F(LotPersonLotOnStarterData, TheLotsFamilyIsFoundByNeighbourIdAfterTheLoad) {
    tova::Neighborhood& hood = *context.neighborhood;
    ASSERT_EQ(hood.LoadLot(1, -1), 0);
    const tova::Family* smith = hood.FindFamilyByHouse(1);
    ASSERT_NE(smith, nullptr);
    ASSERT_EQ(smith->GetMemberCount(), 2);
    startup.People().RefreshPersonTable();
    for (const int32_t guid : smith->Members()) {
        const tova::Neighbor* record = hood.FindNeighborByGUID(guid);
        ASSERT_NE(record, nullptr);
        const tova::cXObject* person = Module().FindPersonByNeighbour(record->id);
        ASSERT_NE(person, nullptr) << "member " << guid;
        EXPECT_EQ(static_cast<int32_t>(person->GetDefinition()->GetGUID()), guid);
        EXPECT_EQ(lot->LivePerson(guid), person);
        EXPECT_EQ(const_cast<tova::cXObject*>(person)->GetPersonData(tova::kPersonDataFamily)[0], smith->number);
        const PersonEntry* entry = startup.People().EntryAt(startup.People().IndexOfGuid(guid));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->neighborId, record->id);
    }
    EXPECT_EQ(Module().FindPersonByNeighbour(0), nullptr) << "nobody is left unbound";
}

}  // namespace
