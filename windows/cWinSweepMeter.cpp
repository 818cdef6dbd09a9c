/*
 * Plots the timed sections of each frame as one stacked pixel column and moves one column to the
 * right per draw, wrapping at the chart's edge. Samples come from SetFrameSamples or, failing
 * that, from the profiler, and pass through mTable, which supplies sums, scale, selection and
 * legend text. Earlier columns are not repainted, so the window needs its own buffer to keep them.
 * Key presses change the table or the solo mode, and Draw requests its successor to keep the sweep
 * running.
 */
#include "windows/cWinSweepMeter.h"

#include "framework/TP.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {
namespace {

constexpr uint8_t kSweepColours[6][3] = {{200, 0, 0}, {0, 200, 0}, {200, 200, 0},
                                         {0, 0, 200}, {0, 200, 200}, {200, 0, 200}};
constexpr uint32_t kSweepKeyEnter = 13, kSweepKeyLeft = 37, kSweepKeyUp = 38, kSweepKeyRight = 39,
                   kSweepKeyDown = 40;

// Copies the profiler's intervals into samples; an interval without a label is listed as "?".
std::vector<SweepSample> ProfilerFrame() {
    std::vector<SweepSample> samples;
    for (const TPInterval& i : TP::Get().GetIntervals())
        samples.push_back({i.stamp, i.microseconds, i.label != nullptr ? i.label : "?"});
    return samples;
}

}  // namespace

cWinSweepMeter::~cWinSweepMeter() {
    if (mpFont != nullptr) mpFont->Release();
}

void cWinSweepMeter::EntryColour(int32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // The double remainder keeps the index within 0 to 5 for negative values too: 7 gives colour 1
    // and -1 gives colour 5.
    const uint8_t* c = kSweepColours[((index % 6) + 6) % 6];
    red = c[0], green = c[1], blue = c[2];
}

void cWinSweepMeter::SetFont(cIGZFont* font) {
    // The new reference is taken before the old one is dropped, so setting the same font again
    // cannot destroy it in between.
    if (font != nullptr) font->AddRef();
    if (mpFont != nullptr) mpFont->Release();
    mpFont = font;
    Layout();
}

void cWinSweepMeter::SetFrameSamples(std::vector<SweepSample> samples) {
    mFrame = std::move(samples);
    // A separate flag lets an empty list count as a frame instead of falling back to the profiler.
    // A second call before the draw replaces the first.
    mbHaveFrame = true;
}

bool cWinSweepMeter::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    // Set before the base class initialises, so that the flag is already in place when it runs.
    SetFlag(kGZWinWantsOwnBuffer, true);
    if (!cGZWin::Init()) return false;
    // Without a font of its own the meter writes in the interface's.
    if (mpFont == nullptr)
        if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr()) SetFont(controls->GetFont(cIGZWinCtrlMgr::kFontLabel));
    SetAlwaysRedraw(true);
    Layout();
    return true;
}

bool cWinSweepMeter::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    Layout();
    return result;
}

// Splits the window into chart and legend and restarts the sweep at the left. At 300 by 120 with a
// line of 12, the chart spans 0 to 200 across and 5 to 108 down, and the legend takes the last 100
// pixels. A window no wider than the legend gets an empty chart, which Draw refuses.
void cWinSweepMeter::Layout() {
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 0;
    mChart = {0, 5, std::max(0, Width() - kLegendWidth), std::max(5, Height() - line)};
    mLegend = {mChart.right, 0, Width(), Height()};
    mnSweepX = mChart.left;
    mbLegendDirty = true;
}

