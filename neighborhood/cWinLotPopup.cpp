/*
 * Builds and draws the one popup that the lot buttons share. Acquire and Drop count its holders,
 * creating it for the first and tearing it down after the last. ShowLot takes a lot and passes it
 * to Compose, which gets the words and residents from Describe, the shape from Arrange, and paints
 * ground, text and faces once into an off-screen buffer. Draw then only copies that buffer at the
 * weight BlendAlpha derives from the fade, so a change in the lot or the mode shows only after
 * another ShowLot with refresh set.
 */
#include "neighborhood/cWinLotPopup.h"

#include <algorithm>
#include <cmath>

#include "framework/cGZFrameWork.h"
#include "framework/cRZLanguageManager.h"
#include "gamedata/SaturatedFunds.h"
#include "gamedata/UIStrings.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/MoneyText.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/Clock.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/FontDrawing.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// Set in Acquire and cleared in Drop or the destructor; the holder count is reset to 0 along with
// it.
cWinLotPopup* gLotPopup = nullptr;
// Lot buttons holding the shared popup.
int32_t gLotPopupHolders = 0;

}  // namespace

cWinLotPopup* cWinLotPopup::Shared() { return gLotPopup; }

cWinLotPopup* cWinLotPopup::Acquire() {
    if (gLotPopup == nullptr) {
        auto* popup = new cWinLotPopup();
        // The module's own reference, given back when the last holder goes.
        popup->AddRef();
        // Without its frame the popup still exists and shows nothing.
        popup->Init();
        gLotPopup = popup;
    }
    // Counts every call, not only the one that creates the popup, so each Acquire needs its own
    // Drop.
    ++gLotPopupHolders;
    return gLotPopup;
}

void cWinLotPopup::Drop() {
    // The null test comes first, so a Drop after the popup has gone leaves the count at 0 rather
    // than below it.
    if (gLotPopup == nullptr || --gLotPopupHolders > 0) return;
    cWinLotPopup* popup = gLotPopup;
    // Cleared before the teardown, so Shared() no longer hands out a popup being destroyed and the
    // destructor finds nothing to reset.
    gLotPopup = nullptr;
    gLotPopupHolders = 0;
    popup->LeaveScreen();
    // A tool tip may still hold it: destroyed now, its memory goes with the
    // last reference.
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mgr->IsWin(popup)) mgr->DestroyWin(popup);
    else popup->Shutdown();
    // Must come last: the module's reference keeps the object alive through the calls above.
    popup->Release();
}

// The tests run from strongest to weakest: object count, then residents, then whether a house
// stands there. A result is a 1-based text number for Text(), and canPay matters only in mode 1.
int32_t cWinLotPopup::BodyText(const LotInfo& lot, int32_t mode, bool canPay) {
    const bool vacant = lot.residentFamily < 0;
    // A lot no family may take cannot be bulldozed either: its bulldoze
    // words say so, never an eviction of nobody worth nothing.
    if (lot.objectCount != 0) return mode == 1 ? 9 : mode == 2 ? 13 : 7;
    if (!vacant) return mode == 2 ? 10 : 1;
    const bool house = lot.personCount != 0;
    // A vacant lot with a house that the family can afford gives 4; bare ground it cannot afford
    // gives 5.
    if (mode == 1) return house ? (canPay ? 4 : 3) : (canPay ? 6 : 5);
    if (mode == 2) return house ? 11 : 12;
    return 2;
}

