/*
 * Lends a window's drawing buffer to code that draws in window coordinates. GetContext makes a
 * Context on the current buffer and keeps it in mLent until ReleaseContext gets the same pointer
 * back. The Context shifts each rectangle by the window's place in the buffer, clips it to the
 * window and the buffer, and turns 0xRRGGBB into the buffer's pixel format. Font and background
 * colour are read from the port at each call, so the port must outlive its contexts.
 */
#include "ui/controls/cGZWinDrawingPort.h"

#include <algorithm>

#include "ui/cGZWin.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/FontDrawing.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

class cGZWinDrawingPort::Context : public iDrawingPortContext {
public:
    Context(cGZWinDrawingPort& port, cGZBuffer& buffer) : mPort(port), mBuffer(buffer) {}

    std::optional<uint32_t> BackgroundColour() const override { return mPort.mBackground; }

    void Fill(const WideRect& r, uint32_t rgb) override {
        cRZRect area;
        // A rectangle wholly off the window draws nothing.
        if (!OnBuffer(r, area)) return;
        mBuffer.FillRect(BufferColour(rgb), area);
    }

    void DrawWrappedText(const char* text, int32_t length, const WideRect& r, int32_t alignment) override {
        cIGZFont* font = mPort.mpFont;
        cRZRect area;
        if (font == nullptr || !OnBuffer(r, area)) return;
        // The lines break and align within the whole rectangle; only what
        // falls on the window is drawn.
        const cRZRect& place = mPort.mWindow.GetBufferArea();
        cRZRect box{r.left + place.left, r.top + place.top, r.right + place.left, r.bottom + place.top};
        // 1 centres, -1 aligns right, and 0 or any other value aligns left.
        const int32_t align = alignment == 1    ? cIGZFont::kAlignCentre
                              : alignment == -1 ? cIGZFont::kAlignRight
                                                : cIGZFont::kAlignLeft;
        // The font may be the control manager's shared label font, so its colour is put back for
        // its other users.
        const uint32_t saved = font->GetColor();
        font->SetColor(BufferColour(0x000000));
        font_drawing::DrawTextBox(*font, mBuffer, box, text, length, align, true, &area);
        font->SetColor(saved);
    }

private:
    // r in window coordinates as the part of the buffer the window owns;
    // false when nothing of it is on the window.
    bool OnBuffer(const WideRect& r, cRZRect& out) const {
        // With the window at (100, 50) in the buffer, a rectangle 0, 0, 20, 10 becomes 100, 50,
        // 120, 60. The window's place is cut to the buffer first, because a window may reach past
        // the buffer's edge.
        const cRZRect& place = mPort.mWindow.GetBufferArea();
        const cRZRect moved{r.left + place.left, r.top + place.top, r.right + place.left, r.bottom + place.top};
        cRZRect onBuffer;
        return onBuffer.Intersect(place, cRZRect{0, 0, mBuffer.Width(), mBuffer.Height()}) &&
               out.Intersect(moved, onBuffer);
    }

    uint32_t BufferColour(uint32_t rgb) const {
        // The casts keep the low byte of each shift: 0x102030 gives 16, 32 and 48.
        return cGZBuffer::MakeColorFor(mBuffer.GetPixelFormat().code, static_cast<uint8_t>(rgb >> 16),
                                       static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    }

    cGZWinDrawingPort& mPort;
    cGZBuffer& mBuffer;
};

// The label font is looked up once, here. The port takes no reference to its font, so the font
// must outlive it; with no font at all, text calls draw nothing.
cGZWinDrawingPort::cGZWinDrawingPort(cGZWin& window, cIGZFont* font) : mWindow(window), mpFont(font) {
    if (mpFont == nullptr)
        if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr()) mpFont = controls->GetFont(cIGZWinCtrlMgr::kFontLabel);
}

// Defined here because destroying mLent needs the complete Context, which the header only
// declares.
cGZWinDrawingPort::~cGZWinDrawingPort() = default;

iDrawingPortContext* cGZWinDrawingPort::GetContext() {
    cGZBuffer* buffer = mWindow.GetDrawBuffer();
    if (buffer == nullptr) return nullptr;
    // The port owns the context, so the caller returns it and must not delete it. Several may be
    // out at once.
    mLent.push_back(std::make_unique<Context>(*this, *buffer));
    return mLent.back().get();
}

void cGZWinDrawingPort::ReleaseContext(iDrawingPortContext* context) {
    // A pointer that isn't in the list, null included, removes nothing.
    std::erase_if(mLent, [context](const std::unique_ptr<Context>& c) { return c.get() == context; });
}
