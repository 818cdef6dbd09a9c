#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::RunCommandLine;
using tova_test::ScratchDir;
using tova_test::ShellQuote;

// A display number no X server of this machine answers on.
std::string UnansweredDisplay() {
    for (int n = 371;; ++n) {
        const std::string number = std::to_string(n);
        const bool served = std::filesystem::exists("/tmp/.X11-unix/X" + number) ||
                            std::filesystem::exists("/tmp/.X" + number + "-lock");
        if (!served) return ":" + number;
    }
}

// With a display named that nothing answers on, the window cannot open: the
// game says so on its error stream and ends with code 1 instead of running
// on unseen. The system's message bus library keeps an allocation of the
// video start to the end, so leak checks are off for this run only.
TEST(TovaNoDisplay, AWindowWithNoDisplayThereIsRefusedWithAMessage) {
    ScratchDir dir;
    const std::string display = UnansweredDisplay();
    for (const char* mode : {"-w", ""}) {
        const std::string command = "cd " + ShellQuote(dir.Path().string()) +
                                    " && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u TOVA_HEADLESS" +
                                    " ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + display + " " +
                                    ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " " + mode;
        ScratchDir capture;
        const ProgramRun run = RunCommandLine(command, capture);
        EXPECT_EQ(run.code, 1) << mode << ": " << run.err;
        EXPECT_NE(run.err.find("tova: no window: cannot open the display \"" + display +
                               "\": no X server or other display answers there"),
                  std::string::npos)
            << mode << ": " << run.err;
    }
}

}  // namespace
