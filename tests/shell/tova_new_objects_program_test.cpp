// An object file added to the data root's downloads folder is named to the
// player once: after the next lot loads, a dialog titled "New objects" lists
// it over the lot; once the player answers it the options record keeps the
// count, so the next start says nothing. Without added objects no dialog
// comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HoldsWindows.h"
#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

// One object of a GUID of its own with a catalogue name.
constexpr const char* kExtraObject = tova_holds::kHoldsAddedObject;

class TovaNewObjects : public tova_test::TovaScriptTest {
protected:
    // The run's dialog lines and its dumped screen.
    struct Seen {
        std::vector<std::string> dialogs;
        platform::Image screen;
    };
    Seen PlayLot1(const std::string& name, const std::string& script = "ticks 3\n") {
        const std::string png = (mScratch / (name + ".png")).string();
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "--dump", png});
        EXPECT_EQ(run.code, 0) << run.err;
        Seen seen;
        seen.dialogs = LinesStartingWith(run.out, "dialog ");
        std::optional<platform::Image> screen = platform::ReadPngFile(png);
        EXPECT_TRUE(screen) << png;
        if (screen) seen.screen = std::move(*screen);
        return seen;
    }
};

TEST_F(TovaNewObjects, AnAddedObjectIsNamedOnceOverTheLot) {
    const Seen before = PlayLot1("before");
    EXPECT_TRUE(before.dialogs.empty()) << before.dialogs.front();

    const std::filesystem::path source = mScratch / "SunsetClock.res";
    tova_test::WriteBytes(source, kExtraObject);
    const tova_test::ProgramRun built =
        tova_test::CompileContent({"--out", DataRootInUse().string(), source.string()});
    ASSERT_EQ(built.code, 0) << built.err;

    const Seen first = PlayLot1("first");
    ASSERT_EQ(first.dialogs.size(), 1u);
    EXPECT_EQ(first.dialogs[0], "dialog \"New objects\" buttons 3 message \"Sunset Clock \"");
    // The player sees it: the middle of the screen is the dialog, not the lot.
    const platform::Image middle = tova_test::CropImage(first.screen, 250, 200, 300, 200);
    EXPECT_NE(middle.pixels, tova_test::CropImage(before.screen, 250, 200, 300, 200).pixels);
    EXPECT_TRUE(tova_test::MatchesGolden(middle, "shell/golden/tova_new_objects_dialog.png"));

    // A game closed over the list has not shown it to anyone: it comes again.
    const Seen unanswered = PlayLot1("unanswered");
    ASSERT_EQ(unanswered.dialogs.size(), 1u);
    EXPECT_EQ(unanswered.dialogs[0], first.dialogs[0]);

    // Return puts the list away and the lot shows.
    const Seen answered = PlayLot1("answered", "ticks 3\nkey enter\nticks 30\n");
    ASSERT_EQ(answered.dialogs.size(), 1u);
    // Where the dialog stood, clear of the people who have moved meanwhile.
    EXPECT_EQ(tova_test::CropImage(answered.screen, 300, 220, 240, 140).pixels,
              tova_test::CropImage(before.screen, 300, 220, 240, 140).pixels)
        << "the dialog is gone";

    const Seen again = PlayLot1("again");
    EXPECT_TRUE(again.dialogs.empty()) << again.dialogs.front();
    EXPECT_EQ(tova_test::CropImage(again.screen, 250, 200, 300, 200).pixels,
              tova_test::CropImage(before.screen, 250, 200, 300, 200).pixels)
        << "the lot shows as it did before the object came";
}

}  // namespace