// Text width starts at the title's width, held within 150 to 200. With 5 lines of 14 at width 150
// and no members, the popup is 200 by 120, under the limit of 133, and is accepted. With 7 lines
// it would be 148 high, so the width grows to 225 and is clamped to 200. The last try stands even
// if it is still too tall.
cWinLotPopup::Layout cWinLotPopup::Arrange(int32_t firstLine, int32_t members, int32_t lineHeight,
                                           const std::function<int32_t(int32_t width)>& linesAt) {
    Layout layout;
    int32_t e = firstLine;
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        e = std::clamp(e, 150, 200);
        const int32_t l = linesAt(e) * lineHeight;
        layout.width = e + 2 * kMargin;
        layout.height = l + 2 * kMargin;
        layout.text = {kMargin, kMargin, e + kMargin, l + kMargin};
        layout.facesPerRow = 0;
        if (members > 0) {
            layout.facesPerRow = e / kFace;
            // The 60 is the top margin of 25, a gap of 10 and the bottom margin of 25. Space is
            // kept for at most two rows of faces; Compose counts up from the bottom edge by the
            // same figures, so change both together.
            layout.height = l + 60 + (members > layout.facesPerRow ? 2 * kFace : kFace);
        }
        if (layout.height < layout.width * 2 / 3) break;
        e = e * 3 / 2;
    }
    return layout;
}

// The sum works out as the rounded fade times 255, less 70, with the low three bits dropped. A
// fade of 0.5 gives 128, then 58, then 56; a fade of 1.0 gives 185, then 184, so the ground still
// shows through. Sums up to 7 become 0.
int32_t cWinLotPopup::BlendAlpha(float fade) {
    const int32_t offset = std::clamp(static_cast<int32_t>(std::lround(fade * 255.0f)) - 325, -255, 255);
    const int32_t sum = 255 + offset;
    if (sum <= 7) return 0;
    if (sum >= 248) return 255;
    return sum & ~7;
}

void cWinLotPopup::PlaceOver(const cRZRect& anchor, int32_t height, int32_t& x, int32_t& y) {
    x = anchor.left;
    y = anchor.bottom - height;
}

cWinLotPopup::~cWinLotPopup() {
    ReleaseImages();
    // Gone before its holders dropped it: the next holder makes a new one.
    if (gLotPopup == this) {
        gLotPopup = nullptr;
        gLotPopupHolders = 0;
    }
}

bool cWinLotPopup::ContainsGlobalPoint(int32_t, int32_t) { return false; }

void cWinLotPopup::JoinScreen(cGZWin& screen) {
    // Already on this screen: its place and visibility are left alone.
    if (GetParent() == &screen) return;
    LeaveScreen();
    // Not drawn before it has its place over the lot.
    Hide();
    screen.AddChild(this);
}

void cWinLotPopup::LeaveScreen() {
    cGZWin* parent = GetParent();
    // Without a parent nothing happens, so a popup that is not a child of a window is not hidden
    // here.
    if (parent == nullptr) return;
    Hide();
    parent->RemoveChild(this);
}

bool cWinLotPopup::Init() {
    // A repeated call must not load the frame and font again, which would overwrite the references
    // already held.
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    cGZWin::Init();
    SetArea(0, 0, 200, 100);
    // Sized in full first, so a text missing from the set stays an empty string at its own number.
    mTexts.assign(kTextCount, std::string());
    StringSet set;
    if (tova::LoadUIStringSet(kTextSet, "UIText.iff", set, false)) {
        for (int32_t n = 1; n <= std::min<int32_t>(kTextCount, set.GetCount()); ++n)
            if (const char* text = set.GetString(n)) mTexts[static_cast<size_t>(n - 1)] = text;
        if (set.GetCount() >= kTextCount) SetFlag(kGZWinToolTipNoLimit, true);
    }
    if (cIGZFontSys* fonts = GZGetFontSys()) mpFont = fonts->GetFont({5, 12, 0, 0});
    // False means only that the frame is missing; texts and font are already in place, and Compose
    // falls back to a plain ground.
    return LoadImageByResID(kFramePictureId, mpFrame, 0) && mpFrame != nullptr;
}

// Each pointer is cleared after its release, because both Shutdown and the destructor come through
// here.
void cWinLotPopup::ReleaseImages() {
    if (mpComposed != nullptr) mpComposed->Release();
    mpComposed = nullptr;
    if (mpFrame != nullptr) mpFrame->Release();
    mpFrame = nullptr;
    if (mpFont != nullptr) {
        if (cIGZFontSys* fonts = GZGetFontSys()) fonts->ReleaseFont(mpFont);
        mpFont = nullptr;
    }
}

