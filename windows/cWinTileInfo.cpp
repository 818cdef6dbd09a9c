/*
 * Shows a text report on one tile in a draggable window that resizes itself to its contents.
 * ShowTile, the room-mode key and the text-size keys each change one input and then call Rebuild,
 * which makes the report, measures it, sizes the window and places the close button. Draw later
 * paints the stored string, splitting it into lines the same way. SetWorld stores its pointers and
 * nothing more, so a new world shows up at the next Rebuild.
 */
#include "windows/cWinTileInfo.h"

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace windows {
namespace {

constexpr uint32_t kTileInfoKeyUp = 38, kTileInfoKeyDown = 40;
// One setting shared by the windows of this class, read at the moment the close button is clicked.
bool gTileInfoLiveInset = true;

}  // namespace

// The font and the close picture are references held here; the world, room and footstep pointers
// are borrowed and must outlive their use in Rebuild.
cWinTileInfo::~cWinTileInfo() {
    if (mpFont != nullptr) mpFont->Release();
    if (mpClosePicture != nullptr) mpClosePicture->Release();
}

void cWinTileInfo::SetLiveInset(bool on) { gTileInfoLiveInset = on; }

void cWinTileInfo::SetWorld(cFixedWorld* world, tova::RoomManager* rooms, const tova::FootstepWorld* footsteps) {
    mpWorld = world;
    mpRooms = rooms;
    mpFootsteps = footsteps;
}

bool cWinTileInfo::Init() {
    // A repeated call goes straight to the base, so no second close button is made.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    SetFlag(kGZWinWantsOwnBuffer, true);
    SetFlag(kGZWinDraggable, true);
    SetDragTranslucency(true, 128);
    if (!cGZWin::Init()) return false;
    // A missing picture is no failure: the window opens without a close button and Rebuild counts
    // its width as 0.
    if (LoadImageByResID(kClosePictureId, mpClosePicture, 0) && mpClosePicture != nullptr) {
        mpClosePicture->SetColorKey(mpClosePicture->MakeColor(255, 0, 255));
        mpClose = new cGZWinBtn();
        mpClose->SetImageStrip(mpClosePicture, 4, 1);
        mpClose->SetNotifyDirectly(true);
        AddChild(mpClose);
        mpClose->Init();
        mpClose->Show();
    }
    Rebuild();
    return true;
}

bool cWinTileInfo::Shutdown() {
    // Rebuild and OnCommand test this pointer, so clearing it keeps them off the button after
    // shutdown.
    mpClose = nullptr;
    return cGZWin::Shutdown();
}

// Tries the asked size first, then one step up, one down, and so on: 12, 13, 11, 14, 10. If
// nothing is found the previous font stays, which may be null.
cIGZFont* cWinTileInfo::Font() {
    if (mpFont != nullptr && mnFontSize == mnTextSize) return mpFont;
    cIGZFontSys* fonts = GZGetFontSys();
    if (fonts == nullptr) return mpFont;
    // The interface's proportional face at the size asked for, else the
    // nearest size it has.
    for (int32_t step = 0; step <= kLargestText - kSmallestText; ++step)
        for (int32_t size : {mnTextSize + step, mnTextSize - step}) {
            if (size < kSmallestText || size > kLargestText || (step == 0 && size != mnTextSize)) continue;
            cIGZFontSys::FontRequest request;
            request.face = 5;
            request.size = size;
            if (cIGZFont* font = fonts->GetFont(request)) {
                // The old font is let go only once its replacement is in hand.
                if (mpFont != nullptr) mpFont->Release();
                mpFont = font;
                // Records the size asked for, not the one found, so a nearest match is not
                // searched for again on each call.
                mnFontSize = mnTextSize;
                return mpFont;
            }
        }
    return mpFont;
}

void cWinTileInfo::ShowTile(const TileInfoQuery& query) {
    // Room mode belongs to the window: the caller's value is dropped and the "r" key's choice
    // survives a new tile.
    const bool roomMode = mQuery.roomMode;
    mQuery = query;
    mQuery.roomMode = roomMode;
    Rebuild();
}

void cWinTileInfo::Rebuild() {
    mReport = mpWorld != nullptr ? BuildTileInfoReport(*mpWorld, mpRooms, mpFootsteps, mQuery) : "Out of grid!";
    cIGZFont* font = Font();
    int32_t textWidth = 0, textHeight = 0;
    if (font != nullptr) {
        size_t start = 0;
        int32_t lines = 0;
        // The <= lets an empty report count as one line and a trailing newline add an empty one.
        while (start <= mReport.size()) {
            const size_t end = mReport.find('\n', start);
            const size_t length = (end == std::string::npos ? mReport.size() : end) - start;
            textWidth = std::max(textWidth, font->GetTextWidth(mReport.data() + start, static_cast<int32_t>(length)));
            ++lines;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        textHeight = lines * font->GetLineHeight();
    }
    const int32_t buttonWidth = mpClose != nullptr ? mpClose->Width() : 0;
    const cRZRect area = GetArea();
    // The 15 is three gaps of 5: text 100 wide and a button 12 wide give 127, with the button at
    // 110 to 122. The next two lines read the new Width and Height, so they must follow.
    cGZWin::SetArea(area.left, area.top, area.left + textWidth + buttonWidth + 15, area.top + textHeight + 10);
    mTextRect = {5, 5, Width() - 5 - buttonWidth, Height() - 5};
    if (mpClose != nullptr) mpClose->SetArea(Width() - 5 - buttonWidth, 5, Width() - 5, 5 + mpClose->Height());
    Invalidate();
}

bool cWinTileInfo::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    const cRZRect& at = mBufferArea;
    buffer->FillRect(buffer->MakeColor(28, 44, 76), at);
    cIGZFont* font = Font();
    if (font == nullptr) return true;
    font->SetColor(buffer->MakeColor(244, 240, 216));
    // The text rectangle is relative to the window and is shifted here to the window's place in
    // the buffer.
    const cRZRect text{at.left + mTextRect.left, at.top + mTextRect.top, at.left + mTextRect.right,
                       at.top + mTextRect.bottom};
    int32_t y = text.top;
    size_t start = 0;
    while (start <= mReport.size()) {
        const size_t end = mReport.find('\n', start);
        const size_t length = (end == std::string::npos ? mReport.size() : end) - start;
        font->DrawText(*buffer, text.left, y, mReport.data() + start, static_cast<int32_t>(length), &text, 0, 0);
        y += font->GetLineHeight();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool cWinTileInfo::OnChar(uint8_t ch) {
    if (ch != 'r' && ch != 'R') return cGZWin::OnChar(ch);
    mQuery.roomMode = !mQuery.roomMode;
    Rebuild();
    return true;
}

bool cWinTileInfo::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key != kTileInfoKeyUp && key != kTileInfoKeyDown) return cGZWin::OnKeyDown(key, modifiers);
    mnTextSize = std::clamp(mnTextSize + (key == kTileInfoKeyUp ? 1 : -1), kSmallestText, kLargestText);
    Rebuild();
    return true;
}

bool cWinTileInfo::OnCommand(intptr_t code, intptr_t source) {
    if (mpClose != nullptr && source == reinterpret_cast<intptr_t>(mpClose)) {
        if (code == cGZWinBtn::kCodeClick) {
            if (gTileInfoLiveInset)
                FadeVisible(false, true, 250);
            else
                Hide();
        }
        return true;
    }
    return cGZWin::OnCommand(code, source);
}

}  // namespace windows
