/*
 * Checks what the people panel is told about a family: its members, their jobs, school grades,
 * motives, biographies and relationships. A test starts from a neighborhood and two character
 * files in a scratch folder, with fake services supplying the people. The person table turns guids
 * into indices, and the host is asked by those indices. Tests change the neighbor records, the
 * career list or the lot and then question the host, so the answers show where the values are read
 * from.
 */
#include "shell/PeoplePanelHost.h"

#include <gtest/gtest.h>

#include "gamedata/CatalogStrings.h"
#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "neighborhood/PersonTable.h"
#include "resfile/IFFResFile2.h"
#include "shell/CPState.h"
#include "support/ScratchDir.h"

namespace {

using tova::Neighbor;
using tova::Neighborhood;

// Two people of one family on lot 2, over the real person table.
class PeoplePanelHostTest : public ::testing::Test {
protected:
    // The constants and the career list are singletons that outlive a test, so they are put back
    // first. People are registered before Init, and the person table is built only once the
    // neighborhood is initialised. Lot 2 is both the family's lot and the current house.
    void SetUp() override {
        tova::NeighborhoodConstants::Instance().Reset();
        tova::CareerList::Instance().Clear();
        services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
        MakeCharacter(0x100, "Ada", "Likes gardens", true);
        MakeCharacter(0x200, "Bo", "Plays chess", false);
        hood.SetPath((dir.Path() / "Neighborhood.iff").string().c_str());
        ASSERT_EQ(hood.Init(), 0);
        table.Build(hood, &services);
        tova::Family* f = hood.NewFamily();
        f->SetName("Smith");
        f->lot = 2;
        ASSERT_EQ(hood.AddToFamily(Record(0x100), *f), 0);
        ASSERT_EQ(hood.AddToFamily(Record(0x200), *f), 0);
        hood.SetCurrentHouseNumber(2);
    }
    void TearDown() override { tova::CareerList::Instance().Clear(); }
    // The strings are written and the file closed before the path is handed to the services. The
    // user flag goes to the services alone, not into the file; it is what separates Ada, whose
    // biography can be changed, from Bo.
    void MakeCharacter(int32_t guid, const std::string& name, const std::string& description, bool user) {
        const std::string path = (dir.Path() / (name + ".iff")).string();
        IFFResFile2 file;
        ASSERT_EQ(file.OpenWithFlags(path, iResFile::kOpenCreateMissing), 0);
        tova::CatalogStrings strings{name, description};
        ASSERT_EQ(strings.Write(file, 0x80), 0);
        file.Close();
        services.AddPerson(guid, name, user, path);
    }
    // Only for guids the neighborhood knows, since the pointer is dereferenced without a null
    // test.
    Neighbor& Record(int32_t guid) { return *hood.FindNeighborByGUID(guid); }
    int32_t Index(int32_t guid) const { return table.IndexOfGuid(guid); }

