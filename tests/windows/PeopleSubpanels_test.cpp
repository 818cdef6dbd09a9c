/*
 * Checks the people panel's subpanels, meters, formatter and biography editor, first through their
 * static calculations and then as live windows in a headless world. Tests put facts into a
 * FakePeopleHost, make the window read them again, and compare its texts, flags or drawn pixels.
 * Since the host is changed behind the window's back, a new fact shows only after a call such as
 * SetPerson, Refresh or a repaint. The calculations are tried on both sides of their limits. The
 * editor tests run once without pictures and then with a stub picture that lets the editor build
 * its controls.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "PeoplePanelFakes.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/PeopleResources.h"
#include "windows/cFlashyBtn.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinPersonality.h"
#include "windows/cWinRelationship.h"
#include "windows/cWinSubpanelHouse.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/cWinSubpanelReportCard.h"

namespace {

using namespace tova_test;
using namespace windows;

// Arguments are matched by position and type. In "%s then %d" the number meets the text conversion
// first and is used up there, so both places stay empty. Widths are dropped, %n and %x print
// nothing, and a lone % at the end disappears.
TEST(PeopleFormatter, FillsOnlyTheExpectedConversionsAndBoundsTheText) {
    struct Case {
        const char* format;
        std::vector<PeopleFormatArg> args;
        const char* out;
    } cases[] = {
        {"Need %d more friends", {PeopleFormatArg::Number(3)}, "Need 3 more friends"},
        {"%d%% done", {PeopleFormatArg::Number(50)}, "50% done"},
        {"Size: %s", {PeopleFormatArg::Text("Small")}, "Size: Small"},
        {"%s then %d", {PeopleFormatArg::Number(4)}, " then "},
        {"%d %d %n %x", {PeopleFormatArg::Number(1)}, "1   "},
        {"%5d|%-3s|", {PeopleFormatArg::Number(7), PeopleFormatArg::Text("ab")}, "7|ab|"},
        {"tail %", {PeopleFormatArg::Number(7)}, "tail "},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPeopleText(c.format, c.args), c.out) << c.format;
    // The full result would be 3001 characters with the exclamation mark, so the limit of 1024
    // must cut inside the name.
    const std::string longName(3000, 'x');
    EXPECT_EQ(FormatPeopleText("%s!", {PeopleFormatArg::Text(longName)}, 1024).size(), 1024u);
}

// The fill grows by whole levels, not smoothly: at width 40 a level is 4 pixels, so 999 is level 9
// and 36 pixels, and only 1000 gives the full 40. Values outside 0 to 1000 are held at levels 0
// and 10.
TEST(PersonalityMeter, LevelsAndFillWidths) {
    struct Case {
        int32_t value, level, fill;
    } cases[] = {{250, 2, 8}, {-5, 0, 0}, {1100, 10, 40}, {999, 9, 36}, {1000, 10, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(cWinPersonality::Level(c.value), c.level) << c.value;
        EXPECT_EQ(cWinPersonality::FillWidth(c.value, 40), c.fill) << c.value;
    }
    EXPECT_EQ(cWinPersonality::FillWidth(1000, 30), 30) << "never wider than the picture";
}

// The title changes on whole levels: 299 is still level 2 and low, 300 starts the middle range and
// 800 the high one.
TEST(PersonalityMeter, ThePopupTextFollowsTheLevelUnlessFrozen) {
    FakePeopleHost host;
    host.people[1] = {};
    const std::vector<std::string> texts = {"Neat", "lowT", "midT", "highT", "low", "mid", "high", "next"};
    size_t at = 0;
    // The meter takes seven texts starting at `at` and moves it on, leaving it at "next" for
    // whoever reads the list after it. The last argument picks the data field the meter shows,
    // here data[2].
    cWinPersonality meter(texts, at, 2);
    EXPECT_EQ(at, 7u);
    meter.SetHost(&host);
    struct Case {
        int32_t value;
        const char* title;
    } cases[] = {{200, "lowT"}, {299, "lowT"}, {300, "midT"}, {799, "midT"}, {800, "highT"}, {0, "lowT"}};
    meter.SetPerson(1);
    for (const Case& c : cases) {
        host.people[1].data[2] = c.value;
        meter.Refresh();
        EXPECT_EQ(meter.Client().title, c.title) << c.value;
    }
    // The last case left value 0 and "lowT"; 900 would give "highT", so an unchanged title proves
    // that the refresh was held back.
    meter.SetFrozen(true);
    host.people[1].data[2] = 900;
    meter.Refresh();
    EXPECT_EQ(meter.Client().title, "lowT");
}

// Columns and bands cut the range at the same values but differ on the edge itself. -60 is already
// in column 1, as (-60 + 100) / 40 = 1, yet still in band 0, which includes its upper end; -59 is
// in band 1. The value 101 keeps the last column and the full bar but has no band.
TEST(RelationshipButton, ColumnsBarAndBands) {
    struct Case {
        int32_t value, column, filled, band;
    } cases[] = {{-100, 0, 0, 0}, {-60, 1, 8, 0}, {-59, 1, 8, 1}, {-20, 2, 16, 1}, {20, 3, 24, 2},
                 {60, 4, 32, 3},  {61, 4, 32, 4}, {100, 4, 40, 4}, {101, 4, 40, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(cWinRelationship::Column(c.value, 200), c.column) << c.value;
        EXPECT_EQ(cWinRelationship::FilledLength(c.value), c.filled) << c.value;
        EXPECT_EQ(cWinRelationship::Band(c.value), c.band) << c.value;
    }
    EXPECT_EQ(cWinRelationship::Column(100, 3), 0) << "a picture too narrow for five columns";
}

class RelationshipButtons : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The number in each text tells which index a button picked. Fourteen is exactly what the
        // first button reads.
        for (int32_t i = 0; i < 14; ++i) texts.push_back("r" + std::to_string(i));
        host.people[1].name = "Ann";
        host.people[2].name = "Bob";
        host.people[2].sign = 4;
    }
    FakePeopleHost host;
    PeoplePopupClient client;
    std::vector<std::string> texts;
};

// Both buttons live in an inner block so that they are destroyed before the last check, which
// needs the instance count back at 0.
TEST_F(RelationshipButtons, SharedTextsLiveWithTheButtonsAndBandsPickThePairs) {
    {
        size_t at = 0;
        auto first = std::make_unique<cWinRelationship>(&client, texts, at);
        EXPECT_EQ(at, 14u);
        size_t again = 0;
        auto second = std::make_unique<cWinRelationship>(&client, texts, again);
        EXPECT_EQ(again, 0u) << "only the first reads the texts";
        EXPECT_EQ(cWinRelationship::LiveInstances(), 2);
        first->SetHost(&host);
        ASSERT_TRUE(root->AddChild(first.get()));
        // The first five rows step through the five bands, whose titles are not in band order in
        // the list. The last three hold the value at 90 and vary the marks: bit 0 gives "r12",
        // 0x100 alone gives "r10", and with both set bit 0 wins.
        struct Case {
            int32_t value, marks;
            const char* title;
        } cases[] = {{-80, 0, "r0"}, {-30, 0, "r6"}, {0, 0, "r2"}, {40, 0, "r8"},
                     {90, 0, "r4"},  {90, 1, "r12"}, {90, 0x100, "r10"}, {90, 0x101, "r12"}};
        for (const Case& c : cases) {
            host.relations[{1, 2}] = {c.value, c.marks};
            // The popup is about the first argument, Bob, while the value is read from the second
            // person towards him, so the relation has to be stored under {1, 2}.
            first->SetPeople(2, 1);
            first->FillPopup();
            EXPECT_EQ(client.title, c.title) << c.value << " " << c.marks;
        }
        EXPECT_NE(client.text.find("Bob (sign4) -- about Bob"), std::string::npos) << client.text;
        // This entry exists so that a lookup of person 2 towards himself would show up as -100;
        // the 90 comes from the last case above.
        host.relations[{2, 2}] = {-100, 0};
        first->SetPeople(2, 2);
        EXPECT_EQ(first->GetValue(), 90) << "the same person on both sides keeps the last value";
        // The unique_ptr owns the button, so it is taken out of the tree, not deleted by it,
        // before the block ends.
        root->RemoveChild(first.get());
    }
    EXPECT_EQ(cWinRelationship::LiveInstances(), 0);
}

// Each band begins at its lower limit: -61 is band 0 and -60 band 1, 29 is band 2 and 30 band 3.
// The car comes one hour before the start and wraps past midnight, so a start at 0 gives 11 PM.
TEST(JobPanel, PerformanceBandsAndJobHours) {
    struct Case {
        int32_t v, band;
    } cases[] = {{-100, 0}, {-61, 0}, {-60, 1}, {-31, 1}, {-30, 2}, {29, 2}, {30, 3}, {59, 3}, {60, 4}, {100, 4}};
    for (const Case& c : cases) EXPECT_EQ(cWinSubpanelJob::PerformanceBand(c.v), c.band) << c.v;
    EXPECT_EQ(cWinSubpanelJob::FillJobText("car $CarTime, $Start-$End", 0, 9), "car 11 PM, 12 AM-9 AM");
    EXPECT_EQ(cWinSubpanelJob::FillJobText("$CarTime", 9, 17), "8 AM");
}

class PeopleSubpanels : public WinTest {
protected:
    // Gives the window its font and area before it joins the tree, and returns the caller's own
    // type so that the panel's accessors can be used directly.
    template <class W>
    W* Place(W* w, int32_t width = 210) {
        w->SetFont(&font);
        w->SetArea(0, 0, width, 100);
        EXPECT_TRUE(root->AddChild(w));
        return w;
    }
    FakePeopleHost host;
    FakeFont font;
};

// One panel is taken through no job, a job going badly and a job going evenly. SetPerson is called
// again after each change, even for the same person, because that is what makes the panel read the
// host.
TEST_F(PeopleSubpanels, AJoblessPersonShowsTheNoJobTextsAndNoFlashing) {
    auto* job = Place(new cWinSubpanelJob(host, nullptr));
    host.people[1] = {};
    job->SetPerson(1);
    // Without the live file the texts are empty, but the lines are filled
    // and nothing flashes.
    EXPECT_FALSE(job->GetPerformanceButton()->IsFlashing());
    EXPECT_FALSE(job->GetInfoButton(3)->TestFlag(kGZWinVisible)) << "no friends hint";
    host.people[1].job.hasJob = true;
    host.people[1].job.title = "Cook";
    // The smallest step below zero already flashes, while 0 further down does not, which pins the
    // limit between them.
    host.people[1].job.performance = -1;
    host.people[1].job.friendsNeeded = 2;
    job->SetPerson(1);
    EXPECT_STREQ(job->GetInfoButton(0)->GetText().c_str(), "Cook");
    EXPECT_TRUE(job->GetPerformanceButton()->IsFlashing());
    EXPECT_TRUE(job->GetInfoButton(3)->TestFlag(kGZWinVisible));
    host.people[1].job.performance = 0;
    job->SetPerson(1);
    EXPECT_FALSE(job->GetPerformanceButton()->IsFlashing());
}

// The cases cross the limit in both directions: 9 to 10 starts the flashing, and the final 3 shows
// that a better state also stops it.
TEST_F(PeopleSubpanels, TheReportCardShowsTheGradeFlashingFromTen) {
    auto* card = Place(new cWinSubpanelReportCard(host, nullptr, nullptr));
    host.people[1] = {};
    card->SetPerson(1);
    EXPECT_STREQ(card->GetGradeButton()->GetText().c_str(), "No cJob Object!");
    host.people[1].hasSchool = true;
    struct Case {
        int32_t grade;
        bool flashing;
    } cases[] = {{9, false}, {10, true}, {12, true}, {3, false}};
    for (const Case& c : cases) {
        host.people[1].grade = c.grade;
        // Reads the grade from the host again, so the person need not be set a second time.
        card->RefreshGrade();
        EXPECT_EQ(card->GetGradeButton()->IsFlashing(), c.flashing) << c.grade;
        EXPECT_EQ(std::string(card->GetGradeButton()->GetText().c_str()), "grade " + std::to_string(c.grade));
    }
}

// Ratings turn into whole tens, so 99 gives 9 points and just 100 or more gives 10. An area of
// 1000 is shown as 93 in metric, which fits square feet turned into square metres (92.9) and
// rounded.
TEST(HousePanel, RatingsAreClampedAndFactsFormattedSafely) {
    struct Case {
        int32_t rating, points;
    } cases[] = {{105, 10}, {-3, 0}, {100, 10}, {99, 9}, {50, 5}};
    for (const Case& c : cases) EXPECT_EQ(cWinSubpanelHouse::RatingPoints(c.rating), c.points) << c.rating;
    EXPECT_EQ(cWinSubpanelHouse::ShownArea(1000, true), 93);
    EXPECT_EQ(cWinSubpanelHouse::ShownArea(1000, false), 1000);
    const std::vector<std::string> formats = {"Area: %d", "Rooms: %d", "Floors: %d", "Lot: %s", "Small", "Medium",
                                              "Large"};
    PeopleHouseFacts facts;
    facts.area = 1000;
    facts.rooms = 4;
    facts.sizeClass = 2;
    EXPECT_EQ(cWinSubpanelHouse::FactLine(5, facts, true, formats), "Area: 93");
    EXPECT_EQ(cWinSubpanelHouse::FactLine(6, facts, false, formats), "Rooms: 4");
    EXPECT_EQ(cWinSubpanelHouse::FactLine(8, facts, false, formats), "Lot: Large");
    facts.sizeClass = 3;
    EXPECT_EQ(cWinSubpanelHouse::FactLine(8, facts, false, formats), "Lot: **Unknown**");
    const std::vector<std::string> hostile = {"%s%s%n", "", "", "%d"};
    EXPECT_EQ(cWinSubpanelHouse::FactLine(5, facts, false, hostile), "") << "a text conversion takes no number";
    EXPECT_EQ(cWinSubpanelHouse::FactLine(8, facts, false, hostile), "") << "a number conversion takes no text";
}

// The clock is a variable the test moves by hand, so no real waiting is needed. After 340 one
// period of 333 has passed and the light is off. At 673 two have passed and it is on again; had
// the second FlashStart restarted it with 100, three periods would have passed and it would be
// dark.
TEST_F(PeopleSubpanels, TheFlashyButtonSwapsItsHighlightEachPeriod) {
    uint32_t now = 5000;
    cFlashyBtn button([&now] { return now; });
    EXPECT_FALSE(button.IsLit());
    button.FlashStart(333);
    EXPECT_TRUE(button.IsLit());
    now += 340;
    EXPECT_FALSE(button.IsLit());
    button.FlashStart(100);
    now += 333;
    EXPECT_TRUE(button.IsLit()) << "a running flash keeps its period";
    button.FlashStop();
    EXPECT_FALSE(button.IsFlashing());
}

class BiographyEditor : public WinTest {
protected:
    // Builds the editor for one person and adds it to the root. No picture is set up here, so the
    // edit may be null and callers that type into it have to check first.
    cWinEditBio* Open(int32_t person) {
        auto* bio = new cWinEditBio(host, person);
        bio->SetFont(&font);
        EXPECT_TRUE(root->AddChild(bio));
        return bio;
    }
    FakePeopleHost host;
    FakeFont font;
};

// Key 27 is Escape. It has to end the editor even with no edit control, and the description must
// come through unchanged.
TEST_F(BiographyEditor, WithoutItsTextAreaPictureBuildsNothingButStillCloses) {
    host.people[1].description = "Likes cake";
    cWinEditBio* bio = Open(1);
    EXPECT_EQ(bio->GetEdit(), nullptr);
    bio->OnKeyDown(27, 0);
    EXPECT_TRUE(bio->HasEnded());
    EXPECT_EQ(host.people[1].description, "Likes cake");
}

// Pictures by id as plain grey buffers of a given size.
class StubPictures {
public:
    // The loader keeps a pointer to this object and reads mSizes on each load, so the object must
    // stay in place while its images are installed.
    StubPictures(std::map<int32_t, std::pair<int32_t, int32_t>> sizes) : mSizes(std::move(sizes)) {
        ResourceImageLoaders loaders;
        loaders.imageFile = [this](const std::string& path) -> cGZBuffer* {
            // Takes the part after the last slash and lets atoi stop at the dot: "UI/4991.png"
            // becomes 4991. A path without a slash works too, since npos + 1 is 0.
            const auto it = mSizes.find(std::atoi(path.substr(path.find_last_of('/') + 1).c_str()));
            if (it == mSizes.end()) return nullptr;
            cGZBuffer* b = GZCreateScreenBuffer(it->second.first, it->second.second);
            if (b != nullptr) b->FillRect(b->MakeColor(90, 90, 90), {0, 0, b->Width(), b->Height()});
            return b;
        };
        mImages = std::make_unique<cGZResourceImages>("UI/", [] { return 1; }, loaders);
        for (const auto& [id, size] : mSizes) mImages->Map().Set(id, 0, {std::to_string(id) + ".png", false});
        GZSetResourceImages(mImages.get());
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the images
    // still exist.
    ~StubPictures() { GZSetResourceImages(nullptr); }

private:
    std::map<int32_t, std::pair<int32_t, int32_t>> mSizes;
    std::unique_ptr<cGZResourceImages> mImages;
};

// Adds the text area's picture and three persons: one with a description, one with an empty one
// and one whose description may not be changed.
class BiographyEditorBuilt : public BiographyEditor {
protected:
    void SetUp() override {
        BiographyEditor::SetUp();
        // Only 4991 is supplied, so the layout test takes the buttons' sizes from the buttons
        // themselves instead of assuming them.
        pictures = std::make_unique<StubPictures>(std::map<int32_t, std::pair<int32_t, int32_t>>{{4991, {300, 120}}});
        host.people[1].description = "Likes cake";
        host.people[2].description = "";
        host.people[3].description = "Not ours";
        host.people[3].userFile = false;
    }
    void TearDown() override {
        // Uninstalls the images before the window world goes down, the reverse of SetUp.
        pictures.reset();
        BiographyEditor::TearDown();
    }
    // Sends the click command straight to the button's parent, with the button's pointer as the
    // parameter, so no mouse position or drawing is involved.
    void Press(cGZWin* button) { button->GetParent()->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(button)); }
    std::unique_ptr<StubPictures> pictures;
};

// The picture has a margin of 16 on each side, hence 300 + 32. The buttons share the width left
// over in three gaps, and what the division by 3 drops ends up right of Cancel. The edit sits 8
// inside the picture at the left and top and 4 at the right and bottom, giving 24, 24, 312, 132.
TEST_F(BiographyEditorBuilt, LaysOutTheTextAreaAndTheButtonsWithEqualGaps) {
    cWinEditBio* bio = Open(1);
    ASSERT_NE(bio->GetEdit(), nullptr);
    const int32_t okW = bio->GetOkButton()->Width(), cancelW = bio->GetCancelButton()->Width();
    EXPECT_EQ(bio->Width(), 300 + 32);
    EXPECT_EQ(bio->Height(), 120 + 32 + bio->GetOkButton()->Height() + 16);
    const int32_t g = (bio->Width() - okW - cancelW) / 3;
    EXPECT_EQ(bio->GetOkButton()->GetArea().left, g);
    EXPECT_EQ(bio->GetCancelButton()->GetArea().left, okW + 2 * g);
    EXPECT_EQ(bio->GetOkButton()->GetArea().bottom, bio->Height() - 16);
    const cRZRect edit = bio->GetEdit()->GetArea();
    EXPECT_EQ(edit.left, 24);
    EXPECT_EQ(edit.top, 24);
    EXPECT_EQ(edit.right, 300 + 16 - 4);
    EXPECT_EQ(edit.bottom, 120 + 16 - 4);
    EXPECT_EQ(bio->GetEdit()->GetBytes(), "Likes cake") << "the description, not the name";
}

// The rows share one host and depend on their order: the first stores "Loves pie", and the three
// cancelling rows then expect to find it. For person 3 the host refuses the text, but OK still
// ends the editor.
TEST_F(BiographyEditorBuilt, OkStoresForAUserFileOnlyAndCancellingNeverChangesIt) {
    struct Case {
        int32_t person;
        const char* typed;
        int how;  // 0 OK, 1 Cancel, 2 Escape, 3 the edit's cancel notification
        const char* after;
    } cases[] = {{1, "Loves pie", 0, "Loves pie"}, {2, "", 0, ""},        {3, "Mine now", 0, "Not ours"},
                 {1, "Nope", 1, "Loves pie"},      {1, "Nope", 2, "Loves pie"}, {1, "Nope", 3, "Loves pie"}};
    for (const Case& c : cases) {
        cWinEditBio* bio = Open(c.person);
        ASSERT_NE(bio->GetEdit(), nullptr);
        bio->GetEdit()->SetText(c.typed, false, false);
        if (c.how == 0) Press(bio->GetOkButton());
        if (c.how == 1) Press(bio->GetCancelButton());
        if (c.how == 2) bio->OnKeyDown(27, 0);
        // The edit reports a cancel to its parent as a command carrying its own pointer, so the
        // test sends the same thing.
        if (c.how == 3) bio->OnCommand(cWinEditBio::kCodeEditCancel, reinterpret_cast<intptr_t>(bio->GetEdit()));
        EXPECT_TRUE(bio->HasEnded()) << c.person << " " << c.how;
        EXPECT_EQ(host.people[c.person].description, c.after) << c.person << " " << c.how;
        // Each editor is gone before the next is opened, so no two of them are in the tree at
        // once.
        root->DeleteChild(bio);
    }
}

// Person 2 has an empty description, so the length counts typed characters alone; of the 2100 the
// last 52 must be refused.
TEST_F(BiographyEditorBuilt, TheEditHoldsAtMost2048Characters) {
    cWinEditBio* bio = Open(2);
    ASSERT_NE(bio->GetEdit(), nullptr);
    bio->GetEdit()->Focus();
    for (int i = 0; i < 2100; ++i) bio->GetEdit()->OnChar('a');
    EXPECT_EQ(bio->GetEdit()->GetLength(), 2048);
}

}  // namespace

namespace {

using namespace tova_test;
using namespace windows;

// Checks the drawn pixels as well as the button state, so the panel has to be shown and painted
// before anything is compared.
TEST_F(PeopleSubpanels, ThePromotionNeedIsMarkedOnTheSkillBarAndItsCaptionHighlighted) {
    auto* job = Place(new cWinSubpanelJob(host, nullptr));
    host.people[1].job.hasJob = true;
    host.people[1].job.promotionNeed[2] = 500;  // charisma, the third skill
    job->SetPerson(1);
    job->Show();
    for (int i = 0; i < 2; ++i) {
        job->InvalidateAll();
        Frame();
    }
    EXPECT_TRUE(job->GetSkillButton(2)->IsHighlighted());
    EXPECT_FALSE(job->GetSkillButton(0)->IsHighlighted());
    const platform::Image image = Screen();
    // Packs a pixel as 0xRRGGBB. The mask used below drops the low three bits of each channel, so
    // a small loss of colour depth on the screen does not fail the comparison.
    auto rgb = [&](int32_t x, int32_t y) {
        const uint8_t* p = image.At(x, y);
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    };
    // The mark: a line down the bar at 157 + 5 x 4 - 1 and one along its bottom.
    const int32_t x = 157 + 500 / 100 * 4 - 1, top = job->SkillBarY(2);
    EXPECT_EQ(rgb(x, top + 1) & 0xF8F8F8, 0xF8F800u);
    EXPECT_EQ(rgb(x - 10, top + 6) & 0xF8F8F8, 0xF8F800u);
    EXPECT_NE(rgb(x - 10, top + 1) & 0xF8F8F8, 0xF8F800u);
    // SetPerson is deliberately absent here: repainting alone must read the need again and take
    // the highlight away.
    host.people[1].job.promotionNeed[2] = 0;
    job->InvalidateAll();
    Frame();
    EXPECT_FALSE(job->GetSkillButton(2)->IsHighlighted());
}

}  // namespace
