/*
 * Drives the create-a-character dialog and checks what it shows, what it writes into the person's
 * data and what it leaves behind on each way out. Open puts a dialog for a new person into the
 * window tree, and Type and PressBar then act for the player. Personality lives both in the bars
 * and in the person's fields, so several cases compare the two. The fixture's designer records the
 * looks; message boxes take their replies from answers and are kept in boxes, so a reply must be
 * queued before the press that asks for it.
 */
#include <gtest/gtest.h>

#include "FamilyScreensFixture.h"
#include "gamedata/Neighbor.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "neighborhood/cWinPersonalityWidget.h"
#include "ui/controls/cGZWinTextEdit2.h"

namespace {

using family_test::FamilyScreens;

class DesignCharacter : public FamilyScreens {
protected:
    // With no person given, the dialog has made a new one by the time this returns, and GetPerson
    // gives its index. Owner, family name and area are set before Init, and the dialog joins the
    // tree after it. The owner is made once and reused, since one case opens two dialogs.
    cWinDesignCharacter* Open(int32_t person = -1) {
        auto* dialog = new cWinDesignCharacter();
        if (person >= 0) dialog->SetPerson(person, false);
        if (!owner) owner = Add<family_test::CommandLog>(root, 0, 0, 1, 1);
        dialog->SetDialogOwner(owner);
        dialog->SetFamilyName("Baker");
        dialog->SetArea(0, 0, 800, 600);
        EXPECT_TRUE(dialog->Init());
        EXPECT_TRUE(root->AddChild(dialog));
        return dialog;
    }
    void Type(cWinDesignCharacter& dialog, const std::string& name) {
        dialog.GetNameField()->SetText(name, false, true);
        // Brings the name line and the Done button up to date with the new text before a case
        // looks at them.
        dialog.Refresh();
    }
    // Presses a bar `times` times towards more (or fewer) points.
    void PressBar(cWinDesignCharacter& dialog, int32_t bar, int32_t times, bool more) {
        cWinPersonalityWidget* widget = dialog.GetWidget(bar);
        for (int32_t i = 0; i < times; ++i) {
            // The sign of the position picks the direction, and 100000 lies far beyond the bar on
            // either side. The direction is chosen again before each press because it also depends
            // on the bar's value.
            widget->ChooseMode(more ? 100000 : -100000);
            widget->ApplyPress();
        }
    }
    // Gives the stored fields and not the bars' own values, so a comparison shows whether a change
    // got through.
    const int16_t* Data(const cWinDesignCharacter& dialog) { return people.GetPersonData(dialog.GetPerson()); }