    // Members are destroyed in reverse order: the neighborhood goes before the services it was
    // given, and the scratch folder goes last.
    tova_test::ScratchDir dir;
    tova_test::FakeNeighborhoodServices services;
    Neighborhood hood{services};
    PersonTable table;
    shell::CPState state{shell::CPState::Links{}, [] { return 0u; }};
};

TEST_F(PeoplePanelHostTest, AnswersFromTheFamilyThePersonDataAndTheCareers) {
    // Ada will sit on level 1 of this career. Title and pay come from that level, while the
    // promotion needs come from level 2, so both have to be present.
    tova::cCareer career;
    career.id = 3;
    career.levels.resize(3);
    career.levels[1].title = "Cook";
    career.levels[1].alternateTitle = "Cook (f)";
    career.levels[1].pay = 210;
    career.levels[1].startHour = 9;
    career.levels[2].values[1] = 500;  // cooking for the next level
    tova::CareerList::Instance().Careers().push_back(career);
    // Slot 56 picks the career by id, 57 the level in it, 58 is the age and 63 the job
    // performance. For Bo, aged 9, slot 57 is read as the school grade instead.
    int16_t* ada = Record(0x100).personData;
    ada[58] = 30;
    ada[56] = 3;
    ada[57] = 1;
    ada[63] = -20;
    ada[7] = 640;
    int16_t* bo = Record(0x200).personData;
    bo[58] = 9;
    bo[57] = 11;

    shell::PeoplePanelHost host(state, table, {});
    ASSERT_EQ(host.GetFamilyMemberCount(), 2);
    EXPECT_EQ(host.GetFamilyMemberIndex(0), Index(0x100));
    EXPECT_EQ(host.GetFamilyMemberIndex(2), -1);
    EXPECT_EQ(host.GetPersonData(Index(0x100), 7), 640);
    EXPECT_EQ(host.GetPersonData(Index(0x100), 80), 0) << "past the person's data";
    EXPECT_EQ(host.GetPersonAge(Index(0x200)), 9);
    const windows::PeopleJob job = host.GetPersonJob(Index(0x100));
    EXPECT_TRUE(job.hasJob);
    EXPECT_EQ(job.title, "Cook");
    EXPECT_EQ(job.salary, 210);
    EXPECT_EQ(job.performance, -20);
    EXPECT_EQ(job.track, 3);
    // The needs start one place into the level's values: values[1] of level 2 comes out at index
    // 0.
    EXPECT_EQ(job.promotionNeed[0], 500) << "cooking, the first skill";
    // Written straight into the live record. The next answer changes without rebuilding the table
    // or the host, and slot 65 selects the alternate title.
    ada[65] = 1;
    EXPECT_EQ(host.GetPersonJob(Index(0x100)).title, "Cook (f)");
    EXPECT_FALSE(host.GetPersonJob(Index(0x200)).hasJob);
    bool school = false;
    EXPECT_EQ(host.GetSchoolGrade(Index(0x200), school), 11);
    EXPECT_TRUE(school);
    // The flag is still true from Bo's call, so a false afterwards shows that the host writes it
    // for Ada too.
    host.GetSchoolGrade(Index(0x100), school);
    EXPECT_FALSE(school);
    EXPECT_EQ(host.GetPersonMotive(Index(0x100), 3), 0) << "no motive source: neutral";
}

TEST_F(PeoplePanelHostTest, BiographiesAreStoredForUserFilesOnly) {
    shell::PeoplePanelHost host(state, table, {});
    EXPECT_EQ(host.GetPersonDescription(Index(0x100)), "Likes gardens");
    EXPECT_TRUE(host.SetPersonDescription(Index(0x100), "Grows roses"));
    EXPECT_EQ(host.GetPersonDescription(Index(0x100)), "Grows roses");
    EXPECT_FALSE(host.SetPersonDescription(Index(0x200), "Hacked"));
    EXPECT_EQ(host.GetPersonDescription(Index(0x200)), "Plays chess");
}

TEST_F(PeoplePanelHostTest, RelationshipMarksAndTheSources) {
    Neighbor& ada = Record(0x100);
    Neighbor& bo = Record(0x200);
    // Relationships are kept per neighbor id: value 0 is the score, value 1 the source of the
    // marks. The stored 5 comes out as marks 0x1, so it is not passed through raw.
    ada.relationships.AddArray(bo.id);
    ada.relationships.SetSize(bo.id, 2);
    ada.relationships.SetValue(bo.id, 0, 60);
    ada.relationships.SetValue(bo.id, 1, 5);
    shell::PeoplePanelHost::Sources sources;
    sources.friendCount = [] { return 15; };
    sources.screenWidth = [] { return 1024; };
    shell::PeoplePanelHost host(state, table, sources);
    int32_t value = 0, marks = 0;
    ASSERT_TRUE(host.GetRelationship(Index(0x100), Index(0x200), value, marks));
    EXPECT_EQ(value, 60);
    EXPECT_EQ(marks, 0x1) << "the second value: the first mark";
    // Ada has no entry for herself, and the call reports that by returning false.
    EXPECT_FALSE(host.GetRelationship(Index(0x100), Index(0x100), value, marks));
    EXPECT_EQ(host.GetPersonMotive(0, 3), 0) << "nobody on the lot: neutral";
    EXPECT_FLOAT_EQ(host.GetFamilyFriendFraction(), 1.0f);
    EXPECT_EQ(host.GetScreenWidth(), 1024);
    auto history = host.MakeHistory();
    for (int32_t v : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}) history->Add(v);
    EXPECT_GT(history->GetTrend(), 0);
    EXPECT_LE(history->GetTrend(), 5);
}

}  // namespace

TEST_F(PeoplePanelHostTest, MotivesOfThePersonOnTheLotAreRoundedAndBounded) {
    struct MotiveLot : iPersonLot {
        const float* LiveMotives(int32_t guid) override { return guid == 0x100 ? motives : nullptr; }
        float motives[16] = {};
    } lot;
    // Halves round away from zero, 12.5 to 13 and -12.5 to -13, and 140 is cut to 100. Motive 16
    // is one past the array and -1 lies before it; both read as 0.
    lot.motives[1] = 12.5f;
    lot.motives[2] = -12.5f;
    lot.motives[3] = 140.0f;
    table.SetLot(&lot);
    shell::PeoplePanelHost host(state, table, {});
    const std::pair<int32_t, int32_t> shown[] = {{1, 13}, {2, -13}, {3, 100}, {16, 0}, {-1, 0}};
    for (auto [motive, value] : shown) EXPECT_EQ(host.GetPersonMotive(Index(0x100), motive), value) << motive;
    EXPECT_EQ(host.GetPersonMotive(Index(0x200), 1), 0) << "not on the lot";
    // The lot is local to this test while the table belongs to the fixture, so the table must let
    // go of it before it is destroyed.
    table.SetLot(nullptr);
}
