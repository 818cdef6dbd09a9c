// The game context record: its starting values, and the language the rest
// of the game reads through the one global pointer.
#include <gtest/gtest.h>

#include "framework/TP.h"
#include "framework/cRZVersion.h"
#include "gamedata/GlobalContext.h"
#include "platform/Cpu.h"

namespace {

using namespace tova;

TEST(GlobalContext, StartsEmptyAtTheSaveVersionAndLanguageOne) {
  GlobalContext context;
  EXPECT_EQ(context.saveVersion, 62);
  EXPECT_EQ(context.language, 1);
  EXPECT_EQ(context.house, nullptr);
  EXPECT_EQ(context.simulator, nullptr);
  EXPECT_EQ(context.pixelLayout, 0);
}

TEST(GlobalContext, ReadsTheProcessorAndSwitchesTheProfilerOn) {
  // Switched off first, so that what IsEnabled reports below can only come from constructing the
  // context.
  TP::SetEnabled(false);
  GlobalContext context;
  const uint32_t features = cRZVersion().GetFeatureFlags();
  EXPECT_EQ(context.processorClass, static_cast<int32_t>(cRZVersion().GetProcessorClass()));
  EXPECT_LE(context.processorClass, 10);
  EXPECT_EQ(context.hasMMX, (features & platform::kCpuFeatureMmx) != 0 ? 1 : 0);
  EXPECT_EQ(context.hasTimeStampCounter, (features & platform::kCpuFeatureProfilerBit) != 0 ? 1 : 0);
  EXPECT_EQ(TP::IsEnabled(), context.hasTimeStampCounter != 0);
  // The switch is shared by the whole process, so it is put back for the tests that follow.
  TP::SetEnabled(false);
}

TEST(GlobalContext, TheLanguageComesThroughTheGlobalPointer) {
  ASSERT_EQ(gGlobalContext, nullptr);
  // Without a context the answer is 1, the same as a new context's starting language, so callers
  // need no null check of their own.
  EXPECT_EQ(CurrentLanguage(), 1) << "no context yet";
  GlobalContext context;
  context.language = 7;
  gGlobalContext = &context;
  EXPECT_EQ(CurrentLanguage(), 7);
  // The context lives on this stack frame. Left set, the pointer would dangle, and a repeated run
  // would fail the null check at the top.
  gGlobalContext = nullptr;
}

}  // namespace
