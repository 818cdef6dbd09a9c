/*
 * Tests the help window: how it pairs the entries of text set 166 into topics, how choosing a
 * topic changes the shown text, and how its width follows from the list's titles. A test puts up
 * its UITextFixture before it calls Make, since the topics are already counted when Make returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ui/WinTestHarness.h"
#include "UITextFixture.h"
#include "ui/controls/cGZWinTextList.h"
#include "windows/cWinHelp.h"

namespace {

using namespace tova_test;
using windows::cWinHelp;

class HelpWindow : public WinTest {
protected:
    cWinHelp* Make() {
        auto* help = new cWinHelp(&font, 1);
        EXPECT_TRUE(root->AddChild(help));
        return help;
    }
    // Goes through the list as a user's choice would, then runs a frame before the caller looks at
    // the shown text.
    void Select(cWinHelp* help, int32_t topic) {
        help->GetList()->SetSelection(topic);
        Frame();
    }
    FakeFont font;
};

TEST_F(HelpWindow, TopicsComeInPairsAndAMissingTextShowsQuestionMarks) {
    // Five entries make three topics: 0 and 1 with title and text, 2 with a title alone.
    UITextFixture texts("strings 166 \"help\"\n\"Walls\"\n\"Build walls.\"\n\"Roof\"\n\"Slopes.\"\n\"Lonely title\"\nend\n");
    cWinHelp* help = Make();
    ASSERT_EQ(help->GetTopicCount(), 3);
    EXPECT_EQ(help->GetList()->GetCount(), 3);
    EXPECT_EQ(help->GetTopic(), 0);
    EXPECT_EQ(help->GetShownText(), "Build walls.");
    Select(help, 1);
    EXPECT_EQ(help->GetShownText(), "Slopes.");
    Select(help, 2);
    EXPECT_EQ(help->GetShownText(), "???");
    help->SetTopic(0);
    EXPECT_EQ(help->GetTopic(), 0);
    EXPECT_EQ(help->GetShownText(), "Build walls.");
    help->SetTopic(7);  // no such topic: unchanged
    EXPECT_EQ(help->GetTopic(), 0);
}

TEST_F(HelpWindow, TheListIsAsWideAsTheWidestTitlePlus25) {
    // The short title stands first, so a list sized by its first title would fail; the 13
    // characters of "Longest title" decide.
    UITextFixture texts("strings 166 \"help\"\n\"Ab\"\n\"x\"\n\"Longest title\"\n\"y\"\nend\n");
    cWinHelp* help = Make();
    EXPECT_EQ(help->GetList()->Width(), 13 * FakeFont::kAdvance + cWinHelp::kListPadding);
    // The text sits 20 pixels right of the list, the dialog 20 past it.
    EXPECT_EQ(help->GetTextWindow()->GetArea().left, help->GetList()->GetArea().right + 20);
    EXPECT_EQ(help->Width(), help->GetTextWindow()->GetArea().right + 20);
}

TEST_F(HelpWindow, WithoutAnInterfaceFileTheShippedEnglishTopicsShow) {
    cWinHelp* help = Make();
    ASSERT_TRUE(help->TestFlag(kGZWinInitialised));
    // The number of built-in topics is left open; the list just has to agree with it.
    EXPECT_GT(help->GetTopicCount(), 0);
    EXPECT_EQ(help->GetList()->GetCount(), help->GetTopicCount());
    EXPECT_EQ(help->GetTopic(), 0);
    EXPECT_NE(help->GetShownText(), "<unknown>");
    EXPECT_FALSE(help->GetShownText().empty());
}

}  // namespace
