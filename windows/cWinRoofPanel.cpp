/*
 * Builds the roof panel, turns its clicks into roof changes and keeps its buttons in step with the
 * roof settings. BuildChildren makes the five fixed buttons and one button for each usable
 * texture, then SetPage lays out a page and calls Refresh for the pressed states. Clicks arrive in
 * OnCommand: slopes and textures go to ChangeRoof, which wraps the change in an undo record, and
 * page buttons go to SetPage. Resting on a slope or texture button fills the popup given through
 * SetPopup. The texture list owns its pictures and strips until ReleaseTextures.
 */
#include "windows/cWinRoofPanel.h"

#include <cmath>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/UIPoint.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinPicturePopup.h"
#include "windows/iArchState.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/undo/UndoManager.h"
#include "world/undo/cRoofUndoable.h"

namespace windows {

namespace {
constexpr int32_t kRoofStripFrames = 4;
constexpr int32_t kRoofStripStep = 45;
constexpr int32_t kRoofCropAt = 4;

// A missing string becomes empty text, because a std::string must not be built from a null
// pointer.
std::string RoofPanelText(const StringSet& set, int32_t n) {
    const char* text = set.GetString(n);
    return text != nullptr ? text : "";
}
}  // namespace

cWinRoofPanel::cWinRoofPanel(iArchState& state) : mState(state) {}

cWinRoofPanel::~cWinRoofPanel() { ReleaseTextures(); }

// Releases the buffers but not the buttons, which were handed to AddChild. Emptying the list makes
// a second call, from the destructor after Shutdown, do nothing.
void cWinRoofPanel::ReleaseTextures() {
    for (Texture& t : mTextures) {
        if (t.picture != nullptr) t.picture->Release();
        if (t.strip != nullptr) t.strip->Release();
    }
    mTextures.clear();
}

bool cWinRoofPanel::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        // With the first button null, Refresh returns early, so no button is touched through these
        // pointers during or after the base shutdown.
        mButtons.fill(nullptr);
        ReleaseTextures();
    }
    return cWinGame::Shutdown();
}

int32_t cWinRoofPanel::SlopeButtonFor(float slope) {
    if (std::fabs(slope - kSlopes[0]) <= 1e-6f) return kSlopeLow;
    if (std::fabs(slope - kSlopes[1]) <= 1e-6f) return kSlopeMid;
    return kSlopeHigh;
}

// The count is reduced by one so that a full page does not open an empty one: at 16 per page, 16
// textures give 0 and 17 give 1. A page size below 1 counts as 1 to avoid dividing by zero.
int32_t cWinRoofPanel::LastPage(int32_t count, int32_t perPage) {
    if (count <= 0) return 0;
    return (count - 1) / (perPage < 1 ? 1 : perPage);
}

