/*
 * Turns credit texts into timed lines and scrolls them by the clock. BuildChildren sets the two
 * bands and the button, cuts the texts into lines and gives each a start time; Draw then moves the
 * lines, drops the finished ones, paints the rest and asks for the next frame. An empty list or a
 * click on the button leads to End, which posts a single closing message. Replacement texts and a
 * clock source must be set before BuildChildren, which reads both.
 */
#include "windows/cWinCredits.h"

#include <cmath>

#include "framework/cGZFrameWork.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {
namespace {

// Set by the newest dialog. A destructor clears it only if it still names that dialog, so
// destroying an older one leaves a newer one registered.
cWinCredits* gCredits = nullptr;
constexpr uint8_t kCreditsText[3] = {244, 240, 216};
constexpr uint32_t kCreditsReadLock = 4;  // pixel access for reading

// The lines of an entry, cut at CR and LF; an entry ending in a line break
// keeps an empty last line.
std::vector<std::string> CreditEntryLines(const std::string& entry) {
    // Starting with one line means an empty entry yields one blank line, which still costs a gap
    // in the schedule.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < entry.size(); ++i) {
        // Steps on to the LF so that a CR LF pair makes one break; two separate breaks leave a
        // blank line between them.
        if (entry[i] == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') ++i;
        if (entry[i] == '\r' || entry[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += entry[i];
    }
    return lines;
}

}  // namespace

// The reference taken here is returned in the destructor. A null font is allowed: timing and
// scrolling still run, but no text is drawn.
cWinCredits::cWinCredits(cIGZFont* font) : mpFont(font) {
    if (mpFont != nullptr) mpFont->AddRef();
    gCredits = this;
}

cWinCredits::~cWinCredits() {
    if (mpFont != nullptr) mpFont->Release();
    if (gCredits == this) gCredits = nullptr;
}

cWinCredits* cWinCredits::Current() { return gCredits; }

// Readings of a given source also pass through mClock, so both ways share its state until Shutdown
// resets it.
uint32_t cWinCredits::Now() { return mClockSource ? mClock.NowAt(mClockSource()) : mClock.Now(); }

bool cWinCredits::BuildChildren() {
    const int32_t w = Width(), h = Height();
    mTopBand = {16, 100, w - 16, 140};
    // In a dialog 480 high the bottom band spans 280 to 320 and the top band 100 to 140, so a line
    // rises 180 pixels between their upper edges.
    mBottomBand = {16, h - 200, w - 16, h - 160};
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr()) {
        if (cGZSystemButton* button = controls->CreateSystemButton(0, GetButtonLabel(3))) {
            const int32_t bw = 80, bh = 24;
            button->SetArea((w - bw) / 2, h - 20 - bh, (w + bw) / 2, h - 20);
            AddChild(button);
            button->Init();
            button->Show();
            mpButton = button;
            SetClosingButton(button);
        }
    }
    // Tests the flag, not the list, so a list deliberately given as empty stays empty.
    if (!mbTextsGiven) {
        StringSet set;
        if (tova::LoadUIStringSet(kCreditsSet, "Credits", set, false))
            for (int i = set.Begin(); i < set.End(); ++i)
                if (const char* text = set.GetString(i)) mTexts.emplace_back(text);
    }
    const uint32_t start = Now();
    // The scroll's zero point is the moment the first line starts.
    mnScrollStart = start + kFirstLineMs;
    uint32_t next = start + kFirstLineMs;
    const int32_t lineHeight = mpFont != nullptr ? mpFont->GetLineHeight() : 16;
    for (const std::string& entry : mTexts)
        for (const std::string& text : CreditEntryLines(entry)) {
            if (!text.empty()) {
                const int32_t length = static_cast<int32_t>(text.size());
                const int32_t rows = mpFont != nullptr ? std::max(1, mpFont->CountLines(text.data(), length, 32000)) : 1;
                const int32_t width = mpFont != nullptr ? mpFont->GetTextWidth(text.data(), length) : 0;
                const int32_t left = (mBottomBand.left + mBottomBand.right - width) / 2;
                mLines.emplace_back(text, cRZRect{left, mBottomBand.top, left + width, mBottomBand.top + rows * lineHeight},
                                    next);
            }
            // Blank lines advance the time without creating a line, which is how they leave space.
            // "A", blank, "B" start at 1000 and 2500 ms; at 0.035 pixels per ms each gap is about
            // 26 pixels.
            next += kLineGapMs;
        }
    return true;
}

bool cWinCredits::Shutdown() {
    mClock = CreditLineClock{};
    mpButton = nullptr;
    return cWinGame::Shutdown();
}

// Draw calls this on every frame once the lines are gone, so the flag lets only the first code
// through: 0 from the button or kEndCode from the scroll.
void cWinCredits::End(intptr_t code) {
    if (mbEnded) return;
    mbEnded = true;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->PostWinMessage(16, this, code);
}

bool cWinCredits::OnCommand(intptr_t code, intptr_t source) {
    if (mpButton != nullptr && source == reinterpret_cast<intptr_t>(mpButton)) {
        if (code == kCodeClick) End(0);
        // Other codes from the button are consumed as well and do not reach the base class.
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

bool cWinCredits::Draw(bool force) {
    const uint32_t t = Now();
    // Repainting the whole dialog every frame gives the picture a moved
    // middle would; the first frame and one after a stall start afresh.
    const bool fresh = mbFirstFrame || t - mnLastFrame > kRedrawGapMs;
    mbFirstFrame = false;
    mnLastFrame = t;
    if (!cWinGame::Draw(force)) return false;
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    // The total is rounded, not each frame's share, so errors do not build up: at 16, 32 and 48 ms
    // the offsets are -1, -1 and -2, giving steps of -1, 0 and -1. The signed cast keeps times
    // before the scroll start negative instead of huge.
    const int32_t offset =
        -static_cast<int32_t>(std::lround((static_cast<double>(static_cast<int32_t>(t - mnScrollStart))) * kPixelsPerMs));
    const int32_t step = fresh && offset == mnOffset ? 0 : offset - mnOffset;
    mnOffset = offset;
    const cRZRect& at = mBufferArea;
    // The colour behind the text, read once from the frame just drawn.
    if (!mbBackgroundKnown && buffer->Lock(kCreditsReadLock)) {
        // Samples the dialog at the bands' left edge and the top band's upper edge. If the lock or
        // the bounds test fails, the flag stays false and the next frame tries again.
        const int32_t x = at.left + mBottomBand.left, y = at.top + mTopBand.top;
        if (buffer->GetBits() != nullptr && x >= 0 && y >= 0 && x < buffer->Width() && y < buffer->Height()) {
            mnBackground = buffer->GetBits()[static_cast<size_t>(y) * static_cast<size_t>(buffer->GetPitch()) + x];
            mbBackgroundKnown = true;
        }
        buffer->Unlock(kCreditsReadLock);
    }
    for (size_t i = 0; i < mLines.size();) {
        // A false result means the line is finished; erasing moves the next one into slot i, so i
        // must not advance.
        if (!mLines[i].Step(mTopBand, t, step))
            mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (mpFont != nullptr) {
        const uint32_t text = buffer->MakeColor(kCreditsText[0], kCreditsText[1], kCreditsText[2]);
        // Both differences are negative on the way up, so x runs from 0 at the bottom band to 1 at
        // the top. With bands at 280 and 100, a line at 190 gives -90 / -180 = 0.5.
        const float span = static_cast<float>(mTopBand.top - mBottomBand.top);
        for (const CreditLine& line : mLines) {
            const float x = span != 0 ? static_cast<float>(line.GetRect().top - mBottomBand.top) / span : 0.0f;
            line.Draw(*buffer, *mpFont, x, text, mnBackground, t, at.left, at.top);
        }
    }
    // Without any texts this already ends the dialog on its first drawn frame.
    if (mLines.empty()) End(kEndCode);
    // Keeps the animation running, as each frame requests the one after it.
    Invalidate();
    return true;
}

}  // namespace windows