    family_test::CommandLog* owner = nullptr;
};

TEST_F(DesignCharacter, TheTwentyFivePointsAreSharedByTheBars) {
    cWinDesignCharacter* dialog = Open();
    ASSERT_GE(dialog->GetPerson(), 0);
    EXPECT_EQ(dialog->PointsLeft(), 25);

    PressBar(*dialog, 0, 12, true);
    EXPECT_EQ(dialog->GetWidget(0)->GetValue(), 10) << "a full bar takes no more";
    EXPECT_EQ(dialog->PointsLeft(), 15);
    // Bar 0 has taken 10 of the 25 points; 10 and 5 more use up the other 15.
    PressBar(*dialog, 1, 10, true);
    PressBar(*dialog, 2, 5, true);
    EXPECT_EQ(dialog->PointsLeft(), 0) << "the last point is spent";
    PressBar(*dialog, 3, 1, true);
    EXPECT_EQ(dialog->GetWidget(3)->GetValue(), 0) << "no point left: nothing changes";
    EXPECT_EQ(dialog->PointsLeft(), 0);

    PressBar(*dialog, 0, 2, false);
    EXPECT_EQ(dialog->GetWidget(0)->GetValue(), 8);
    EXPECT_EQ(dialog->PointsLeft(), 2) << "taking back gives the points again";
    // The two points taken from bar 0 are free for any bar, here the one that was refused before.
    PressBar(*dialog, 3, 2, true);
    EXPECT_EQ(dialog->PointsLeft(), 0);

    // The bars write their fields, value x 100, in the order 7, 6, 3, 5, 2.
    const int16_t* data = Data(*dialog);
    ASSERT_NE(data, nullptr);
    // The bars end at 8, 10, 5, 2 and 0, which is 25 in all. Bar 1, for one, writes its 10 as 1000
    // into field 6.
    EXPECT_EQ(data[7], 800);
    EXPECT_EQ(data[6], 1000);
    EXPECT_EQ(data[3], 500);
    EXPECT_EQ(data[5], 200);
    EXPECT_EQ(data[2], 0);
}

TEST_F(DesignCharacter, ABarAtAnEndTurnsTowardsTheOtherWhereverThePointerIs) {
    cWinDesignCharacter* dialog = Open();
    cWinPersonalityWidget* bar = dialog->GetWidget(0);
    // The pointer is on the side of fewer points, yet the bar has none to give.
    bar->ChooseMode(-100000);
    EXPECT_TRUE(bar->IsIncreasing()) << "at 0 it can only grow";
    EXPECT_EQ(bar->GetCursorKind(), cWinPersonalityWidget::kCursorIncrease);
    PressBar(*dialog, 0, 10, true);
    bar->ChooseMode(100000);
    EXPECT_FALSE(bar->IsIncreasing()) << "at 10 it can only shrink";
    EXPECT_EQ(bar->GetCursorKind(), cWinPersonalityWidget::kCursorDecrease);
}

TEST_F(DesignCharacter, TheZodiacButtonCyclesTheSignsAndResetsThePoints) {
    cWinDesignCharacter* dialog = Open();
    EXPECT_STREQ(dialog->GetZodiacButton()->GetText().c_str(), "") << "all 25 points unspent: no sign";
    const std::vector<std::string> names = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                            "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    // One press more than there are signs: the last round is 12, and 12 % 12 = 0 expects Aries
    // again.
    for (int round = 0; round < 13; ++round) {
        dialog->CycleZodiac();
        const std::string expected = "(" + names[static_cast<size_t>(round % 12)] + ")";
        EXPECT_EQ(std::string(dialog->GetZodiacButton()->GetText().c_str()), expected) << "press " << round + 1;
        int32_t sum = 0;
        for (int32_t i = 0; i < cWinDesignCharacter::kWidgetCount; ++i) {
            sum += dialog->GetWidget(i)->GetValue();
            // A sign sets bars and stored fields together; kPersonalityFields gives the field that
            // belongs to each bar.
            EXPECT_EQ(dialog->GetWidget(i)->GetValue(),
                      Data(*dialog)[cWinDesignCharacter::kPersonalityFields[static_cast<size_t>(i)]] / 100);
        }
        // Each sign starts from the full 25, so the points of the sign before are not counted as
        // spent.
        EXPECT_EQ(dialog->PointsLeft(), 25 - sum);
    }
}

TEST_F(DesignCharacter, EachSexAndAgeRemembersItsBodyAndHead) {
    cWinDesignCharacter* dialog = Open();
    dialog->Press(cWinDesignCharacter::kBodyNext);
    dialog->Press(cWinDesignCharacter::kBodyNext);
    dialog->Press(cWinDesignCharacter::kHeadPrevious);
    EXPECT_EQ(dialog->GetBodyIndex(), 2);
    // Head 3 is the last, so there are four heads; body 2 is the last of three.
    EXPECT_EQ(dialog->GetHeadIndex(), 3) << "previous from the first head wraps to the last";
    dialog->Press(cWinDesignCharacter::kBodyNext);
    EXPECT_EQ(dialog->GetBodyIndex(), 0) << "next from the last body wraps to the first";
    // Wraps back from 0 to body 2, the value looked for when sex 0 returns.
    dialog->Press(cWinDesignCharacter::kBodyPrevious);

    dialog->Press(cWinDesignCharacter::kSex1);
    EXPECT_TRUE(designer.female);
    // Sex 1 starts on its own first body, although sex 0 was left on body 2.
    EXPECT_EQ(dialog->GetBodyIndex(), 0);
    dialog->Press(cWinDesignCharacter::kHeadNext);
    // The child has its own pair, so switching to it must leave head 1 with the adult.
    dialog->Press(cWinDesignCharacter::kChild);
    EXPECT_TRUE(designer.child);
    EXPECT_EQ(dialog->GetButton(cWinDesignCharacter::kChild)->GetState(), 1);
    EXPECT_EQ(dialog->GetButton(cWinDesignCharacter::kAdult)->GetState(), 0);

    dialog->Press(cWinDesignCharacter::kAdult);
    EXPECT_EQ(dialog->GetHeadIndex(), 1) << "the adult of sex 1 had head 1";
    dialog->Press(cWinDesignCharacter::kSex0);
    EXPECT_EQ(dialog->GetBodyIndex(), 2);
    EXPECT_EQ(dialog->GetHeadIndex(), 3);
    EXPECT_EQ(designer.body, 2) << "the editor wears what the dialog shows";
    EXPECT_EQ(designer.head, 3);

    dialog->Press(cWinDesignCharacter::kSkin2);
    EXPECT_EQ(designer.skin, "drk");
    EXPECT_EQ(dialog->GetButton(cWinDesignCharacter::kSkin2)->GetState(), 1);
    EXPECT_EQ(dialog->GetButton(cWinDesignCharacter::kSkin0)->GetState(), 0);
}

TEST_F(DesignCharacter, DoneNeedsANameThatIsNotOnlySpaces) {
    cWinDesignCharacter* dialog = Open();
    cGZWinBtn* done = dialog->GetButton(cWinDesignCharacter::kDone);
    EXPECT_FALSE(done->IsEnabled());
    Type(*dialog, "   ");
    EXPECT_FALSE(done->IsEnabled());
    Type(*dialog, " Ann");
    EXPECT_TRUE(done->IsEnabled());
    EXPECT_NE(dialog->GetNameLine().find("Ann"), std::string::npos);
    EXPECT_NE(dialog->GetNameLine().find("Baker"), std::string::npos) << "the family name joins the name line";
    // The name is typed again so that Refresh runs and notices the missing bodies; changing the
    // count alone does not reach the button.
    designer.bodies = 0;
    Type(*dialog, "Ann");
    EXPECT_FALSE(done->IsEnabled()) << "without a body to wear";
}

TEST_F(DesignCharacter, DoneWithPointsLeftAsksAndNoKeepsTheDialog) {
    cWinDesignCharacter* dialog = Open();
    Type(*dialog, "Ann");
    // All 25 points are unspent, so Done asks. The reply has to be waiting, as the question is
    // answered within the press.
    answers = {3};  // not yes
    dialog->Press(cWinDesignCharacter::kDone);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Ann"), std::string::npos) << "the question names the person";
    EXPECT_EQ(boxes[0].kind, family_screens::kBoxYesNo);
    EXPECT_FALSE(dialog->HasEnded());

    answers = {family_screens::kYes};
    dialog->Press(cWinDesignCharacter::kDone);
    EXPECT_TRUE(dialog->HasEnded());
    EXPECT_EQ(designer.saves, 1) << "the looks are written";
    const int32_t person = dialog->GetPerson();
    // The person is stored under the first name alone; "Baker" appears only in the dialog's name
    // line.
    EXPECT_EQ(people.GetPersonFullName(person), "Ann");
    // Exactly one command in the log, so the first Done, answered with no, told the owner nothing.
    EXPECT_EQ(owner->commands, (std::vector<std::pair<intptr_t, intptr_t>>{{cWinDesignCharacter::kCodeNewPerson, person}}))
        << "the owner hears of the new person";
}

TEST_F(DesignCharacter, CancelAndClosingLeaveNoNewPersonBehind) {
    const int32_t before = people.Count();
    cWinDesignCharacter* dialog = Open();
    // The new person is in the table as soon as the dialog is open, so each way out without Done
    // has to delete it.
    EXPECT_EQ(people.Count(), before + 1);
    dialog->Press(cWinDesignCharacter::kCancel);
    EXPECT_TRUE(dialog->HasEnded());
    EXPECT_EQ(people.Count(), before);
    EXPECT_EQ(designer.restores, 1);

    cWinDesignCharacter* closed = Open();
    EXPECT_EQ(people.Count(), before + 1);
    // Takes the window away without Cancel, so the clean-up must also happen when the dialog shuts
    // down.
    mgr->DestroyWin(closed);
    EXPECT_EQ(people.Count(), before) << "a dialog shut down without done deletes its new person";
}

TEST_F(DesignCharacter, ASecondDesignRunIsRefused) {
    cWinDesignCharacter* dialog = Open();
    EXPECT_TRUE(IsDesigningPerson(dialog->GetPerson()));
    // The open dialog already holds the run, and even the same person cannot begin another.
    EXPECT_FALSE(BeginDesignPerson(dialog->GetPerson()));
    EXPECT_EQ(GetDesignSkinTone(dialog->GetPerson() + 100), "???") << "not the designed person";
}

}  // namespace