bool cWinRoofPanel::BuildChildren() {
    StringSet set;
    tova::LoadUIStringSet(kTextSet, "UIText", set, false);
    const bool narrowScreen = mState.GetScreenWidth() == 800;
    mnPerPage = narrowScreen ? 8 : 16;
    // The strings are read strictly in order: 1 to 10 are position and tooltip pairs for the
    // buttons, 11 is the grid's origin and 12 to 15 are the popup entries. Skipping a read would
    // shift all that follow.
    int32_t n = 1;
    for (int32_t i = 0; i < 5; ++i) {
        UIPoint at = ParseUIPoint(RoofPanelText(set, n++));
        const std::string tooltip = RoofPanelText(set, n++);
        at.x += i == kForward ? (narrowScreen ? -3 : -27) : -4;
        auto* button = new cGZWinBtn();
        const bool page = i == kBack || i == kForward;
        if (cGZBuffer* picture = LoadPicture(kButtonPictures[static_cast<size_t>(i)], true))
            button->SetImageStrip(picture, 4, 1);
        // Slope buttons toggle and report a resting pointer; the page buttons have no popup entry
        // and only need their click.
        if (!page) {
            button->mnNotifyMode = 1;
            button->mnToggleKind = 1;
            button->SetOneShot(true);
            button->mnFlashMask = cGZWinBtn::kFlashOnEnter;
            button->mnFlashDuration = kRestMs;
        }
        button->SetSaveBackground(true);
        AddChild(button);
        button->Init();
        // Moves the button to its place and keeps the size it already has.
        button->SetArea(at.x, at.y, at.x + button->Width(), at.y + button->Height());
        if (!tooltip.empty()) button->SetToolTipText(cRZString(tooltip));
        button->Show();
        mButtons[static_cast<size_t>(i)] = button;
    }
    const UIPoint grid = ParseUIPoint(RoofPanelText(set, n++));
    mnGridX = grid.x - 4;
    mnGridY = grid.y - 2;
    for (std::string& entry : mEntries) entry = RoofPanelText(set, n++);

    cGZBuffer* base = LoadPicture(kTexturePicture, true);
    // Without the frame picture the textures sit on a plain frame.
    cGZBuffer* plain = nullptr;
    if (base == nullptr && (plain = GZCreateScreenBuffer(kRoofStripFrames * kRoofStripStep, kRoofStripStep)) != nullptr) {
        plain->FillRect(plain->MakeColor(40, 64, 100), {0, 0, plain->Width(), plain->Height()});
        base = plain;
    }
    for (RoofTextureFile& file : mState.FindRoofTextures()) {
        // Only pictures of exactly 256 x 256 count as usable; others get no strip and are skipped
        // below.
        const bool square = file.picture != nullptr && file.picture->Width() == kTextureSize &&
                            file.picture->Height() == kTextureSize;
        cGZBuffer* strip = square && base != nullptr ? MakeTextureStrip(*base, *file.picture) : nullptr;
        if (strip == nullptr) {
            // The list hands over a reference with each picture, so a skipped one is released
            // here. Accepted ones are kept in mTextures and released with it.
            if (file.picture != nullptr) file.picture->Release();
            continue;
        }
        Texture t{file.name, file.picture, strip, new cGZWinBtn()};
        t.button->SetImageStrip(strip, kRoofStripFrames, 1);
        t.button->mnNotifyMode = 1;
        t.button->mnToggleKind = 1;
        t.button->SetOneShot(true);
        t.button->mnFlashMask = cGZWinBtn::kFlashOnEnter;
        t.button->mnFlashDuration = kRestMs;
        t.button->SetSaveBackground(true);
        AddChild(t.button);
        t.button->Init();
        t.button->SetToolTipText(cRZString(file.shownName.empty() ? t.name : file.shownName));
        // Hidden until SetPage shows the buttons that belong to the page.
        t.button->Hide();
        mTextures.push_back(t);
    }
    // The strips hold their own copy of the frame's pixels, so the plain frame can go once the
    // loop is done.
    if (plain != nullptr) plain->Release();
    if (mTextures.empty()) return false;
    SetPage(0);
    return true;
}

// Copies the frame picture into a new buffer and stamps the same texture crop into its four
// frames. The caller owns the result, which is null when the buffer cannot be made.
cGZBuffer* cWinRoofPanel::MakeTextureStrip(cGZBuffer& base, cGZBuffer& texture) {
    cGZBuffer* strip = GZCreateScreenBuffer(base.Width(), base.Height());
    if (strip == nullptr) return nullptr;
    const cRZRect whole{0, 0, base.Width(), base.Height()};
    uint32_t key = 0, flags = 0;
    base.GetBlitParams(key, flags);
    // The copy is made with the blit flags at zero. Afterwards the base gets its own flags back,
    // since it serves the next texture too, and the strip takes over the same key and flags.
    base.SetBlitParams(key, 0);
    strip->Blit(base, whole, whole);
    base.SetBlitParams(key, flags);
    strip->SetBlitParams(key, flags);
    // The texture's corner, or the whole texture centred when it is smaller.
    const int32_t w = texture.Width() < kCrop ? texture.Width() : kCrop;
    const int32_t h = texture.Height() < kCrop ? texture.Height() : kCrop;
    // For a 256-pixel texture w and h are both 36, so the offsets are 4 and the crop in frame 2
    // starts at 2 * 45 + 4 = 94.
    const int32_t dx = kRoofCropAt + (kCrop - w) / 2, dy = kRoofCropAt + (kCrop - h) / 2;
    for (int32_t f = 0; f < kRoofStripFrames; ++f) {
        const int32_t x = f * kRoofStripStep + dx;
        strip->Blit(texture, {0, 0, w, h}, {x, dy, x + w, dy + h}, &whole);
    }
    return strip;
}

