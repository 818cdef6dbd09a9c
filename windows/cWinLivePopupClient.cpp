/*
 * Holds the texts and pictures for the live popup and passes changes on to it. Each setter for a
 * title, body, picture or frame ends in Changed, which runs the popup's Layout while one is
 * attached. Attach and Detach set only this side of the link; the popup keeps its own pointer in
 * step.
 */
#include "windows/cWinLivePopupClient.h"

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinLivePopup.h"

namespace windows {

namespace {
const PopupPicture kNoLivePicture{};
}  // namespace

cWinLivePopupClient::~cWinLivePopupClient() {
    // The popup must drop its pointer before the pictures it draws from are released.
    if (mpPopup != nullptr) mpPopup->ForgetClient(this);
    for (PopupPicture& slot : mSlots) ReleaseSlot(slot);
}

void cWinLivePopupClient::SetName(const std::string& name) { mName = name.substr(0, kNameLength); }

void cWinLivePopupClient::SetTitle(const std::string& title) {
    mTitle = title;
    Changed();
}

void cWinLivePopupClient::SetBody(const std::string& body) {
    mBody = body;
    Changed();
}

// Resetting the whole slot also clears the source rectangle and frame, so nothing carries over to
// the next picture.
void cWinLivePopupClient::ReleaseSlot(PopupPicture& slot) {
    if (slot.holdsReference && slot.buffer != nullptr) slot.buffer->Release();
    slot = PopupPicture{};
}

void cWinLivePopupClient::SetPicture(int32_t slot, cGZBuffer* buffer) {
    if (slot < 0 || slot >= kSlots) return;
    PopupPicture& s = mSlots[static_cast<size_t>(slot)];
    // Taken before the old reference is dropped, so setting the same buffer again cannot free it
    // in between.
    if (buffer != nullptr) buffer->AddRef();
    ReleaseSlot(s);
    if (buffer != nullptr) {
        s.kind = PopupPicture::kBuffer;
        s.buffer = buffer;
        s.holdsReference = true;
    }
    Changed();
}

void cWinLivePopupClient::SetPicture(int32_t slot, cGZBuffer* buffer, const cRZRect& source) {
    // Fills the slot with the whole buffer first, as that call resets the rectangle; an attached
    // popup is therefore laid out twice.
    SetPicture(slot, buffer);
    if (slot < 0 || slot >= kSlots || buffer == nullptr) return;
    mSlots[static_cast<size_t>(slot)].useSourceRect = true;
    mSlots[static_cast<size_t>(slot)].sourceRect = source;
    Changed();
}

void cWinLivePopupClient::SetPicture(int32_t slot, iPopupPictureSource* source, int32_t pictureId) {
    if (slot < 0 || slot >= kSlots) return;
    PopupPicture& s = mSlots[static_cast<size_t>(slot)];
    ReleaseSlot(s);
    if (source != nullptr) {
        s.kind = PopupPicture::kSource;
        // No reference is held on a source, so it must outlive its stay in the slot.
        s.source = source;
        s.pictureId = pictureId;
    }
    Changed();
}

void cWinLivePopupClient::ClearPicture(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    ReleaseSlot(mSlots[static_cast<size_t>(slot)]);
    Changed();
}

void cWinLivePopupClient::SetFrame(int32_t slot, int32_t frame) {
    if (slot < 0 || slot >= kSlots) return;
    mSlots[static_cast<size_t>(slot)].frame = frame;
    Changed();
}

const PopupPicture& cWinLivePopupClient::GetPicture(int32_t slot) const {
    // A slot out of range yields the shared empty picture, so HasPicture is false for it.
    return slot >= 0 && slot < kSlots ? mSlots[static_cast<size_t>(slot)] : kNoLivePicture;
}

void cWinLivePopupClient::SetOwnerButton(cGZWinBtn* button, bool follow) {
    mpOwnerButton = button;
    mbFollow = follow;
}

void cWinLivePopupClient::Attach(cWinLivePopup* popup) {
    mpPopup = popup;
    // The button changes only here, so SetOwnerButton on an attached client shows no effect until
    // the next Attach or Detach.
    if (mpOwnerButton != nullptr && mbFollow) mpOwnerButton->SetState(popup != nullptr ? 1 : 0);
}

void cWinLivePopupClient::Detach() { Attach(nullptr); }

void cWinLivePopupClient::Changed() {
    if (mpPopup != nullptr) mpPopup->Layout();
}

}  // namespace windows
