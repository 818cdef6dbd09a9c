// The developer windows: the sweep meter's table, the memory view's graph
// and window, and the tile-info report and window.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/WinTestHarness.h"
#include "framework/TP.h"
#include "gamedata/RoomManager.h"
#include "windows/MemViewGraph.h"
#include "windows/SweepMeterTable.h"
#include "windows/TileInfoReport.h"
#include "windows/cWinMemView.h"
#include "windows/cWinSweepMeter.h"
#include "windows/cWinTileInfo.h"
#include "world/cFixedWorld.h"

namespace {

using windows::SweepMeterTable;
using windows::SweepSample;

// Checks the developer windows in two layers: first the plain classes that turn samples or a tile
// into numbers and text, then the windows that draw them and take mouse and keys. Samples,
// counters and the profiler's clock are supplied by the tests, so sums, pixel counts and report
// lines can be stated exactly. The window tests act as a user would, with key codes and mouse
// points, and then read the state back through the getters.
TEST(SweepMeter, SectionsAreSummedPerFrameSortedByFirstRunAndTheLegendHasTwoForms) {
    SweepMeterTable table;
    // "sim" runs twice, at 10 and 20, and adds up to 40 + 60 = 100. It started before "draw" at
    // 30, so it comes first although "draw" was handed in first.
    table.AddFrame({{30, 100, "draw"}, {10, 40, "sim"}, {20, 60, "sim"}, {40, 7, "sound"}});
    ASSERT_EQ(table.Entries().size(), 3u);
    EXPECT_EQ(table.Entries()[0].name, "sim");
    EXPECT_EQ(table.Entries()[0].count, 2);
    EXPECT_DOUBLE_EQ(table.Entries()[0].sum, 100.0);
    EXPECT_EQ(table.Entries()[1].name, "draw");
    EXPECT_EQ(table.GetSelected(), 0);
    // Two samples: mean 50, sample deviation of 40 and 60 is 14.142136.
    EXPECT_EQ(table.Legend(), "sim\n100\nCount = 2\nAvg = 50.000000\nStdDev=14.142136\n");
    table.RequestMove(SweepMeterTable::kNext);
    // With a single run in the frame the legend leaves out count, average and deviation. The sum
    // of 99.6 is shown rounded, as 100.
    table.AddFrame({{10, 40, "sim"}, {30, 99.6f, "draw"}});
    EXPECT_EQ(table.GetSelectedName(), "draw");
    EXPECT_EQ(table.Legend(), "draw\n100\n");
    // The selected section gone: back to the first entry; moves wrap.
    table.AddFrame({{10, 40, "sim"}, {50, 3, "late"}});
    // "draw" has no sample in this frame, so the selection falls back to entry 0.
    EXPECT_EQ(table.GetSelectedName(), "sim");
    table.RequestMove(SweepMeterTable::kPrevious);
    table.AddFrame({{10, 40, "sim"}, {50, 3, "late"}});
    EXPECT_EQ(table.GetSelectedName(), "late");
    // A frame without samples leaves nothing to select, hence -1 and an empty legend.
    table.AddFrame({});
    EXPECT_EQ(table.GetSelected(), -1);
    EXPECT_EQ(table.Legend(), "");
}

TEST(SweepMeter, ScaleLabelAndPixels) {
    SweepMeterTable table;
    EXPECT_EQ(table.ScaleLabel(), "ms per tick: 5.000000");
    EXPECT_EQ(table.Pixels(1000), 2);
    // Three halvings take 5 ms to 0.625 ms, which the label gives in microseconds. The same 1000
    // then covers eight times the pixels: 2 becomes 16.
    for (int i = 0; i < 3; ++i) table.HalveScale();
    EXPECT_EQ(table.ScaleLabel(), "us per tick: 625.000000");
    EXPECT_EQ(table.Pixels(1000), 16);
}

class DeveloperWindows : public tova_test::WinTest {};

TEST_F(DeveloperWindows, TheSweepMeterDrawsOneColumnPerFrameAndWrapsAndTakesItsKeys) {
    auto* meter = Add<windows::cWinSweepMeter>(root, 0, 0, 300, 120);
    meter->Init();
    const int32_t start = meter->GetSweepX();
    EXPECT_EQ(meter->GetChartRect().right, 200);
    for (int32_t i = 0; i < 5; ++i) {
        meter->SetFrameSamples({{1, 2000, "a"}, {2, 1000, "b"}});
        meter->Draw(true);
    }
    EXPECT_EQ(meter->GetSweepX(), start + 5);
    // 200 more draws would carry the position past the chart's right edge at 200, so staying below
    // it shows that the sweep wrapped.
    for (int32_t i = 0; i < 200; ++i) meter->Draw(true);
    EXPECT_LT(meter->GetSweepX(), 200);
    meter->OnKeyDown(13, 0);
    EXPECT_TRUE(meter->IsSolo());
    // The scale starts at 500 a pixel, as 1000 covers 2 pixels in a new table. Key 39, the right
    // arrow, doubles it to 1000.
    meter->OnKeyDown(39, 0);
    EXPECT_FLOAT_EQ(meter->GetTable().GetScale(), 1000.0f);
}

TEST_F(DeveloperWindows, TheSweepMeterPlotsTheProfilersLastTick) {
    auto* meter = Add<windows::cWinSweepMeter>(root, 0, 0, 300, 120);
    meter->Init();
    int64_t now = 0;
    // Time moves only when the test changes now. The clock refers to that local variable, so it
    // has to be removed before the test returns.
    TP::SetClock([&now] { return now; }, 1000000.0);  // one count a microsecond
    TP::SetEnabled(true);
    TP& profiler = TP::Get();
    // The first call opens a tick and the second closes it. The 3000 counts before AddSample()
    // belong to the tick's opening section, and the 5000 after it to "UW::Static".
    profiler.PerTickProcessing();
    now += 3000;
    profiler.AddSample("UW::Static");
    now += 5000;
    profiler.PerTickProcessing();
    meter->Draw(true);
    std::vector<std::pair<std::string, double>> plotted;
    // The entries are copied out so that the profiler and its clock, which are shared by the whole
    // process, can be reset before anything is checked.
    for (const windows::SweepEntry& e : meter->GetTable().Entries()) plotted.emplace_back(e.name, e.sum);
    TP::SetEnabled(false);
    TP::SetClock(nullptr, 0);
    // The last tick's work, each section by the label of the work it began.
    EXPECT_NE(std::find(plotted.begin(), plotted.end(), std::pair<std::string, double>{"TP::SystemOverhead", 3000}),
              plotted.end());
    EXPECT_NE(std::find(plotted.begin(), plotted.end(), std::pair<std::string, double>{"UW::Static", 5000}),
              plotted.end());
}

class FakeSampler : public windows::iMemViewSampler {
public:
    uint64_t data = 0, code = 0;
    bool counters = true;
    bool Sample(uint64_t& d, uint64_t& c) override {
        d = data, c = code;
        return true;
    }
    // The figures are filled in even when the result is false, so a caller has to go by the return
    // value.
    bool Counters(windows::MemViewCounters& out) override {
        out = {12, 4000000, 3000000};
        return counters;
    }
};

TEST(MemView, TheFirstSampleSetsTheScaleAndTheSelectionPicksTheSeries) {
    windows::MemViewGraph graph(10);
    graph.Add({100e6, 20e6, 50e6}, 100);
    // 102400 bytes a pixel doubled until 100 pixels hold 120 MB: 16 times.
    EXPECT_FLOAT_EQ(graph.GetScale(), 102400.0f * 16);
    EXPECT_EQ(graph.GetSelection(), 4);
    // Selection 4 shows the third series alone: 50e6 / 1638400 is 30.5, cut to 30 pixels.
    EXPECT_EQ(graph.Bars(0), (std::array<int32_t, 3>{0, 0, 30}));
    graph.Add({200e6, 20e6, 60e6}, 100);  // later samples leave the scale
    EXPECT_FLOAT_EQ(graph.GetScale(), 102400.0f * 16);
    // The text covers the selected series in units of 1024 bytes: 60e6 gives 58593.75, and the
    // growth of 10e6 since the sample before gives 9765.62.
    EXPECT_EQ(graph.TotalText(), "Total = 58593.75 kb, Delta = 9765.62 kb");
    for (int i = 0; i < 4; ++i) graph.SelectionDown();  // 4 -> 0
    EXPECT_EQ(graph.GetSelection(), 0);
    EXPECT_EQ(graph.Bars(1), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(graph.TotalText(), "Total = 0.00 kb, Delta = 0.00 kb");
    graph.SelectionDown();  // 0 wraps to 7
    EXPECT_EQ(graph.GetSelection(), 7);
    graph.ToggleDelta();
    // In delta mode a bar shows the change since the previous sample. The first series grew from
    // 100e6 to 200e6, which makes 61 pixels.
    EXPECT_EQ(graph.Bars(1)[0], static_cast<int32_t>(100e6 / graph.GetScale()));
    graph.RaiseOffset();
    // One step of the offset takes 10 pixels off the bar, 61 to 51, and a bar does not go below 0.
    EXPECT_EQ(graph.Bars(1)[0], std::max(0, static_cast<int32_t>(100e6 / graph.GetScale()) - 10));
    graph.DoubleScale();
    // Changing the scale puts the offset back to 0.
    EXPECT_EQ(graph.GetOffset(), 0);
    // 64 halvings are far more than it takes to reach the smallest scale, where halving has to
    // stop.
    for (int i = 0; i < 64; ++i) graph.HalveScale();
    EXPECT_FLOAT_EQ(graph.GetScale(), windows::MemViewGraph::kSmallestScale);
    EXPECT_EQ(graph.ScaleText(), "Kb/Tick = 0.01");
}

TEST_F(DeveloperWindows, TheMemoryViewSamplesResizesAndNeverShrinksBelowItsMinimum) {
    FakeSampler sampler;
    sampler.data = 30e6;
    sampler.code = 10e6;
    auto* view = Add<windows::cWinMemView>(root, 10, 10, 50, 50, sampler);
    view->Init();
    // The view was added at 50 by 50 and Init() widened it to the minimum. The graph has 10
    // columns fewer than the view has pixels, here 190 and later 290 for 300.
    EXPECT_EQ(view->Width(), 200);
    EXPECT_EQ(view->GetGraph().GetColumns(), 190);
    view->TakeSample();
    EXPECT_TRUE(view->HasCounters());
    EXPECT_TRUE(view->GetGraph().HasSamples());
    // The third series comes from the last of the sampler's counters.
    EXPECT_EQ(view->GetGraph().At(0)[2], 3000000.0);
    EXPECT_TRUE(view->Draw(true));
    // Resizing by the corner: at least 200 by 200; a new width rebuilds the ring.
    ASSERT_TRUE(view->OnLButtonDown(198, 198, 0));
    EXPECT_EQ(view->GetEdge(), windows::cWinMemView::kCorner);
    // The new size is the mouse point plus 5 each way: 295 gives 300 and 245 gives 250. The point
    // (20, 20) further down would give 25, so the minimum of 200 applies.
    view->OnMouseMove(295, 245, 0);
    EXPECT_EQ(view->Width(), 300);
    EXPECT_EQ(view->Height(), 250);
    EXPECT_EQ(view->GetGraph().GetColumns(), 290);
    view->OnMouseMove(20, 20, 0);
    EXPECT_EQ(view->Width(), 200);
    EXPECT_EQ(view->Height(), 200);
    view->OnLButtonUp(20, 20, 0);
    EXPECT_EQ(view->GetEdge(), windows::cWinMemView::kNoEdge);
    // Keys: Right doubles the scale, Page Down steps the selection.
    const float scale = view->GetGraph().GetScale();
    view->OnKeyDown(39, 0);
    EXPECT_FLOAT_EQ(view->GetGraph().GetScale(), scale * 2);
    view->OnKeyDown(34, 0);
    EXPECT_EQ(view->GetGraph().GetSelection(), 5);
    // Losing the counters must not stop the view from drawing.
    sampler.counters = false;
    view->TakeSample();
    EXPECT_FALSE(view->HasCounters());
    EXPECT_TRUE(view->Draw(true));
}

// Cuts each line down to its label, so that the order of lines can be compared without their
// values. The cut falls after the first '=' or ':', and after '(' only when neither occurs:
// "NVC(83/16, 104/16)" becomes "NVC(", while "Room ID (above) = 0" keeps its brackets. A line with
// none of these stays whole, and a final line break adds no empty label.
std::vector<std::string> ReportLabels(const std::string& report) {
    std::vector<std::string> labels;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        size_t cut = line.find_first_of("=:");
        if (cut == std::string::npos) cut = line.find('(');
        labels.push_back(line.substr(0, cut == std::string::npos ? line.size() : cut + 1));
        start = end + 1;
    }
    return labels;
}

TEST(TileInfo, TheReportListsTheTileOrItsRoomInOrder) {
    cFixedWorld world(16);
    windows::TileInfoQuery query;
    // Points count 16 units to a tile, so tile (5, 6) with the offsets 3 and 8 is (83, 104), as
    // the report's first line shows.
    query.point = {5 * 16 + 3, 6 * 16 + 8};
    query.viewTile = TileLocation::At(5, 6, 1);
    const std::string report = windows::BuildTileInfoReport(world, nullptr, nullptr, query);
    const std::vector<std::string> expected = {
        "NVC(", "Level =", "ScrollDep(", "ScrollIndep(", "Altitude =", "Room ID =", "Room ID (above) =",
        "Room ID (right) =", "Room ID (below) =", "Room ID (left) =", "Floor =", "Flags =", "Footstep sound:",
        "Object ID =", "Room ambient =", "Light Entry #1 =", "Light Entry #2 =", "Water tile:", "Pool tile:",
        "Overlap Mask:", "cXObject WallBlockFlags ="};
    EXPECT_EQ(ReportLabels(report), expected) << report;
    EXPECT_EQ(report.rfind("NVC(83/16, 104/16)\n", 0), 0u) << report;
    EXPECT_NE(report.find("Flags = (no flags)\nFootstep sound: Outdoors\n"), std::string::npos);

    query.roomMode = true;
    EXPECT_EQ(windows::BuildTileInfoReport(world, nullptr, nullptr, query), "Room Mode\nTile RoomID = 0\nNo Room!\n");
    // 16 * 16 is one past the last unit of a 16-tile grid. The grid check wins over room mode,
    // which is still on.
    query.point = {16 * 16, 0};
    EXPECT_EQ(windows::BuildTileInfoReport(world, nullptr, nullptr, query), "Out of grid!");
    query.point = {0, 0};
    // The point is inside the grid again, so the level alone is what gets refused.
    query.level = 3;
    EXPECT_EQ(windows::BuildTileInfoReport(world, nullptr, nullptr, query), "Out of grid!");
}

TEST(TileInfo, FlagsJoinWithABarAndFootstepNamesCoverEveryKind) {
    cFixedWorld world(16);
    // 0x05 sets two bits, so two names are expected, with the second on an indented line of its
    // own.
    world.Flags(1)->At(2, 2) = 0x05;
    windows::TileInfoQuery query;
    query.point = {2 * 16, 2 * 16};
    query.viewTile = TileLocation::At(2, 2, 1);
    const std::string report = windows::BuildTileInfoReport(world, nullptr, nullptr, query);
    EXPECT_NE(report.find("Flags = kTileFlagFloorable |\n    kTileFlagOutside \n"), std::string::npos) << report;
    EXPECT_STREQ(windows::FootstepSoundName(11), "Pool\n");
    EXPECT_STREQ(windows::FootstepSoundName(10), "Puddle\n");
    EXPECT_STREQ(windows::FootstepSoundName(-1), "Outdoors\n");
}

TEST_F(DeveloperWindows, TheTileInfoWindowFitsItsTextSwitchesRoomModeAndKeepsItsTextSize) {
    cFixedWorld world(16);
    auto* info = Add<windows::cWinTileInfo>(root, 0, 0, 10, 10);
    info->SetWorld(&world, nullptr, nullptr);
    info->Init();
    windows::TileInfoQuery query;
    query.point = {3 * 16, 3 * 16};
    query.viewTile = TileLocation::At(3, 3, 1);
    info->ShowTile(query);
    EXPECT_EQ(info->GetReport().rfind("NVC(", 0), 0u);
    // The report changes at once, without another ShowTile(), so the window works from the query
    // it was given before.
    info->OnChar('r');
    EXPECT_TRUE(info->IsRoomMode());
    EXPECT_EQ(info->GetReport().rfind("Room Mode\n", 0), 0u);
    info->ShowTile(query);  // room mode stays
    EXPECT_TRUE(info->IsRoomMode());
    // 20 presses are meant to run past the limit: key 38 (up) enlarges the text, key 40 (down)
    // shrinks it, and both stop at the end of the range.
    for (int i = 0; i < 20; ++i) info->OnKeyDown(38, 0);
    EXPECT_EQ(info->GetTextSize(), windows::cWinTileInfo::kLargestText);
    for (int i = 0; i < 20; ++i) info->OnKeyDown(40, 0);
    EXPECT_EQ(info->GetTextSize(), windows::cWinTileInfo::kSmallestText);
    EXPECT_GE(info->Width(), 15);
    EXPECT_GE(info->Height(), 10);
}

}  // namespace