bool cWinLotPopup::Shutdown() {
    ReleaseImages();
    // The lot and the fade are borrowed from the caller, so they are forgotten, not freed.
    mpLot = nullptr;
    mpFade = nullptr;
    mTexts.clear();
    return cGZWin::Shutdown();
}

std::string cWinLotPopup::Text(int32_t n) const {
    return n >= 1 && n <= static_cast<int32_t>(mTexts.size()) ? mTexts[static_cast<size_t>(n - 1)] : std::string();
}

cWinLotPopup::Content cWinLotPopup::Describe(const LotInfo& lot, const cWinNeighborhood* screen) const {
    Content content;
    const int32_t mode = screen != nullptr ? screen->GetMode() : cWinNeighborhood::kModeNormal;
    const std::string price = MoneyText(lot.value);
    FamilyInfo chosen;
    // Move-in counts only if the chosen family can be read. Otherwise the mode passed to BodyText
    // is 0, so no text is filled with the name or worth of an unknown family.
    const bool moveIn = mode == cWinNeighborhood::kModeMoveIn && screen != nullptr &&
                        GetFamilyInfo(screen->GetChosenFamily(), chosen);
    // A worth exactly equal to the price is enough.
    const bool canPay = moveIn && chosen.worth >= lot.value;
    const int32_t body = BodyText(lot, moveIn ? mode : (mode == cWinNeighborhood::kModeMoveIn ? 0 : mode), canPay);
    std::vector<std::string> args;
    switch (body) {
        case 1:
        case 10:
            args = {lot.family.name, MoneyText(lot.family.worth), std::to_string(lot.family.friendCount)};
            break;
        case 2: args = {price}; break;
        case 3:
        case 5: args = {price, chosen.name, MoneyText(chosen.worth)}; break;
        // With a worth of 20000 and a price of 15000 the second value is 5000. The price is
        // widened to 64 bits before its sign is turned, so the lowest 32-bit value cannot
        // overflow.
        case 4:
        // What the family keeps: worth and price come from saved files.
        case 6: args = {price, MoneyText(tova::SaturatedFunds(chosen.worth, -int64_t{lot.value}))}; break;
        // The remaining bodies are filled with no values.
        default: break;
    }
    // The title with the lot's number ends in a line break, which Compose looks for to measure the
    // title alone.
    content.text = cWinNeighborhood::FormatText(Text(8), {std::to_string(lot.lot)}) + "\n" +
                   cWinNeighborhood::FormatText(Text(body), args);
    if (lot.residentFamily >= 0) GetFamilyMembers(lot.residentFamily, content.members);
    return content;
}

void cWinLotPopup::ShowLot(const LotInfo* lot, const FloatRamp* fade, const cWinNeighborhood* screen, bool refresh) {
    if (lot == nullptr) {
        mpLot = nullptr;
        return;
    }
    // Lots are compared by address: new data in the same LotInfo goes unnoticed unless refresh is
    // set.
    if (lot == mpLot && !refresh) return;
    // Both pointers are kept without a copy. The fade is read again at every draw, so it must
    // outlive its use here.
    mpLot = lot;
    mpFade = fade;
    Compose(*lot, screen);
}

