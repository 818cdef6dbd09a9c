#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FamilyScreensFixture.h"
#include "neighborhood/DesignRun.h"

namespace {

// A lot that records what the design run does with the person on it.
struct DesignRunLot : iPersonLot {
    std::set<int32_t> present;
    bool hasTree = true;
    std::vector<std::string> log;
    bool IsOnLot(int32_t guid) override { return present.count(guid) != 0; }
    bool Materialise(int32_t guid) override {
        log.push_back("make");
        present.insert(guid);
        return true;
    }
    void Remove(int32_t guid) override {
        log.push_back("remove");
        present.erase(guid);
    }
    bool RunTree(int32_t, const std::string& name) override {
        log.push_back("tree " + name);
        return hasTree;
    }
    void SetStateBit(int32_t, int32_t bit) override { log.push_back("bit " + std::to_string(bit)); }
    void SetSpeed(int32_t speed) override { log.push_back("speed " + std::to_string(speed)); }
};

class DesignRunOnALot : public family_test::FamilyScreens {
protected:
    void SetUp() override {
        FamilyScreens::SetUp();
        people.SetLot(&lot);
        ASSERT_GE(MakeUnhousedFamily("Lind", 1), 0);
        person = people.Count() - 1;
    }
    void TearDown() override {
        if (IsDesigningPerson(person)) EndDesignPerson(person, false, false);
        people.SetLot(nullptr);
        FamilyScreens::TearDown();
    }
    DesignRunLot lot;
    int32_t person = -1;
};

// The person is made on the lot, runs its design tree (or, without one,
// is held by state bit 1) and the lot slows to the design pace.
TEST_F(DesignRunOnALot, ThePersonIsMadeAndRunsItsDesignTreeAtTheDesignPace) {
    for (const bool hasTree : {true, false}) {
        SCOPED_TRACE(hasTree);
        lot.hasTree = hasTree;
        lot.log.clear();
        lot.present.clear();
        ASSERT_TRUE(BeginDesignPerson(person));
        std::vector<std::string> expected = {"make", "tree design-a-person"};
        if (!hasTree) expected.push_back("bit 1");
        expected.push_back("speed 760");
        EXPECT_EQ(lot.log, expected);
        EndDesignPerson(person, false, true);
        EXPECT_EQ(lot.log.back(), "remove");
        EXPECT_TRUE(lot.present.empty());
    }
}

// Another age is another body: the person is made anew and runs the tree
// again; a person not on the lot is left alone.
TEST_F(DesignRunOnALot, AnAgeChangeMakesThePersonAnew) {
    ASSERT_TRUE(BeginDesignPerson(person));
    lot.log.clear();
    SetDesignAge(person, 1);
    EXPECT_EQ(lot.log, (std::vector<std::string>{"remove", "make", "tree design-a-person"}));
    EXPECT_TRUE(designer.child);

    lot.present.clear();
    lot.log.clear();
    SetDesignAge(person, 0);
    EXPECT_TRUE(lot.log.empty());
    EXPECT_FALSE(designer.child);
    // Ending without removing leaves the person where it is.
    lot.present.insert(people.GuidAt(person));
    EndDesignPerson(person, false, false);
    EXPECT_EQ(lot.present.size(), 1u);
}

}  // namespace