namespace {

// Has no Open of its own: its case must fill the person before the dialog exists, and sets neither
// owner nor family name.
class DesignExistingCharacter : public family_test::FamilyScreens {};

TEST_F(DesignExistingCharacter, EditingShowsThePersonAndClosingPutsTheNameBack) {
    tova::Neighbor* made = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
    // The table is read again so that the guid of the person just made can be found in it.
    people.RefreshPersonTable();
    const int32_t person = people.IndexOfGuid(made->guid);
    ASSERT_TRUE(people.SetPersonName(person, "Nora"));
    // Fields hold the value x 100, so 400 and 300 open the bars at 4 and 3 and leave 18 of the 25
    // points.
    made->personData[7] = 400;
    made->personData[2] = 300;

    auto* dialog = new cWinDesignCharacter();
    dialog->SetPerson(person, false);
    dialog->SetArea(0, 0, 800, 600);
    ASSERT_TRUE(dialog->Init());
    ASSERT_TRUE(root->AddChild(dialog));
    EXPECT_FALSE(dialog->IsNewPerson());
    EXPECT_EQ(dialog->GetNameField()->GetBytes(), "Nora");
    EXPECT_EQ(dialog->GetWidget(0)->GetValue(), 4) << "field 7 / 100";
    EXPECT_EQ(dialog->GetWidget(4)->GetValue(), 3) << "field 2 / 100";
    EXPECT_EQ(dialog->PointsLeft(), 25 - 7);

    const int32_t count = people.Count();
    dialog->GetNameField()->SetText("Nina", false, true);
    // The stored name is changed as well as the field, so "Nora" can come back only if the dialog
    // kept the name it opened with.
    people.SetPersonName(person, "Nina");
    mgr->DestroyWin(dialog);
    EXPECT_EQ(people.Count(), count) << "an edited person is never deleted";
    EXPECT_EQ(people.GetPersonFullName(person), "Nora") << "closing without done restores the name";
}

}  // namespace
