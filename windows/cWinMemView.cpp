/*
 * Samples memory use on a timer and draws it as stacked bars, one pixel column per graph column.
 * Show starts the timer, and Hide or Shutdown stops it. Each tick runs TakeSample, which feeds the
 * sampler's figures to mGraph, and Draw reads them back from there. Layout divides the window into
 * text, graph and counter areas, and must run again whenever the size, the font or the presence of
 * counters changes. The keys alter only how mGraph presents its samples.
 */
#include "windows/cWinMemView.h"

#include <cstdio>
#include <cstring>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {
namespace {

constexpr uint32_t kMemViewKeyEnter = 13, kMemViewKeyPageUp = 33, kMemViewKeyPageDown = 34, kMemViewKeyLeft = 37,
                   kMemViewKeyUp = 38, kMemViewKeyRight = 39, kMemViewKeyDown = 40;
constexpr int32_t kMemViewEdgeGrip = 5;
constexpr uint8_t kMemViewSeries[3][3] = {{40, 200, 60}, {220, 180, 40}, {60, 140, 230}};
bool gMemViewTranslucent = false;

}  // namespace

// The sampler is kept by reference and must outlive the window.
cWinMemView::cWinMemView(iMemViewSampler& sampler) : mSampler(sampler) {}

cWinMemView::~cWinMemView() {
    if (mpFont != nullptr) mpFont->Release();
    if (mpClosePicture != nullptr) mpClosePicture->Release();
}

// Init reads this setting once, so a window that is already initialised keeps its drag behaviour.
void cWinMemView::SetTranslucentInterface(bool on) { gMemViewTranslucent = on; }

void cWinMemView::SetFont(cIGZFont* font) {
    // The new font is referenced before the old one is released, so passing the current font again
    // does not destroy it.
    if (font != nullptr) font->AddRef();
    if (mpFont != nullptr) mpFont->Release();
    mpFont = font;
    Layout();
}

bool cWinMemView::Init() {
    // A repeated call goes straight to the base class; otherwise a second close button would be
    // created.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    SetFlag(kGZWinWantsOwnBuffer, true);
    SetFlag(kGZWinDraggable, true);
    if (gMemViewTranslucent) SetDragTranslucency(true, 128);
    if (!cGZWin::Init()) return false;
    SetAlwaysRedraw(true);
    const cRZRect area = GetArea();
    SetArea(area.left, area.top, area.left + kMinimumSide, area.top + kMinimumSide);
    // Without the picture the window still opens, only with no close button, which is why mpClose
    // is tested wherever it is used.
    if (LoadImageByResID(kClosePictureId, mpClosePicture, 0) && mpClosePicture != nullptr) {
        // Pure magenta in the picture is treated as transparent.
        mpClosePicture->SetColorKey(mpClosePicture->MakeColor(255, 0, 255));
        mpClose = new cGZWinBtn();
        mpClose->SetImageStrip(mpClosePicture, 4, 1);
        mpClose->SetNotifyDirectly(true);
        AddChild(mpClose);
        mpClose->Init();
        mpClose->Show();
    }
    Layout();
    return true;
}

bool cWinMemView::Shutdown() {
    if (mbTimer)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    mbTimer = false;
    // Cleared before the base class shuts down, so that a late Layout or OnCommand does not reach
    // for the button.
    mpClose = nullptr;
    return cGZWin::Shutdown();
}

uint32_t cWinMemView::Show() {
    const uint32_t result = cGZWin::Show();
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        mgr->SetTimer(this, kSampleMs, 0);
        mbTimer = true;
    }
    return result;
}

uint32_t cWinMemView::Hide() {
    if (mbTimer)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    mbTimer = false;
    return cGZWin::Hide();
}

bool cWinMemView::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t oldWidth = Width();
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    // The graph area leaves 5 pixels free on either side, so a 200 wide window has 190 columns.
    // The graph is resized only when the width really changed; height alone does not affect the
    // number of columns.
    if (Width() != oldWidth) mGraph.Resize(Width() - 10);
    Layout();
    return result;
}

