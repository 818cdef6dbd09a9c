// The people on real bodies: the template person on a lot, with its body
// from the character library of the data root, dressed, played, looking
// about and walking a route.
#include "StarterData.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "character/CharacterLibrary.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/TreeTableData.h"
#include "resfile/ReconStream.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/PersonMotion.h"
#include "simulation/people/QueuedAction.h"
#include "simulation/people/cXPerson.h"
#include "world/HeadlessLot.h"

namespace {

using tova::cXPerson;
using tova::PersonAnimator;

TEST(PeopleOnRealBodies, RoutedumpWalksTheRouteOnTheRealLibrary) {
    const std::string& root = chartest::LotRoot();
    const auto run = tova_test::RunProgram("routedump", {"--lot", root + "UserData/Houses/House01.iff", "--data",
                                                         root, "--characters", "--from", "5,14", "--to", "4,7"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("portal"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 9), "result 0\n") << run.out;
}

// The practices the library counts are those the animator's slots hold.
size_t SlotPractices(PersonAnimator& animator) {
    std::set<const void*> held;
    for (int slot = PersonAnimator::kMainSlot; slot <= PersonAnimator::kBackgroundSlot; ++slot) {
        if (animator.SlotPractice(slot) != nullptr) held.insert(animator.SlotPractice(slot));
    }
    return held.size();
}

size_t LibraryPractices(const tova::CharacterLibrary& library) {
    size_t count = 0;
    for (const auto& [name, practices] : library.ActiveSkills()) count += static_cast<size_t>(practices);
    return count;
}

// House 1 on the library's bodies with the template person in its garden.
class PersonInHouseOne : public ::testing::Test {
protected:
    void SetUp() override {
        library.LoadDataRoot(root);
        ASSERT_TRUE(headless.UseCharacterLibrary(library));
        std::string error;
        ASSERT_TRUE(headless.Load(root + "UserData/Houses/House01.iff", error)) << error;
        headless.FindRooms();
        person = headless.AddPerson(5, 14, 1, error);
        ASSERT_NE(person, nullptr) << error;
    }

    const std::string& root = chartest::LotRoot();
    tova::CharacterLibrary library;
    tova::HeadlessLot headless{root};
    cXPerson* person = nullptr;
};

TEST_F(PersonInHouseOne, TheTemplatePersonIsDressedPlaysAndTurnsItsHeadToALookTarget) {
    // Someone to look at, off to its side in the garden: the person stands
    // facing the house, further round than a head turns.
    std::string error;
    cXPerson* other = headless.AddPerson(12, 14, 1, error);
    ASSERT_NE(other, nullptr) << error;
    // Both stay where they were put: the furnished house would send them
    // off about their needs.
    person->SetWord(tova::kPersonAutonomyLevel, 0);
    other->SetWord(tova::kPersonAutonomyLevel, 0);
    const int16_t personId = person->GetId();

    PersonAnimator& animator = person->Animator();
    tova::iCharacterBody* body = animator.GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(animator.hasHeadPoint);
    EXPECT_TRUE(animator.hasHeadFrontPoint);
    for (int i = 0; i < 5; ++i) headless.Tick();
    person = dynamic_cast<cXPerson*>(headless.Module().GetObjectById(personId));
    ASSERT_NE(person, nullptr);
    body->UpdateSkins();
    EXPECT_FALSE(body->DressingMeshes().empty()) << "the person wears its outfit";
    EXPECT_FALSE(library.ActiveSuits().empty());
    EXPECT_GE(SlotPractices(animator), 1u) << "the standing loop plays";
    EXPECT_EQ(LibraryPractices(library), SlotPractices(animator) + SlotPractices(other->Animator()));

    float before[3];
    ASSERT_TRUE(body->AttachmentPosition(PersonAnimator::kHeadFrontPoint, before));
    animator.SetLookTarget(other->GetId());
    const auto apart = [&] { return std::fabs(std::remainder(animator.HeadFacing() - animator.HeadTarget(), 8.0f)); };
    // A person busy with nothing rests between its body's updates: the
    // head finds its target at the next one.
    for (int i = 0; i < 60 && animator.HeadTarget() == 0.0f; ++i) headless.Tick();
    const float first = apart();
    EXPECT_GT(first, 0.2f) << "the other person is not straight ahead";
    for (int i = 0; i < 10; ++i) headless.Tick();
    EXPECT_NE(animator.HeadAngle(), 0.0f);
    // It turns as far as a head may (1.5 eighths), then holds there.
    EXPECT_NEAR(apart(), first - 1.2f, 0.05f) << "the head turned towards the other person";
    float after[3];
    ASSERT_TRUE(body->AttachmentPosition(PersonAnimator::kHeadFrontPoint, after));
    EXPECT_GT(std::hypot(after[0] - before[0], after[2] - before[2]), 0.01f);
    EXPECT_EQ(LibraryPractices(library), SlotPractices(animator) + SlotPractices(other->Animator()));
}

// The look primitive's head turn reaches the body through the motion the
// lot installs: looking at someone turns the head towards it, and looking
// ahead again (no object) brings it back.
TEST_F(PersonInHouseOne, TheLookPrimitiveTurnsTheHeadThroughTheLotsMotion) {
    std::string error;
    cXPerson* other = headless.AddPerson(12, 14, 1, error);
    ASSERT_NE(other, nullptr) << error;
    person->SetWord(tova::kPersonAutonomyLevel, 0);
    other->SetWord(tova::kPersonAutonomyLevel, 0);
    for (int i = 0; i < 5; ++i) headless.Tick();
    PersonAnimator& animator = person->Animator();
    ASSERT_EQ(animator.HeadAngle(), 0.0f);

    tova::PersonMotion().LookAt(*person, other->GetId());
    EXPECT_EQ(person->Word(PersonAnimator::kLookTargetWord), other->GetId());
    for (int i = 0; i < 80 && std::fabs(animator.HeadAngle()) < 1.0f; ++i) headless.Tick();
    EXPECT_GE(std::fabs(animator.HeadAngle()), 1.0f) << "the head turned well round towards the other";

    tova::PersonMotion().LookAt(*person, 0);
    EXPECT_EQ(person->Word(PersonAnimator::kLookStateWord), 0);
    for (int i = 0; i < 200 && animator.HeadAngle() != 0.0f; ++i) headless.Tick();
    EXPECT_EQ(animator.HeadAngle(), 0.0f) << "the head came back to the front";
}

// The dining chair faces the table, the television well round to the side:
// its sitter looks round at the set, no further than a head turns, and keeps
// looking all the while it sits, not a glance that falls back at once;
// before getting up the head comes to the front again.
TEST_F(PersonInHouseOne, ASeatedDinerKeepsLookingRoundAtTheTelevisionUntilGettingUp) {
    constexpr uint32_t kChairGuid = 0x4C3A1001, kTelevisionGuid = 0x4C3A1075;
    person->SetWord(tova::kPersonAutonomyLevel, 0);
    tova::ObjectModule& module = headless.Module();
    tova::cXObject* chair = nullptr;
    int16_t television = 0;
    for (int16_t id = 1; id < module.IdCount(); ++id) {
        tova::cXObject* o = module.GetObjectById(id);
        if (o == nullptr || o->GetDefinition() == nullptr) continue;
        const tova::FinePoint at = o->GetPosition();
        if (o->GetDefinition()->GetGUID() == kChairGuid && at.x / 16 == 4 && at.y / 16 == 5) chair = o;
        if (o->GetDefinition()->GetGUID() == kTelevisionGuid) television = o->GetId();
    }
    ASSERT_NE(chair, nullptr) << "the chair at (4, 5)";
    ASSERT_NE(television, 0);
    int32_t sit = -1;
    for (const tova::TreeTableEntry& e : chair->GetDefinition()->GetTreeTable()->entries)
        if (e.name == "Sit") sit = e.nameIndex;
    ASSERT_GE(sit, 0);
    ASSERT_TRUE(person->PushAction(tova::QueuedAction::ForEntry(*person, chair, sit, 50)));

    PersonAnimator& animator = person->Animator();
    const auto seated = [&] { return person->Word(tova::kPersonPosture) == 1; };
    int ticks = 0;
    for (; ticks < 4000 && person->Word(PersonAnimator::kLookTargetWord) != television; ++ticks) headless.Tick();
    ASSERT_EQ(person->Word(PersonAnimator::kLookTargetWord), television) << "seated, it looks at the set";
    ASSERT_TRUE(seated());
    // Well into the sit, long after a glance would have fallen back.
    for (int i = 0; i < 100; ++i) headless.Tick();
    ASSERT_TRUE(seated());
    const float held = std::fabs(animator.HeadAngle());
    EXPECT_GT(held, 1.0f) << "the head held well round towards the set";
    EXPECT_LE(held, 1.5f + 0.01f) << "no further round than a head turns";

    for (ticks = 0; ticks < 2000 && seated(); ++ticks) {
        headless.Tick();
        if (seated()) ASSERT_GT(std::fabs(animator.HeadAngle()), 1.0f) << "still looking after " << ticks << " ticks";
    }
    ASSERT_FALSE(seated()) << "the sit ended";
    EXPECT_EQ(person->Word(PersonAnimator::kLookTargetWord), 0) << "eyes ahead before getting up";
    for (int i = 0; i < 60 && animator.HeadAngle() != 0.0f; ++i) headless.Tick();
    EXPECT_EQ(animator.HeadAngle(), 0.0f) << "the head came back to the front";
}

// The run state a lot saves of a person's practices, taken from the live
// animator, and read back into it.
std::vector<uint8_t> SavedPractices(PersonAnimator& animator) {
    ReconStream measure;
    measure.InitMeasure();
    EXPECT_TRUE(animator.TransferRunState(measure, true));
    std::vector<uint8_t> bytes(static_cast<size_t>(measure.GetPosition()));
    ReconStream out;
    out.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kWrite, false);
    EXPECT_TRUE(animator.TransferRunState(out, true));
    return bytes;
}

bool OpenPractices(PersonAnimator& animator, std::vector<uint8_t> bytes) {
    ReconStream in;
    in.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kRead, false);
    return animator.TransferRunState(in, true);
}