void cWinRoofPanel::SetPage(int32_t page) {
    const int32_t count = GetTextureCount();
    const int32_t last = LastPage(count, mnPerPage);
    // OnCommand passes the page plus or minus one unchecked, so both ends are clamped here.
    mnPage = page < 0 ? 0 : page > last ? last : page;
    std::vector<cGZWin*> shown;
    for (int32_t i = 0; i < count; ++i) {
        cGZWinBtn* button = mTextures[static_cast<size_t>(i)].button;
        // With 8 per page, texture 11 gives 11 / 8 = 1 and belongs to the second page.
        if (i / mnPerPage == mnPage) {
            button->Show();
            shown.push_back(button);
        } else {
            button->Hide();
        }
    }
    if (!shown.empty()) {
        WinGridLayout grid;
        const int32_t w = shown[0]->Width(), h = shown[0]->Height();
        // The grid has two rows, so 16 per page makes 8 columns and 8 makes 4. The first shown
        // button sets the cell size for the whole page.
        const int32_t columns = mnPerPage / 2 < 1 ? 1 : mnPerPage / 2;
        grid.startX = mnGridX;
        grid.startY = mnGridY;
        grid.stepX = w;
        grid.stepY = h;
        grid.cellWidth = w;
        grid.cellHeight = h;
        grid.limitRight = mnGridX + columns * w;
        grid.limitBottom = mnGridY + 2 * h;
        grid.Arrange(shown.data(), static_cast<int32_t>(shown.size()));
    }
    // Comes last because the page buttons are shown or hidden after the new page number.
    Refresh();
}

void cWinRoofPanel::Refresh() {
    // The buttons are null before BuildChildren and after Shutdown.
    if (mButtons[0] == nullptr) return;
    const int32_t pressed = SlopeButtonFor(GetRoofSlope());
    for (int32_t i = 0; i < 3; ++i) mButtons[static_cast<size_t>(i)]->SetState(i == pressed ? 1 : 0);
    const std::string current = GetRoofTexture();
    for (Texture& t : mTextures) t.button->SetState(t.name == current ? 1 : 0);
    if (mnPage > 0) mButtons[kBack]->Show(); else mButtons[kBack]->Hide();
    // On page 0 with 16 per page, 16 textures hide the forward button and 17 show it.
    if ((mnPage + 1) * mnPerPage < GetTextureCount()) mButtons[kForward]->Show(); else mButtons[kForward]->Hide();
    Invalidate();
}

void cWinRoofPanel::ChangeRoof(int32_t slopeButton, const std::string* texture) {
    // The record is made before the roof changes and marked done after it, so this order has to
    // stay. The local reference keeps it alive until the end, whether or not it is pushed.
    auto* record = new cRoofUndoable;
    record->AddRef();
    mState.SetWallMode(8);
    // A texture takes precedence and the slope button is then ignored. Without one, slopeButton
    // has to be 0 to 2, as it indexes kSlopes.
    const bool changed = texture != nullptr ? SetRoofTexture(*texture)
                                            : SetRoofSlope(kSlopes[static_cast<size_t>(slopeButton)]);
    Refresh();
    // Choosing the setting already in force leaves no entry on the history.
    if (changed) {
        record->MarkDone();
        if (UndoManager* history = mState.GetUndoManager()) history->Push(record);
    }
    record->Release();
}

void cWinRoofPanel::ShowEntry(bool textures) {
    if (mpPopup == nullptr) return;
    const size_t at = textures ? 2 : 0;
    mpPopup->SetEntry(mEntries[at], mEntries[at + 1], textures ? kTexturesPicture : kSlopesPicture);
    // A popup that is already open is only refilled, not opened again.
    if (!mpPopup->IsShown()) mpPopup->ShowFor(GetParent() != nullptr ? GetParent() : this);
}

bool cWinRoofPanel::OnCommand(intptr_t code, intptr_t source) {
    for (int32_t i = 0; i < 5; ++i) {
        // The sender is recognised by its pointer value, carried as an integer in source.
        if (source != reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)])) continue;
        if (code == cGZWinBtn::kCodeFlash && i < 3) {
            // Told a frame after the rest: only while the pointer is still there.
            if (mButtons[static_cast<size_t>(i)]->IsPointerInside()) ShowEntry(false);
        } else if (code == cGZWinBtn::kCodeClick) {
            if (i < 3) {
                ChangeRoof(i, nullptr);
            } else {
                SetPage(mnPage + (i == kForward ? 1 : -1));
                if (GetParent() != nullptr) GetParent()->Invalidate();
            }
        }
        // Other codes from these buttons end here too and do not reach the base class.
        return true;
    }
    for (Texture& t : mTextures) {
        if (source != reinterpret_cast<intptr_t>(t.button)) continue;
        if (code == cGZWinBtn::kCodeFlash) {
            if (t.button->IsPointerInside()) ShowEntry(true);
        } else if (code == cGZWinBtn::kCodeClick) {
            const std::string name = t.name;
            ChangeRoof(0, &name);
            // A click refreshes a popup that is already open but does not open one; that takes a
            // rest of the pointer.
            if (mpPopup != nullptr && mpPopup->IsShown()) ShowEntry(true);
        }
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

}  // namespace windows
