// The main view's keys that act on the lot view, played on starter lot 1
// with the game paused (nothing moves by itself): "a" and "s" each change the
// picture; F7 over the selected person turns the stalker camera on, F8 has
// the camera take its picture; F10 saves the house picture (the lot view
// without the panel). Zoomed in, F7 over the selected person brings the view
// to them; the selected person's face keeps its frame through a scroll, and
// Enter leaves it there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "houseview/ImageFiles.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaViewKeysProgram : public tova_test::TovaScriptTest {};

TEST_F(TovaViewKeysProgram, EachDrawingKeyChangesWhatTheViewShows) {
    // Paused and settled first: nothing but the key changes the picture.
    const tova_test::ProgramRun run =
        PlayScript("ticks 5\nchar p\nticks 40\nprint viewpicture\nticks 3\nprint viewpicture\n"
                   "char a\nticks 2\nprint viewpicture\nticks 40\nprint viewpicture\nchar s\nticks 2\nprint viewpicture\n",
                   {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> pictures = LinesStartingWith(run.out, "state viewpicture ");
    ASSERT_EQ(pictures.size(), 5u) << run.out;
    ASSERT_EQ(pictures[0], pictures[1]) << "paused, the picture stands still\n" << run.out;
    EXPECT_NE(pictures[2], pictures[1]) << "\"a\" changes the sprites' blending\n" << run.out;
    EXPECT_NE(pictures[4], pictures[3]) << "\"s\" switches the static picture\n" << run.out;
}

// F7 with the pointer over the selected person follows them; F8 takes the
// camera's picture now; F7 again stops following. F10 writes the house
// picture.
TEST_F(TovaViewKeysProgram, TheStalkerCameraAndTheHousePicture) {
    // Where the selected person is drawn.
    const std::string start = "ticks 5\nchar p\nticks 30\n";
    const tova_test::ProgramRun where =
        PlayScript(start + "print persontile\nprint objectrect selected\n", {"-house:1", "-freewill", "off"});
    ASSERT_EQ(where.code, 0) << where.err;
    int x = -1, y = -1, level = 0, left = 0, top = 0, right = 0, bottom = 0;
    for (const std::string& line : LinesStartingWith(where.out, "state persontile "))
        std::sscanf(line.c_str(), "state persontile %d %d %d", &x, &y, &level);
    for (const std::string& line : LinesStartingWith(where.out, "state objectrect "))
        std::sscanf(line.c_str(), "state objectrect selected %d %d %d %d", &left, &top, &right, &bottom);
    ASSERT_GE(x, 0) << where.out;
    ASSERT_GT(right, left) << where.out;
    const std::string script = start + "move " +
                               std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2) +
                               "\nticks 3\nkey f7\nticks 5\nkey f8\nticks 2\n"
                               "key f7\nticks 2\nkey f10\nticks 2\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("box \"Please put the cursor"), std::string::npos) << run.out;

    int32_t width = 0, height = 0, extra = 0;
    const std::filesystem::path cam = DataRootInUse() / "TovaWebCam.jpg";
    ASSERT_TRUE(std::filesystem::exists(cam)) << run.out;
    EXPECT_FALSE(tova::ReadImageFile(cam.string(), width, height, extra).empty());
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    std::optional<std::filesystem::path> house;
    for (const auto& entry : std::filesystem::directory_iterator(DataRootInUse()))
        if (entry.path().extension() == ".jpg" && entry.path().filename() != "TovaWebCam.jpg") house = entry.path();
    ASSERT_TRUE(house.has_value()) << "F10 wrote the house picture\n" << run.out;
    EXPECT_FALSE(tova::ReadImageFile(house->string(), width, height, extra).empty());
    // The lot above the panel (150 high), whose top 50 rows are the lot's.
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600 - 150 + 50);
}