// Works from the top and bottom edges inwards and gives the graph the rest. At 200 by 200 with 12
// pixel lines, the text takes rows 2 to 26. Three counter lines start at 162, which leaves the
// graph 28 to 160, or 132 rows. Without counters it reaches down to 196.
void cWinMemView::Layout() {
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 12;
    mTextArea = {5, 2, Width() - 5, 2 + 2 * line};
    const int32_t counterLines = mbCounters ? 3 : 0;
    mCounterArea = {5, Height() - 2 - counterLines * line, Width() - 5, Height() - 2};
    mGraphArea = {5, mTextArea.bottom + 2, Width() - 5, mCounterArea.top - 2};
    if (mpClose != nullptr)
        mpClose->SetArea(Width() - 2 - mpClose->Width(), 2, Width() - 2, 2 + mpClose->Height());
    Invalidate();
}

void cWinMemView::TakeSample() {
    uint64_t data = 0, code = 0;
    mSampler.Sample(data, code);
    const bool had = mbCounters;
    mbCounters = mSampler.Counters(mCounters);
    // Counters coming or going change the graph's height, so the layout has to be renewed before
    // that height is passed to Add.
    if (had != mbCounters) Layout();
    // Without counters the third series is recorded as zero, so each sample still has three
    // values.
    mGraph.Add({static_cast<double>(data), static_cast<double>(code),
                mbCounters ? static_cast<double>(mCounters.workingSet) : 0.0},
               mGraphArea.bottom - mGraphArea.top);
    Invalidate();
}

bool cWinMemView::OnTimer(intptr_t) {
    TakeSample();
    return true;
}

bool cWinMemView::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    // The areas from Layout are relative to the window; adding this origin turns them into buffer
    // coordinates.
    const cRZRect& at = mBufferArea;
    buffer->FillRect(buffer->MakeColor(16, 24, 40), at);
    const cRZRect graph{at.left + mGraphArea.left, at.top + mGraphArea.top, at.left + mGraphArea.right,
                        at.top + mGraphArea.bottom};
    // The graph may hold more columns than the area has pixels, so the lower count is used.
    const int32_t columns = std::min(mGraph.GetColumns(), graph.right - graph.left);
    for (int32_t c = 0; c < columns; ++c) {
        const std::array<int32_t, 3> bars = mGraph.Bars(c);
        int32_t y = graph.bottom;
        for (size_t s = 0; s < 3 && y > graph.top; ++s) {
            // The series are stacked from the bottom, each cut to the room left. In 132 rows, bars
            // of 100, 50 and 10 are drawn as 100 and 32, and the third is dropped as y has reached
            // the top.
            const int32_t h = std::min(bars[s], y - graph.top);
            if (h <= 0) continue;
            const uint8_t* rgb = kMemViewSeries[s];
            buffer->FillRect4(buffer->MakeColor(rgb[0], rgb[1], rgb[2]), graph.left + c, y - h, graph.left + c + 1, y);
            y -= h;
        }
    }
    const uint32_t dot = buffer->MakeColor(90, 100, 120);
    // The dots stand 10 rows apart, the same distance that one step of the graph's offset moves
    // the white mark below.
    for (int32_t y = graph.bottom - 1; y >= graph.top; y -= 10)
        for (int32_t x = graph.left; x < graph.right; x += 10) buffer->FillRect4(dot, x, y, x + 1, y + 1);
    if (mGraph.HasSamples() && mGraph.GetWriteIndex() < columns) {
        // Finds the newest sample, one place before the write index. The added column count
        // handles the wrap: index 0 of 190 columns gives 189. A quotient of 75 with an offset of 2
        // puts the mark 55 rows up.
        const int32_t h = static_cast<int32_t>(mGraph.At((mGraph.GetWriteIndex() + mGraph.GetColumns() - 1) %
                                                         mGraph.GetColumns())[2] /
                                               mGraph.GetScale()) -
                          mGraph.GetOffset() * 10;
        // A mark scrolled or scaled out of the graph is left out, not pinned to the edge.
        if (h >= 0 && h < graph.bottom - graph.top) {
            // The mark stands in the column that the next sample will take, at the working set's
            // own height and not on top of the stack.
            const int32_t x = graph.left + mGraph.GetWriteIndex();
            buffer->FillRect4(buffer->MakeColor(255, 255, 255), x, graph.bottom - 1 - h, x + 1, graph.bottom - h);
        }
    }
    if (mpFont != nullptr) {
        mpFont->SetColor(buffer->MakeColor(230, 230, 210));
        const int32_t line = mpFont->GetLineHeight();
        const std::string scale = mGraph.ScaleText(), total = mGraph.TotalText();
        const cRZRect text{at.left + mTextArea.left, at.top + mTextArea.top, at.left + mTextArea.right,
                           at.top + mTextArea.bottom};
        mpFont->DrawText(*buffer, text.left, text.top, scale.data(), static_cast<int32_t>(scale.size()), &text, 0, 0);
        mpFont->DrawText(*buffer, text.left, text.top + line, total.data(), static_cast<int32_t>(total.size()), &text,
                         0, 0);
        if (mbCounters) {
            char counters[256];
            // The three lines match the three that Layout reserves. The width of 12 is a minimum,
            // yet even 20-digit values fit the buffer, and the casts make the arguments match the
            // format.
            std::snprintf(counters, sizeof counters,
                          "PageFaultCount  :           %12llu\nPeakWorkingSetSize:         %12llu\nWorkingSetSize:  "
                          "           %12llu",
                          static_cast<unsigned long long>(mCounters.pageFaults),
                          static_cast<unsigned long long>(mCounters.peakWorkingSet),
                          static_cast<unsigned long long>(mCounters.workingSet));
            mpFont->DrawTextBox(*buffer,
                                {at.left + mCounterArea.left, at.top + mCounterArea.top, at.left + mCounterArea.right,
                                 at.top + mCounterArea.bottom},
                                counters, static_cast<int32_t>(std::strlen(counters)), 0);
        }
    }
    return true;
}

