// The main view's keys that act on the lot view, played on starter lot 1
// with the game paused (nothing moves by itself): "a" and "s" each change the
// picture; F7 over the selected person turns the stalker camera on, F8 has
// the camera take its picture; F10 saves the house picture (the lot view
// without the panel).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "houseview/ImageFiles.h"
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
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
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

}  // namespace
