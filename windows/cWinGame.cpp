/*
 * Gives game windows a shared life cycle: one-time building of children, picture ownership,
 * background drawing and dialog keys. Derived windows hook in through BuildChildren, which runs
 * after the base Init, and DrawDecorations, which runs while the draw buffer is locked. Pictures
 * from LoadPicture belong to the window, so derived classes must neither release them nor use them
 * after Shutdown.
 */
#include "windows/cWinGame.h"

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace windows {

cWinGame::~cWinGame() { ReleasePictures(); }

bool cWinGame::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWin::Init();
    SetFlag(kGZWinReorderable, false);
    if (!cGZWin::Init()) return false;
    return BuildChildren();
}

bool cWinGame::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        SetFlag(kGZWinVisible, false);
        ReleasePictures();
        mpClosingButton = nullptr;
    }
    return cGZWin::Shutdown();
}

void cWinGame::ReleasePictures() {
    // One release per loaded picture matches the reference LoadPicture kept. mpFrame only points
    // into this list, so it is cleared without a release of its own.
    for (cGZBuffer* picture : mPictures) picture->Release();
    mPictures.clear();
    mpFrame = nullptr;
    if (mpBackground != nullptr) mpBackground->Release();
    mpBackground = nullptr;
}

cGZBuffer* cWinGame::LoadPicture(int32_t id, bool strip) {
    cGZBuffer* picture = nullptr;
    if (!LoadImageByResID(id, picture, 0) || picture == nullptr) return nullptr;
    if (strip) picture->SetColorKey(picture->MakeColor(255, 0, 255));
    mPictures.push_back(picture);
    return picture;
}

void cWinGame::SetBackground(cGZBuffer* picture) {
    // The new reference is taken before the old one is dropped, so setting the same picture again
    // cannot free it in between.
    if (picture != nullptr) picture->AddRef();
    if (mpBackground != nullptr) mpBackground->Release();
    mpBackground = picture;
    Invalidate();
}

bool cWinGame::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    if (mpBackground != nullptr) {
        const cRZRect source{0, 0, mpBackground->Width(), mpBackground->Height()};
        // The background is drawn at its own size from the top left corner, not stretched to the
        // window.
        buffer->Blit(*mpBackground, source, {area.left, area.top, area.left + source.right, area.top + source.bottom},
                     &area);
    } else {
        // The frame is loaded at the first draw that needs it; a failed load leaves the pointer
        // null and is tried again at the next draw.
        if (mpFrame == nullptr) mpFrame = LoadPicture(kFramePictureId, true);
        if (mpFrame != nullptr) {
            const cRZRect first{0, 0, mpFrame->Width() / 3, mpFrame->Height() / 3};
            buffer->FrameBlit(*mpFrame, first, area, true);
        }
    }
    DrawDecorations(*buffer);
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

bool cWinGame::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if ((key == kKeyEnter || key == kKeyEscape) && mpClosingButton != nullptr) {
        // The key is sent through the virtual OnCommand as if the button had been clicked, so a
        // derived dialog handles both in one place.
        OnCommand(kCodeClick, reinterpret_cast<intptr_t>(mpClosingButton));
        return true;
    }
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cWinGame::Close() {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mgr != nullptr && mgr->PostWinMessage(16, this, 0);
}

}  // namespace windows
