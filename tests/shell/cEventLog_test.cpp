// The event log's lines and the second log that WriteEventLog fills.
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "shell/cEventLog.h"

namespace {

TEST(EventLog, TheHundredthLineDropsTheOlderHalf) {
    cEventLog log;
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"New Event Log", "Hello!"}));
    for (int32_t i = 0; i < 98; ++i) log.AddLine("line " + std::to_string(i));
    ASSERT_EQ(log.Lines().size(), 100u);
    log.AddLine("newest");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines.front(), "line 48");  // the newest 50 of the hundred
    EXPECT_EQ(lines.back(), "newest");
}

class EventLogs : public tova_test::WinTest {};

TEST_F(EventLogs, WriteEventLogFillsTheSecondLogOnlyWhileItShows) {
    auto* log = Add<cEventLog>(root, 10, 10, 200, 100);
    WriteEventLog("lost");  // no second log yet
    SetSecondEventLog(log);
    log->Show();
    WriteEventLog("kept");
    log->Hide();
    WriteEventLog("hidden");
    SetSecondEventLog(nullptr);
    const std::vector<std::string> lines = log->Lines();
    EXPECT_EQ(lines.back(), "kept");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(EventLogs, AFrameWindowResizesByItsEdgesDownToThreeBorders) {
    auto* log = Add<cEventLog>(root, 50, 50, 250, 150);
    log->OnLButtonDown(198, 50, 0);  // the right border
    log->OnMouseMove(-300, 50, 0);
    log->OnLButtonUp(-300, 50, 0);
    EXPECT_EQ(log->GetArea().left, 50);
    EXPECT_EQ(log->Width(), 3 * cGZFrameWin::kBorder);
    EXPECT_FALSE(log->IsDragging());
    log->OnLButtonDown(2, 2, 0);  // the top-left corner
    log->OnMouseMove(-20, -20, 0);
    log->OnLButtonUp(2, 2, 0);  // the same screen point, now near the moved corner
    EXPECT_EQ(log->GetArea().top, 28);
    EXPECT_EQ(log->GetArea().right, 68);
}

}  // namespace