// A practice the person let go of fades out over a few ticks. Saved in the
// middle of its fade, after it played to its end, it opens as it was (the
// same weight, still finished: the same run state) and fades on to the
// weights the unsaved one reached.
TEST_F(PersonInHouseOne, APracticeSavedWhileItFadesOpensAndFadesOnAsItPlayed) {
    person->SetWord(tova::kPersonAutonomyLevel, 0);
    PersonAnimator& animator = person->Animator();
    const tova::iSkill* wave = library.GetSkill("a2o-wave");
    ASSERT_NE(wave, nullptr);
    ASSERT_FALSE(wave->Loops());
    ASSERT_TRUE(animator.StartPractice(PersonAnimator::kMainSlot, wave, false));
    tova::PracticeRef* waving = animator.mainPractice;
    for (int i = 0; i < 40 && !waving->finished; ++i) headless.Tick();
    ASSERT_TRUE(waving->finished) << "the wave played to its end";
    animator.StopPractice(PersonAnimator::kMainSlot);
    ASSERT_EQ(animator.lastPractice, waving);
    headless.Tick();
    headless.Tick();
    ASSERT_EQ(animator.lastPractice, waving) << "nothing else took the slots";
    const float midway = waving->weight;
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f) << "the wave is fading";

    const std::vector<uint8_t> saved = SavedPractices(animator);
    headless.Tick();
    ASSERT_EQ(animator.lastPractice, waving);
    const float unsavedNext = waving->weight;
    const int32_t nextClock = waving->clock;
    ASSERT_LT(unsavedNext, midway);

    ASSERT_TRUE(OpenPractices(animator, saved));
    ASSERT_NE(animator.lastPractice, nullptr);
    EXPECT_EQ(animator.lastPractice->weight, midway);
    EXPECT_TRUE(animator.lastPractice->finished);
    EXPECT_TRUE(SavedPractices(animator) == saved) << "the practices open as they were saved";
    animator.GetBody()->UpdatePractices(nextClock);
    ASSERT_NE(animator.lastPractice, nullptr);
    EXPECT_EQ(animator.lastPractice->weight, unsavedNext) << "and fade on as the unsaved ones did";
}

}  // namespace