void cWinLotPopup::Compose(const LotInfo& lot, const cWinNeighborhood* screen) {
    const Content content = Describe(lot, screen);
    mShownText = content.text;
    const std::string& text = content.text;
    const size_t firstEnd = text.find_first_of("\r\n");
    const int32_t firstLength = static_cast<int32_t>(firstEnd == std::string::npos ? text.size() : firstEnd);
    const int32_t firstLine = mpFont != nullptr ? mpFont->GetTextWidth(text.c_str(), firstLength) : 0;
    const int32_t lineHeight = mpFont != nullptr ? mpFont->GetLineHeight() : 0;
    const Layout layout =
        Arrange(firstLine, static_cast<int32_t>(content.members.size()), lineHeight, [&](int32_t width) {
            return mpFont != nullptr ? mpFont->CountLines(text.c_str(), static_cast<int32_t>(text.size()), width) : 0;
        });
    mnFacesPerRow = layout.facesPerRow;
    // Only the size changes and the top-left stays, so a popup aligned by its bottom edge has to
    // be placed again with the new height.
    SetArea(GetArea().left, GetArea().top, GetArea().left + layout.width, GetArea().top + layout.height);

    // The old image goes first; if no new buffer can be made the pointer is null and Draw shows
    // nothing.
    if (mpComposed != nullptr) mpComposed->Release();
    mpComposed = GZCreateScreenBuffer(layout.width, layout.height);
    if (mpComposed == nullptr || !mpComposed->Lock(cGZBuffer::kLockBlit)) return;
    const cRZRect all{0, 0, layout.width, layout.height};
    if (mpFrame != nullptr) {
        // The first piece is a third of the picture each way: 30 by 30 of a 90 by 90 picture.
        const cRZRect first{0, 0, mpFrame->Width() / 3, mpFrame->Height() / 3};
        mpComposed->FrameBlit(*mpFrame, first, all, true);
    } else {
        mpComposed->Clear(mpComposed->MakeColor(244, 238, 216));
    }
    if (mpFont != nullptr) {
        // The font is shared with the game's other windows: its colour goes back.
        const uint32_t saved = mpFont->GetColor();
        mpFont->SetColor(mpComposed->MakeColor(0, 0, 0));
        font_drawing::DrawTextBox(*mpFont, *mpComposed, layout.text, text.c_str(), static_cast<int32_t>(text.size()),
                                  cIGZFont::kAlignLeft, false);
        mpFont->SetColor(saved);
    }
    const int32_t count = static_cast<int32_t>(content.members.size());
    FamilyContext* context = GetFamilyContext();
    // Without a family context the faces are left out, but the ground and text stand.
    PersonTable* people = context != nullptr ? context->people : nullptr;
    for (int32_t i = 0; i < count && people != nullptr; ++i) {
        const bool oneRow = count <= mnFacesPerRow;
        // With 6 faces to a row and 8 members, index 6 goes to row 1, column 0.
        const int32_t row = oneRow || i < mnFacesPerRow ? 0 : 1;
        const int32_t column = row == 0 ? i : i - mnFacesPerRow;
        // A single row starts 50 above the bottom edge; two rows start at 75 and 50, which leaves
        // the bottom margin of 25 free.
        const int32_t top = oneRow ? layout.height - 2 * kFace : layout.height - (row == 0 ? 3 : 2) * kFace;
        const int32_t left = kMargin + column * kFace;
        cGZBuffer* face = people->GetPersonThumbnail(content.members[static_cast<size_t>(i)]);
        // The cell stays empty and later faces keep their places, since the position comes from
        // the index.
        if (face == nullptr) continue;
        const cRZRect source{0, 0, face->Width(), face->Height()};
        const cRZRect cell{left, top, left + kFace, top + kFace};
        if (face->Width() == kFace && face->Height() == kFace) mpComposed->Blit(*face, source, cell, &all);
        else mpComposed->StretchBlit(*face, source, cell, &all);
    }
    mpComposed->Unlock(cGZBuffer::kLockBlit);
    Invalidate();
}

bool cWinLotPopup::Draw(bool) {
    // Nothing composed yet counts as drawn, not as a failure.
    if (mpComposed == nullptr) return true;
    // Without a fade the value is 1.0, which gives weight 184.
    const int32_t alpha = BlendAlpha(mpFade != nullptr ? mpFade->GetValue(platform::TimeMs()) : 1.0f);
    if (alpha == 0) return true;
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    const cRZRect source{0, 0, mpComposed->Width(), mpComposed->Height()};
    // The target takes the composed image's size, so the picture is never scaled; the window's
    // buffer area is passed along as the bounds.
    const cRZRect dest{area.left, area.top, area.left + source.right, area.top + source.bottom};
    if (alpha >= 255) buffer->Blit(*mpComposed, source, dest, &area);
    else buffer->BlitAlpha(*mpComposed, source, dest, static_cast<uint8_t>(alpha), &area);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}
