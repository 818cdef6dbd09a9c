/*
 * Plays create-a-family from the empty dialog to a family read back from its file, along with
 * adding, editing and deleting members and leaving by Cancel or Escape. Adding a member opens the
 * character dialog within the button press, so a case first queues what to do there in onModal and
 * the replies to questions in answers. Members are in the people table as soon as they are added,
 * while the family comes into being only with Done. The cases therefore count people, families and
 * the commands sent to the bin to see that nothing is left over.
 */
#include <gtest/gtest.h>

#include "FamilyScreensFixture.h"
#include "gamedata/Family.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "neighborhood/cWinDesignFamily.h"
#include "ui/controls/cGZWinTextEdit2.h"

namespace {

using family_test::FamilyScreens;

class DesignFamily : public FamilyScreens {
protected:
    // The bin is the window that is told of a finished family. Each call adds another and points
    // `bin` at it, so its log speaks for the latest dialog only.
    cWinDesignFamily* Open() {
        bin = Add<family_test::CommandLog>(root, 0, 0, 1, 1);
        auto* dialog = new cWinDesignFamily();
        dialog->SetBin(bin);
        dialog->SetArea(0, 0, 800, 600);
        EXPECT_TRUE(dialog->Init());
        EXPECT_TRUE(root->AddChild(dialog));
        return dialog;
    }
    void Name(cWinDesignFamily& dialog, const std::string& name) {
        dialog.GetNameField()->SetText(name, false, true);
        // Tells the dialog by hand that its field has changed, so that Add and Done follow the new
        // name.
        dialog.OnCommand(cGZWinTextEdit2::kCodeChanged, reinterpret_cast<intptr_t>(dialog.GetNameField()));
    }
    // Adds a member through create-a-character: the name typed, done pressed.
    void AddMember(cWinDesignFamily& dialog, const std::string& first) {
        // Queued before the press, because the character dialog runs and ends inside Press(kAdd).
        // Each call queues one handler and one reply, matching the one dialog and the one question
        // it causes.
        onModal.push_back([first](cGZWin* window) {
            auto* character = dynamic_cast<cWinDesignCharacter*>(window);
            ASSERT_NE(character, nullptr);
            character->GetNameField()->SetText(first, false, true);
            character->Refresh();
            character->Press(cWinDesignCharacter::kDone);
        });
        answers.push_back(family_screens::kYes);  // done with points left
        dialog.Press(cWinDesignFamily::kAdd);
    }
    std::vector<std::string> MemberNames(const cWinDesignFamily& dialog) {
        std::vector<std::string> out;
        for (int32_t person : dialog.Members()) out.push_back(people.GetPersonFullName(person));
        return out;
    }

