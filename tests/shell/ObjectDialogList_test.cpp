#include "shell/ObjectDialogList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/cGZCheatCodeManager.h"
#include "gamedata/GlobalContext.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "shell/ConsoleCommands.h"
#include "shell/ObjectDialogCommand.h"
#include "shell/iConsoleHost.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "gamedata/ObjectFolder.h"
#include "support/CopyDataRoot.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kObjectDialogHeader =
    "Tova object dialogs. Do not edit within lines.\nIndex\tFile\tMessage\tDesc\tTree ID\tNode#\tParam\t\n";

ObjectDialogEntry MakeObjectDialogEntry(int32_t index, const std::string& file, const std::string& message) {
    ObjectDialogEntry e;
    e.index = index;
    e.treeId = 4096;
    e.node = static_cast<int16_t>(index + 2);
    e.file = file;
    e.message = message;
    e.description = "said " + std::to_string(index);
    e.operands = {0, 1, 2, 3, 4, 5, 6, 255};
    return e;
}

class ObjectDialogFile : public ::testing::Test {
protected:
    std::string Path() const { return (scratch / "ObjectDialogs.txt").string(); }
    void WriteText(const std::string& body) { tova_test::WriteBytes(scratch / "ObjectDialogs.txt", kObjectDialogHeader + body); }
    tova_test::ScratchDir scratch;
};

TEST(ObjectDialogText, LineBreaksAndTabsStayOnOneLine) {
    EXPECT_EQ(EscapeObjectDialogText("Hello\r\nthere\tyou"), "Hello<CR>there<TAB>you");
    // A lone break is not the pair the texts are written with.
    EXPECT_EQ(EscapeObjectDialogText("a\nb\r"), "a\nb\r");
}

TEST_F(ObjectDialogFile, WrittenListsReadBackWhole) {
    ObjectDialogList written;
    ASSERT_TRUE(written.Read("/nonexistent/ObjectDialogs.txt") == false);
    // Read and Write through the file only: a list made by reading one.
    WriteText("000\tGreeter.iff\tShall we<CR>play?\tsaid 0\t4096\t2\t0 1 2 3 4 5 6 255 \n"
              "007\tChair.iff\t\t\t4097\t9\t9 8 7 6 5 4 3 2 \n");
    ASSERT_TRUE(written.Read(Path()));
    ASSERT_EQ(written.Entries().size(), 2u);
    const std::string first = tova_test::ReadBytes(Path());
    ASSERT_TRUE(written.Write(Path()));
    EXPECT_EQ(tova_test::ReadBytes(Path()), first);

    ObjectDialogList read;
    ASSERT_TRUE(read.Read(Path()));
    ASSERT_EQ(read.Entries().size(), 2u);
    const ObjectDialogEntry& a = read.Entries()[0];
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(a.file, "Greeter.iff");
    EXPECT_EQ(a.message, "Shall we<CR>play?");
    EXPECT_EQ(a.description, "said 0");
    EXPECT_EQ(a.treeId, 4096);
    EXPECT_EQ(a.node, 2);
    EXPECT_EQ(a.operands, (std::array<uint8_t, 8>{0, 1, 2, 3, 4, 5, 6, 255}));
    const ObjectDialogEntry* b = read.Find(7);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->file, "Chair.iff");
    EXPECT_EQ(b->message, "");  // a missing text is empty
    EXPECT_EQ(b->operands[0], 9);
    EXPECT_EQ(read.Find(1), nullptr);
}

TEST_F(ObjectDialogFile, EntriesMadeInMemoryAreWrittenInTheFixedFormat) {
    ObjectDialogList list;
    WriteText("");
    ASSERT_TRUE(list.Read(Path()));
    EXPECT_TRUE(list.Entries().empty());
    // A list read from lines written by hand in the exact format writes
    // them back byte for byte, three-digit index and trailing spaces kept.
    const ObjectDialogEntry e = MakeObjectDialogEntry(12, "Lamp.iff", "On?");
    WriteText("012\tLamp.iff\tOn?\tsaid 12\t4096\t14\t0 1 2 3 4 5 6 255 \n1234\tLamp.iff\tOff?\t\t4096\t3\t1 1 1 1 1 1 1 1 \n");
    ASSERT_TRUE(list.Read(Path()));
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].node, e.node);
    ASSERT_TRUE(list.Write(Path()));
    EXPECT_EQ(tova_test::ReadBytes(Path()),
              std::string(kObjectDialogHeader) +
                  "012\tLamp.iff\tOn?\tsaid 12\t4096\t14\t0 1 2 3 4 5 6 255 \n"
                  "1234\tLamp.iff\tOff?\t\t4096\t3\t1 1 1 1 1 1 1 1 \n");
}