bool cWinSweepMeter::Draw(bool) {
    if (mChart.right <= mChart.left) return false;
    // The step comes before drawing, so after a layout the first column painted is 1; column 0
    // follows after the wrap.
    if (++mnSweepX >= mChart.right) mnSweepX = mChart.left;
    // The table receives the frame even when there is no buffer to draw in, so its statistics miss
    // nothing.
    mTable.AddFrame(mbHaveFrame ? mFrame : ProfilerFrame());
    mFrame.clear();
    mbHaveFrame = false;
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    const cRZRect& at = mBufferArea;
    const int32_t x = at.left + mnSweepX;
    // y is the top of the stack so far. It starts at the chart's bottom and rises with each run.
    int32_t y = at.top + mChart.bottom;
    const std::vector<SweepEntry>& entries = mTable.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (mbSolo && static_cast<int32_t>(i) != mTable.GetSelected()) continue;
        // A run is cut to the room left: with 13 pixels free, a run of 20 becomes 13, and later
        // ones are skipped.
        const int32_t run = std::min(mTable.Pixels(entries[i].sum), y - (at.top + mChart.top));
        if (run <= 0) continue;
        uint8_t r, g, b;
        EntryColour(static_cast<int32_t>(i), r, g, b);
        buffer->FillRect4(buffer->MakeColor(r, g, b), x, y - run, x + 1, y);
        y -= run;
    }
    // Blackens the column above the stack, which would otherwise still show the previous sweep.
    if (y > at.top + mChart.top) buffer->FillRect4(buffer->MakeColor(0, 0, 0), x, at.top + mChart.top, x + 1, y);
    // Grid dots go on every tenth column, ten pixels apart from the bottom up, and after the runs
    // so that they stay visible.
    if ((mnSweepX - mChart.left) % 10 == 0)
        for (int32_t gy = at.top + mChart.bottom - 1; gy >= at.top + mChart.top; gy -= 10)
            buffer->FillRect4(buffer->MakeColor(255, 0, 255), x, gy, x + 1, gy + 1);
    const cRZRect legend{at.left + mLegend.left, at.top + mLegend.top, at.left + mLegend.right, at.top + mLegend.bottom};
    buffer->FillRect(buffer->MakeColor(0, 0, 0), legend);
    if (mpFont != nullptr) {
        const std::string text = mTable.Legend();
        mpFont->SetColor(buffer->MakeColor(255, 255, 255));
        mpFont->DrawTextBox(*buffer, {legend.left + 2, legend.top + 2, legend.right, legend.bottom}, text.data(),
                            static_cast<int32_t>(text.size()), 0);
        // The name and scale are rewritten only after a change. The flag stays set until there is
        // both a font and a selected entry.
        if (mbLegendDirty && mTable.GetSelected() >= 0) {
            const cRZRect top{at.left + mChart.left, at.top, at.left + mChart.right, at.top + mChart.top + mpFont->GetLineHeight()};
            buffer->FillRect(buffer->MakeColor(0, 0, 0), top);
            uint8_t r, g, b;
            EntryColour(mTable.GetSelected(), r, g, b);
            mpFont->SetColor(buffer->MakeColor(r, g, b));
            const std::string& name = mTable.GetSelectedName();
            mpFont->DrawText(*buffer, top.left, top.top, name.data(), static_cast<int32_t>(name.size()), &top, 0, 0);
            const std::string label = mTable.ScaleLabel();
            const int32_t w = mpFont->GetTextWidth(label.data(), static_cast<int32_t>(label.size()));
            mpFont->SetColor(buffer->MakeColor(255, 255, 255));
            mpFont->DrawText(*buffer, top.right - w, top.top, label.data(), static_cast<int32_t>(label.size()), &top,
                             0, 0);
            mbLegendDirty = false;
        }
    }
    // The meter animates: ask for the next frame's draw.
    Invalidate();
    return true;
}

bool cWinSweepMeter::OnKeyDown(uint32_t key, uint32_t modifiers) {
    switch (key) {
        case kSweepKeyEnter:
            // Solo mode alters neither the name nor the scale label, so it returns without marking
            // the header for repainting.
            mbSolo = !mbSolo;
            return true;
        case kSweepKeyLeft:
            mTable.HalveScale();
            break;
        case kSweepKeyRight:
            mTable.DoubleScale();
            break;
        case kSweepKeyUp:
            mTable.RequestMove(SweepMeterTable::kNext);
            break;
        case kSweepKeyDown:
            mTable.RequestMove(SweepMeterTable::kPrevious);
            break;
        default:
            return cGZWin::OnKeyDown(key, modifiers);
    }
    mbLegendDirty = true;
    return true;
}

}  // namespace windows