// With the panel hidden (F1 in live mode) the house picture is the whole
// screen's height, and F1 again brings the panel and the shorter picture.
TEST_F(TovaViewKeysProgram, TheHousePictureEndsAboveThePanelOnlyWhileItShows) {
    for (const auto& [keys, expected] : {std::pair<std::string, int32_t>{"key f1\nticks 3\n", 600},
                                         std::pair<std::string, int32_t>{"key f1\nticks 3\nkey f1\nticks 3\n", 500}}) {
        SCOPED_TRACE(keys);
        UseOwnDataRoot();
        const tova_test::ProgramRun run = PlayScript("ticks 5\nchar p\nticks 5\n" + keys + "key f10\nticks 2\n", {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::optional<std::filesystem::path> house;
        for (const auto& entry : std::filesystem::directory_iterator(DataRootInUse()))
            if (entry.path().extension() == ".jpg") house = entry.path();
        ASSERT_TRUE(house.has_value()) << run.out;
        int32_t width = 0, height = 0, extra = 0;
        EXPECT_FALSE(tova::ReadImageFile(house->string(), width, height, extra).empty());
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, expected);
    }
}

// Zoomed in and scrolled so that the selected person stands clear of the
// panel: F7 with the pointer on them centres the view on them, and the
// picture moves. A scroll leaves the frame on the selected person's face in
// the people panel, and so does Enter.
TEST_F(TovaViewKeysProgram, F7AndEnterChangeWhatTheScreenShows) {
    std::string zoomed = "ticks 5\nchar p\nticks 30\nchar +\nticks 10\n";
    for (int i = 0; i < 4; ++i) zoomed += "key left\nticks 5\n";
    for (int i = 0; i < 3; ++i) zoomed += "key down\nticks 5\n";
    const tova_test::ProgramRun where =
        PlayScript(zoomed + "print zoom\nprint objectrect selected\n", {"-house:1", "-freewill", "off"});
    ASSERT_EQ(where.code, 0) << where.err;
    ASSERT_NE(where.out.find("state zoom 2\n"), std::string::npos) << where.out;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const std::string& line : LinesStartingWith(where.out, "state objectrect "))
        std::sscanf(line.c_str(), "state objectrect selected %d %d %d %d", &left, &top, &right, &bottom);
    ASSERT_GT(right, left) << where.out;
    ASSERT_LT(bottom, 480) << "the person stands above the panel\n" << where.out;

    struct Case {
        const char* key;
        std::string before, press;
    };
    const std::string pointer =
        "move " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2) + "\nticks 3\n";
    const Case cases[] = {
        {"F7", zoomed + pointer, "key f7\nticks 40\n"},
        {"Enter", "ticks 5\nchar p\nticks 30\nkey up\nticks 10\n", "key enter\nticks 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string shown = "print viewcentre\nprint viewpicture\n";
        const std::string withoutPng = (mScratch / "without.png").string(), withPng = (mScratch / "with.png").string();
        const tova_test::ProgramRun without =
            PlayScript(c.before + shown + "ticks 3\n", {"-house:1", "-freewill", "off", "--dump", withoutPng});
        const tova_test::ProgramRun with =
            PlayScript(c.before + shown + c.press + shown, {"-house:1", "-freewill", "off", "--dump", withPng});
        ASSERT_EQ(without.code, 0) << without.err;
        ASSERT_EQ(with.code, 0) << with.err;
        const std::vector<std::string> centres = LinesStartingWith(with.out, "state viewcentre ");
        const std::vector<std::string> pictures = LinesStartingWith(with.out, "state viewpicture ");
        ASSERT_EQ(centres.size(), 2u) << with.out;
        ASSERT_EQ(pictures.size(), 2u) << with.out;
        std::string error;
        const std::optional<platform::Image> a = platform::ReadPngFile(withoutPng, &error);
        const std::optional<platform::Image> b = platform::ReadPngFile(withPng, &error);
        ASSERT_TRUE(a && b) << error;
        if (std::string(c.key) == "F7") {
            EXPECT_EQ(with.out.find("box \"Please put the cursor"), std::string::npos) << with.out;
            EXPECT_NE(centres[1], centres[0]) << "the view went to the person\n" << with.out;
            EXPECT_NE(pictures[1], pictures[0]) << with.out;
        } else {
            // The first family button's face, where the frame is drawn: the
            // scroll with the arrow left it on the selected person's face,
            // and Enter keeps it there.
            const platform::Image face0 = tova_test::CropImage(*a, 230, 505, 45, 45);
            const platform::Image face1 = tova_test::CropImage(*b, 230, 505, 45, 45);
            auto yellowEdge = [](const platform::Image& face) {
                int n = 0;
                for (int x = 0; x < face.width; ++x) {
                    const uint8_t* p = face.At(x, 0);
                    n += p[0] > 200 && p[1] > 180 && p[2] < 140;
                }
                return n;
            };
            EXPECT_GT(yellowEdge(face0), face0.width / 2) << "the scroll kept the selected person's frame";
            EXPECT_GT(yellowEdge(face1), face1.width / 2) << "Enter keeps it";
            EXPECT_EQ(centres[1], centres[0]) << with.out;
        }
    }
}

// Without a person under the pointer F7 says so and follows no one.
TEST_F(TovaViewKeysProgram, F7WithNoPersonUnderThePointerSaysSo) {
    const tova_test::ProgramRun run =
        PlayScript("ticks 5\nchar p\ntilemove 14 14\nticks 3\nkey f7\nticks 2\nkey f8\nticks 2\n",
                   {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("box \"Please put the cursor over a person before turning on the stalker camera.\" "
                           "\"Error\""),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(DataRootInUse() / "TovaWebCam.jpg")) << "F8 takes nothing";
}

// Ctrl+S in a lot opens the neighbourhood screen; with unsaved changes the
// save question comes first, and Cancel keeps the player on the lot.
TEST_F(TovaViewKeysProgram, CtrlSLeavesForTheNeighbourhoodAfterTheSaveQuestion) {
    const std::string floor = "key f3\nticks 3\npress tool69\nticks 3\npress build0\nticks 3\ntiledrag 20 14 22 16\nticks 5\n";
    struct Row {
        const char* name;
        std::string before;
        const char* answer;
        bool asked;
        const char* lot;
    };
    const Row rows[] = {
        {"no changes", "", "", false, "0"},
        {"changes, No", floor, "answer 2\n", true, "0"},
        {"changes, Cancel", floor, "answer 1\n", true, "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseOwnDataRoot();
        const tova_test::ProgramRun run = PlayScript(
            "ticks 5\n" + row.before + row.answer + "hold ctrl\nkey s\nrelease ctrl\nticks 10\nprint lot\n", {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.find("box \"Do you want to save the changes to this lot?\"") != std::string::npos, row.asked)
            << run.out;
        EXPECT_EQ(LinesStartingWith(run.out, "state lot "), std::vector<std::string>{std::string("state lot ") + row.lot})
            << run.out;
    }
}

}  // namespace