TEST_F(ObjectDialogFile, MalformedLinesEndTheReadKeepingWhatCameBefore) {
    const std::string good = "001\tA.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 8 \n";
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"\n002\tB.iff\tlater\t\t4096\t0\t1 2 3 4 5 6 7 8 \n", true},  // a line without an index ends the list
        {"x02\tB.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 8 \n", false},
        {"002\t\tHi\t\t4096\t0\t1 2 3 4 5 6 7 8 \n", false},
        {"002\tB.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 \n", false},
        {"002\tB.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 8 9 \n", false},
        {"002\tB.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 256 \n", false},
        {"002\tB.iff\tHi\t\t4096\t0\t1 2 3 -4 5 6 7 8 \n", false},
        {"002\tB.iff\tHi\t\t4096\t0\t1  2 3 4 5 6 7 8\n", false},
        {"002\tB.iff\tHi\t\tmain\t0\t1 2 3 4 5 6 7 8 \n", false},
        {"002\tB.iff\tHi\t\t4096\t-1\t1 2 3 4 5 6 7 8 \n", false},
        {"002\tB.iff\n", false},
        {"99999999999\tB.iff\tHi\t\t4096\t0\t1 2 3 4 5 6 7 8 \n", false},
    };
    for (const Case& c : cases) {
        WriteText(good + c.line);
        ObjectDialogList list;
        EXPECT_EQ(list.Read(Path()), c.ok) << c.line;
        ASSERT_EQ(list.Entries().size(), 1u) << c.line;
        EXPECT_EQ(list.Entries()[0].message, "Hi");
    }
    // A long file name is cut to 63 characters.
    WriteText("003\t" + std::string(80, 'n') + "\t\t\t4096\t0\t0 0 0 0 0 0 0 0\n");
    ObjectDialogList list;
    ASSERT_TRUE(list.Read(Path()));
    EXPECT_EQ(list.Entries()[0].file, std::string(63, 'n'));
}

// Nothing the word needs of the game's host.
class QuietConsoleHost : public iConsoleHost {
public:
    int32_t ShowMessageBox(const std::string&, const std::string&, int32_t) override { return 4; }
    void SetSwitch(int32_t, bool) override {}
    void SetNumber(int32_t, int32_t) override {}
    bool Run(int32_t, const std::vector<std::string>&) override { return true; }
    bool SelectedPersonInterests(int32_t (&)[10]) override { return false; }
    bool HasSelectedPerson() override { return false; }
    bool LoadLot(int32_t) override { return true; }
    bool IsActivityLogRunning() override { return false; }
    void PlaySoundEvent(const std::string&, int32_t) override {}
};

// The starter data's catalogue with the console table, in a copy whose
// folder is the working folder.
class ObjectDialogStarter : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = fs::path(TOVA_BIN_DIR) / ".." / "data";
        ASSERT_TRUE(fs::exists(data / "GameData" / "Objects"));
        root = scratch / "root";
        const std::error_code copied = tova_test::CopyDataRoot(data, root);
        ASSERT_FALSE(copied) << copied.message();
        oldFolder = fs::current_path();
        fs::current_path(root);
        game.dataRoot = root.string() + "/";
        game.startup = &startup;
        tova::gGlobalContext = &game;
        ASSERT_TRUE(game.LoadGameData(0, 0, 0, "", "", ""));
        BuildConsoleCommandTable(manager, host);
    }
    void TearDown() override {
        ReleaseConsoleCommands();
        tova::gGlobalContext = nullptr;
        fs::current_path(oldFolder);
    }
    std::string Reply(const std::string& line) {
        ClearConsoleReply();
        EXPECT_TRUE(manager.ExecuteCheatLine(line.c_str())) << line;
        return LastConsoleReply();
    }

    tova_test::ScratchDir scratch;
    fs::path root, oldFolder;
    cNeighborhoodStartupServices startup;
    tova::GlobalContext game;
    cGZCheatCodeManager manager{false};
    QuietConsoleHost host;
};

TEST_F(ObjectDialogStarter, TheCatalogueScanFindsTheGreetersDialogsWithTheirTexts) {
    ObjectDialogList list;
    ASSERT_NE(game.objectFolder, nullptr);
    list.Scan(*game.objectFolder);
    std::vector<const ObjectDialogEntry*> greeter;
    for (const ObjectDialogEntry& e : list.Entries())
        if (e.file == "Greeter") greeter.push_back(&e);
    ASSERT_EQ(greeter.size(), 2u) << (list.Entries().empty() ? "" : list.Entries()[0].file);
    EXPECT_EQ(greeter[0]->treeId, 4096);
    EXPECT_EQ(greeter[0]->node, 5);
    EXPECT_EQ(greeter[0]->message, "Shall we play some music?");
    EXPECT_EQ(greeter[0]->operands, (std::array<uint8_t, 8>{0, 0, 1, 2, 3, 1, 4, 0}));
    EXPECT_EQ(greeter[1]->node, 6);
    EXPECT_EQ(greeter[1]->message, "What is the new neighbour's name?");
    // Numbered in the order found.
    for (size_t i = 0; i < list.Entries().size(); ++i) EXPECT_EQ(list.Entries()[i].index, static_cast<int32_t>(i));
}