bool cWinMemView::OnKeyDown(uint32_t key, uint32_t modifiers) {
    switch (key) {
        case kMemViewKeyRight: mGraph.DoubleScale(); break;
        case kMemViewKeyLeft: mGraph.HalveScale(); break;
        case kMemViewKeyUp: mGraph.RaiseOffset(); break;
        case kMemViewKeyDown: mGraph.LowerOffset(); break;
        case kMemViewKeyEnter: mGraph.ToggleDelta(); break;
        case kMemViewKeyPageUp: mGraph.SelectionDown(); break;
        case kMemViewKeyPageDown: mGraph.SelectionUp(); break;
        // Keys not used here go to the base class and return early, without the redraw.
        default: return cGZWin::OnKeyDown(key, modifiers);
    }
    Invalidate();
    return true;
}

bool cWinMemView::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    const bool right = x >= Width() - kMemViewEdgeGrip, bottom = y >= Height() - kMemViewEdgeGrip;
    // The corner is tested first, since there both edges match. In a 200 wide window the right
    // grip begins at x = 195; a press elsewhere is left to the base class.
    mnEdge = right && bottom ? kCorner : right ? kRightEdge : bottom ? kBottomEdge : kNoEdge;
    if (mnEdge == kNoEdge) return cGZWin::OnLButtonDown(x, y, modifiers);
    // With the capture, moves keep arriving when the pointer leaves the window while enlarging it.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetCapture(this);
    return true;
}

bool cWinMemView::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (mnEdge == kNoEdge) return cGZWin::OnMouseMove(x, y, modifiers);
    const cRZRect area = GetArea();
    // The top left corner stays put, so the pointer position gives the size directly: x = 295
    // makes the window 300 wide. An edge that is not held keeps its size, and neither side shrinks
    // below 200.
    const int32_t width = mnEdge == kBottomEdge ? Width() : std::max(kMinimumSide, x + kMemViewEdgeGrip);
    const int32_t height = mnEdge == kRightEdge ? Height() : std::max(kMinimumSide, y + kMemViewEdgeGrip);
    SetArea(area.left, area.top, area.left + width, area.top + height);
    return true;
}

bool cWinMemView::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mnEdge == kNoEdge) return cGZWin::OnLButtonUp(x, y, modifiers);
    // Ends the resizing, so later moves go to the base class again.
    mnEdge = kNoEdge;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->ReleaseCapture(this);
    return true;
}

bool cWinMemView::OnCommand(intptr_t code, intptr_t source) {
    // The button identifies itself by its address. Its other notices are consumed too, and only a
    // click fades the window out.
    if (mpClose != nullptr && source == reinterpret_cast<intptr_t>(mpClose)) {
        if (code == cGZWinBtn::kCodeClick) FadeVisible(false, true, 250);
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

}  // namespace windows
