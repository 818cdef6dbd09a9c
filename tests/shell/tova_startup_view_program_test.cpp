#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

// The game headless on lot 1: the house view the start-up load made draws
// the lot, and the terrain console commands act on the terrain it draws.
class TovaStartupView : public tova_test::TovaScriptTest {
protected:
    // The picture after `commands` and twenty frames.
    std::vector<uint8_t> Picture(const std::string& commands, const std::string& name) {
        const std::string png = (mScratch / (name + ".png")).string();
        const tova_test::ProgramRun run = PlayScript(commands + "ticks 20\n", {"-house:1", "--dump", png});
        EXPECT_EQ(run.code, 0) << run.err;
        const std::optional<platform::Image> image = platform::ReadPngFile(png);
        EXPECT_TRUE(image.has_value()) << name;
        return image ? image->pixels : std::vector<uint8_t>{};
    }
};

// Each script gives two console lines, so that the frames run alike.
TEST_F(TovaStartupView, TheGridCommandSwitchesTheDrawnTerrainsGrid) {
    const std::vector<uint8_t> shown = Picture("console grid on\nconsole grid on\n", "shown");
    ASSERT_FALSE(shown.empty());
    const std::vector<uint8_t> off = Picture("console grid on\nconsole grid off\n", "off");
    ASSERT_EQ(off.size(), shown.size());
    size_t changed = 0;
    for (size_t i = 0; i < off.size(); ++i) changed += off[i] != shown[i];
    EXPECT_GT(changed, 10000u) << "the grid over the whole ground goes";
    EXPECT_TRUE(Picture("console grid off\nconsole grid on\n", "again") == shown) << "and comes back";
}

}  // namespace