TEST_F(ObjectDialogStarter, TheConsoleWordSearchesDumpsLoadsAndFindsEntries) {
    EXPECT_EQ(Reply("obj_dlg"), "Expected a parameter");
    EXPECT_EQ(Reply("obj_dlg dump"), "Nothing to dump");
    // The first number only reads the file: there is none yet.
    EXPECT_EQ(Reply("obj_dlg 0"), "Could not read file");
    EXPECT_EQ(Reply("obj_dlg search"), "");
    ASSERT_NE(CurrentObjectDialogList(), nullptr);
    const size_t found = CurrentObjectDialogList()->Entries().size();
    ASSERT_GE(found, 2u);
    EXPECT_EQ(Reply("obj_dlg dump"), "");
    EXPECT_EQ(Reply("obj_dlg dump /nonexistent/folder/x.txt"), "Could not write file");
    EXPECT_EQ(Reply("obj_dlg load nothere.txt"), "Could not read file");
    EXPECT_EQ(Reply("obj_dlg load"), "");
    EXPECT_EQ(CurrentObjectDialogList()->Entries().size(), found);
    EXPECT_EQ(Reply("obj_dlg 9999"), "Dialog not found");
    EXPECT_EQ(Reply("obj_dlg 0"), "");
    EXPECT_EQ(Reply("obj_dlg frobnicate"), "");
    // A number past any index is refused, as the console refuses any line,
    // and leaves the list alone.
    for (const char* line : {"obj_dlg 99999999999", "obj_dlg -99999999999", "obj_dlg 0000000000012345678901"}) {
        ClearConsoleReply();
        EXPECT_FALSE(manager.ExecuteCheatLine(line)) << line;
        EXPECT_EQ(LastConsoleReply(), "Parameter is too large. Format is \"obj_dlg [index]\".") << line;
    }
    EXPECT_EQ(CurrentObjectDialogList()->Entries().size(), found);
    EXPECT_EQ(Reply("obj_dlg 000000000000"), "") << "zeros lead to the first entry";

    // Right after start-up a number reads the dumped file; the next shows.
    ReleaseObjectDialogCommand();
    EXPECT_EQ(Reply("obj_dlg 1"), "");
    ASSERT_NE(CurrentObjectDialogList(), nullptr);
    EXPECT_EQ(CurrentObjectDialogList()->Entries().size(), found);
}

TEST_F(ObjectDialogStarter, ShowingAnEntryQueuesItsDialogFromTheObjectThatAsks) {
    ASSERT_NE(game.simulator, nullptr);
    tova::ObjectModule* module = game.simulator->GetObjectModule();
    ASSERT_NE(module, nullptr);
    module->Clear();
    ObjectDialogList list;
    list.Scan(*game.objectFolder);
    const ObjectDialogEntry* choice = nullptr;
    for (const ObjectDialogEntry& e : list.Entries())
        if (e.file == "Greeter" && e.node == 5) choice = &e;
    ASSERT_NE(choice, nullptr);
    // An empty lot has nobody to ask.
    EXPECT_FALSE(choice->Show(*game.objectFolder, *module));

    tova::ObjectDefinition* greeter = nullptr;
    for (int i = 0; i < game.objectFolder->GetDefinitionCount(); ++i)
        if (game.objectFolder->GetDefinition(i)->GetFileName() == "Greeter") greeter = game.objectFolder->GetDefinition(i);
    ASSERT_NE(greeter, nullptr);
    const int16_t id = module->CreateObject(greeter);
    ASSERT_NE(id, 0);
    const size_t before = module->PendingDialogs().size();
    ASSERT_TRUE(choice->Show(*game.objectFolder, *module));
    ASSERT_EQ(module->PendingDialogs().size(), before + 1);
    const auto* shown = dynamic_cast<const tova::ObjectDialog*>(module->PendingDialogs().back().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetAsker(), module->GetObjectById(id));
    EXPECT_EQ(shown->GetKind(), tova::ObjectDialog::kChoice);
    EXPECT_EQ(shown->GetText(tova::ObjectDialog::kMessageText), "Shall we play some music?");
    EXPECT_EQ(shown->GetText(tova::ObjectDialog::kButton1), "Gladly");
    EXPECT_EQ(shown->GetText(tova::ObjectDialog::kTitle), "The greeter");
    // The tool never waits for the answer.
    EXPECT_TRUE(shown->ContinuesAtOnce());

    ObjectDialogEntry stranger = *choice;
    stranger.file = "NoSuchFile";
    EXPECT_FALSE(stranger.Show(*game.objectFolder, *module));
    EXPECT_EQ(module->PendingDialogs().size(), before + 1);
}

}  // namespace