    family_test::CommandLog* bin = nullptr;
};

TEST_F(DesignFamily, DoneMakesTheFamilyWithItsMembersInOrderAndTellsTheBin) {
    cWinDesignFamily* dialog = Open();
    Name(*dialog, "Baker");
    AddMember(*dialog, "Ann");
    AddMember(*dialog, "Bob");
    EXPECT_EQ(MemberNames(*dialog), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(dialog->GetButton(cWinDesignFamily::kDone)->IsEnabled());

    // Done puts a question of its own before it makes the family.
    answers.push_back(family_screens::kConfirm);
    dialog->Press(cWinDesignFamily::kDone);
    const int32_t made = dialog->GetMadeFamily();
    ASSERT_GT(made, 0);
    tova::Family* family = hood.FindFamily(made);
    ASSERT_NE(family, nullptr);
    EXPECT_STREQ(family->GetName(), "Baker");
    const std::vector<int32_t> members = family->Members();
    ASSERT_EQ(members.size(), 2u);
    // The family lists guids and the dialog lists table indexes, so one is translated before the
    // order is compared.
    EXPECT_EQ(people.IndexOfGuid(members[0]), dialog->Members()[0]);
    EXPECT_EQ(people.IndexOfGuid(members[1]), dialog->Members()[1]);
    EXPECT_EQ(bin->commands, (std::vector<std::pair<intptr_t, intptr_t>>{{cWinDesignFamily::kCodeFamilyMade, made}}));

    // Saved: a fresh neighbourhood read from the file has the family.
    tova::Neighborhood reread{services};
    // The case never asks for a save, so the file can hold the family only because Done wrote it.
    reread.SetPath((dir.Path() / "Neighborhood.iff").string().c_str());
    ASSERT_EQ(reread.Init(), 0);
    ASSERT_NE(reread.FindFamily(made), nullptr);
    EXPECT_EQ(reread.FindFamily(made)->GetMemberCount(), 2);
}

TEST_F(DesignFamily, CancelAsksOnlyWithMoreThanThreeMembersAndDeletesThem) {
    // The two counts lie on either side of the limit: three members go without a question, four
    // need one.
    for (int32_t count : {3, 4}) {
        cWinDesignFamily* dialog = Open();
        Name(*dialog, "Cole");
        const int32_t before = people.Count();
        for (int32_t i = 0; i < count; ++i) AddMember(*dialog, "M" + std::to_string(i));
        EXPECT_EQ(people.Count(), before + count);
        // Adding the members has left their own questions here; from now on only those of Cancel
        // are counted.
        boxes.clear();
        if (count > 3) {
            answers.push_back(0);  // not confirmed: the dialog stays
            dialog->Press(cWinDesignFamily::kCancel);
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(people.Count(), before + count);
            answers.push_back(family_screens::kConfirm);
        }
        dialog->Press(cWinDesignFamily::kCancel);
        EXPECT_EQ(boxes.size(), count > 3 ? 2u : 0u) << count << " members";
        EXPECT_EQ(people.Count(), before) << "every member made is deleted again";
        // The window is taken away by hand before the next round opens another.
        mgr->DestroyWin(dialog);
    }
}

TEST_F(DesignFamily, EscapeIsCancelSoNoMemberIsLeftWithoutAFamily) {
    cWinDesignFamily* dialog = Open();
    Name(*dialog, "Dale");
    const int32_t before = people.Count();
    AddMember(*dialog, "Eve");
    EXPECT_EQ(people.Count(), before + 1);
    // One member is below the limit for asking, so no reply is queued.
    EXPECT_TRUE(dialog->OnKeyDown(windows::cWinGame::kKeyEscape, 0));
    EXPECT_EQ(people.Count(), before);
}

TEST_F(DesignFamily, WithNoFreeFamilyNumberTheDialogShowsAnErrorAndStays) {
    cWinDesignFamily* dialog = Open();
    Name(*dialog, "Full");
    AddMember(*dialog, "Fay");
    const size_t families = hood.Families().size();
    boxes.clear();
    // A reply for the question only; the error box that follows gets none.
    answers.push_back(family_screens::kConfirm);
    // Without a neighbourhood to number it, MakeNewFamily gives -1, as with every number taken.
    context.neighborhood = nullptr;
    // The neighbourhood is missing for this one press, after the member was made, and is put back
    // before anything else needs it.
    dialog->Press(cWinDesignFamily::kDone);
    context.neighborhood = &hood;
    ASSERT_EQ(boxes.size(), 2u) << "the question, then the error";
    EXPECT_EQ(boxes[1].kind, family_screens::kBoxOk);
    EXPECT_FALSE(boxes[1].text.empty());
    EXPECT_EQ(dialog->GetMadeFamily(), -1);
    EXPECT_TRUE(bin->commands.empty()) << "the bin never hears of family -1";
    EXPECT_EQ(dialog->Members().size(), 1u) << "the member stays with the dialog";
    EXPECT_EQ(hood.Families().size(), families);
}

TEST_F(DesignFamily, AddAndDoneFollowTheNameAndTheMemberCount) {
    cWinDesignFamily* dialog = Open();
    // Add needs a name with more than spaces in it and fewer than eight members; Done needs such a
    // name and at least one member. The steps below change one condition at a time.
    cGZWinBtn* add = dialog->GetButton(cWinDesignFamily::kAdd);
    cGZWinBtn* done = dialog->GetButton(cWinDesignFamily::kDone);
    EXPECT_FALSE(add->IsEnabled());
    Name(*dialog, "    ");
    EXPECT_FALSE(add->IsEnabled()) << "a name of spaces";
    EXPECT_FALSE(done->IsEnabled());
    Name(*dialog, "Gray");
    EXPECT_TRUE(add->IsEnabled());
    EXPECT_FALSE(done->IsEnabled()) << "no member yet";
    for (int32_t i = 0; i < cWinDesignFamily::kMaxMembers; ++i) AddMember(*dialog, "G" + std::to_string(i));
    EXPECT_EQ(dialog->Members().size(), 8u);
    EXPECT_FALSE(add->IsEnabled()) << "eight members";
    EXPECT_TRUE(done->IsEnabled());
    Name(*dialog, "  ");
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_FALSE(done->IsEnabled());
    // Eight members are present, so Done would come on here if the rebuilding looked at the count
    // alone.
    dialog->RebuildMemberButtons();
    EXPECT_FALSE(done->IsEnabled()) << "rebuilding keeps the name rule";
}

TEST_F(DesignFamily, DeletingAMemberKeepsTheOthersInOrder) {
    cWinDesignFamily* dialog = Open();
    Name(*dialog, "Hale");
    for (const char* first : {"Ida", "Jon", "Kit"}) AddMember(*dialog, first);
    dialog->SelectSlot(0);
    EXPECT_TRUE(dialog->GetButton(cWinDesignFamily::kDelete)->IsEnabled());
    answers.push_back(family_screens::kYes);
    dialog->Press(cWinDesignFamily::kDelete);
    // Jon moves from slot 1 to slot 0 and Kit from 2 to 1, which leaves the third button with
    // nobody to show.
    EXPECT_EQ(MemberNames(*dialog), (std::vector<std::string>{"Jon", "Kit"}))
        << "members are kept by person, not by a table index that shifts";
    // The selection is cleared and not passed on to Jon, who now stands in the deleted member's
    // slot.
    EXPECT_EQ(dialog->GetSelectedSlot(), -1);
    EXPECT_FALSE(dialog->GetMemberButton(2)->TestFlag(kGZWinVisible));
}

TEST_F(DesignFamily, ADoubleClickOnAMemberEditsIt) {
    cWinDesignFamily* dialog = Open();
    Name(*dialog, "Lamb");
    AddMember(*dialog, "Mo");
    // Stays -1 if no dialog opens, which the comparison below would show. The handler may hold it
    // by reference because it runs within OnCommand.
    int32_t edited = -1;
    onModal.push_back([&edited](cGZWin* window) {
        auto* character = dynamic_cast<cWinDesignCharacter*>(window);
        ASSERT_NE(character, nullptr);
        edited = character->GetPerson();
        EXPECT_FALSE(character->IsNewPerson());
    });
    // The member's button goes along as the argument, which tells the dialog whom to edit.
    dialog->OnCommand(26, reinterpret_cast<intptr_t>(dialog->GetMemberButton(0)));
    EXPECT_EQ(edited, dialog->Members()[0]);
    EXPECT_EQ(dialog->Members().size(), 1u) << "editing adds no member";
}

}  // namespace
