/*
 * Shows text lines in a small black window and routes lines to either of two such windows through
 * file-level pointers. The free writing functions drop a line unless their log exists and is
 * visible; AddLine then stores it under the lock and asks for a redraw, and Draw walks the same
 * list under that lock. The pointers do not own their windows, so a log being destroyed clears any
 * that still name it.
 */
#include "shell/cEventLog.h"

#include <algorithm>
#include <atomic>

#include "shell/ConsoleSwitches.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace {

cEventLog* gSecondEventLog = nullptr;
cEventLog* gGameEventLog = nullptr;
// By kind: animations, the people's problems.
std::atomic<int64_t> gGameEventLines[2] = {};
constexpr uint32_t kEventLogEscape = 27;

}  // namespace

cEventLog::cEventLog() {
    SetArea(10, 90, 360, 200);
    mLines.reserve(kCapacity);
    AddLine("New Event Log");
    AddLine("Hello!");
}

cEventLog::~cEventLog() {
    if (gSecondEventLog == this) gSecondEventLog = nullptr;
    if (gGameEventLog == this) gGameEventLog = nullptr;
    if (mpFont != nullptr) mpFont->Release();
}

void cEventLog::SetFont(cIGZFont* font) {
    // The new font gains its reference before the old one loses its own, so setting the font
    // already held cannot release it for good.
    if (font != nullptr) font->AddRef();
    if (mpFont != nullptr) mpFont->Release();
    mpFont = font;
}

cIGZFont* cEventLog::Font() {
    if (mpFont == nullptr)
        if (cIGZFontSys* fonts = GZGetFontSys()) mpFont = fonts->GetFont({5, 9, 0, 0});
    return mpFont;
}

void cEventLog::AddLine(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Dropping comes before adding: at 100 lines the oldest 50 go and the list then holds 51,
        // so it never outgrows the room reserved in the constructor.
        if (mLines.size() >= kCapacity) mLines.erase(mLines.begin(), mLines.begin() + static_cast<std::ptrdiff_t>(mLines.size() / 2));
        mLines.push_back(text);
    }
    Invalidate();
}

std::vector<std::string> cEventLog::Lines() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLines;
}

bool cEventLog::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    cIGZFont* font = Font();
    if (buffer == nullptr) return false;
    const cRZRect& at = mBufferArea;
    const uint32_t background = BackgroundPixel();
    const cRZRect inside{at.left + kBorder, at.top + kBorder, at.right - kBorder, at.bottom - kBorder};
    buffer->FillRect(buffer->MakeColor(0, 0, 0), inside);
    if (font != nullptr) {
        std::lock_guard<std::mutex> lock(mLock);
        font->SetColor(buffer->MakeColor(220, 220, 220));
        const int32_t line = font->GetLineHeight();
        // The newest line sits on the bottom and older ones stack upward until one would lie
        // wholly above the inside. With 98 pixels inside and 12-pixel lines nine are drawn, the
        // ninth showing only its lowest 2 pixels.
        int32_t y = inside.bottom - line;
        for (auto it = mLines.rbegin(); it != mLines.rend() && y + line > inside.top; ++it, y -= line)
            font->DrawText(*buffer, inside.left, y, it->data(), static_cast<int32_t>(it->size()), &inside, 0, 0);
    }
    buffer->FillRect(background, {at.left, at.top, at.right, inside.top});
    buffer->FillRect(background, {at.left, inside.bottom, at.right, at.bottom});
    buffer->FillRect(background, {at.left, inside.top, inside.left, inside.bottom});
    buffer->FillRect(background, {inside.right, inside.top, at.right, inside.bottom});
    return true;
}

bool cEventLog::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key != kEventLogEscape) return cGZFrameWin::OnKeyDown(key, modifiers);
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(this);
    return true;
}

void SetSecondEventLog(cEventLog* log) { gSecondEventLog = log; }

void SetGameEventLog(cEventLog* log) { gGameEventLog = log; }

void WriteGameEventLog(int32_t kind, const std::string& text) {
    const int32_t mask = shell::GetConsoleSwitches().logMask;
    // With a mask of 2 a line of kind 1 shares no bit and is dropped, uncounted.
    if (gGameEventLog == nullptr || !gGameEventLog->IsVisibleUpward() || (mask != 0 && (mask & kind) == 0)) return;
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    gGameEventLog->AddLine(text.substr(0, end));
    ++gGameEventLines[kind == kLogAnimations ? 0 : 1];
}

int64_t GameEventLinesWritten(int32_t kind) { return gGameEventLines[kind == kLogAnimations ? 0 : 1]; }

void WriteEventLog(const std::string& text) {
    if (gSecondEventLog != nullptr && gSecondEventLog->IsVisibleUpward()) gSecondEventLog->AddLine(text);
}
