// What a live-mode panel's element shows in the live popup: a short name,
// a title, a body text and up to two pictures (left and right). A client
// attached to a popup recomposes it on every change; a client with an
// owner button in follow mode keeps the button pressed while it is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/cRZRect.h"

class cGZBuffer;
class cGZWinBtn;

namespace windows {

class cWinLivePopup;

// Draws a numbered picture of its own (an object's catalogue picture) into
// a rectangle of a buffer.
class iPopupPictureSource {
public:
    virtual ~iPopupPictureSource() = default;
    virtual void DrawPopupPicture(int32_t pictureId, cGZBuffer& target, const cRZRect& area) = 0;
};

struct PopupPicture {
    enum Kind : int32_t { kNone = 0, kSource = 1, kBuffer = 2 };
    Kind kind = kNone;
    cGZBuffer* buffer = nullptr;
    iPopupPictureSource* source = nullptr;
    int32_t pictureId = 0;
    bool useSourceRect = false;
    cRZRect sourceRect{};
    int32_t frame = 0;
    bool holdsReference = false;
};

class cWinLivePopupClient {
public:
    static constexpr size_t kNameLength = 8;
    static constexpr int32_t kSlots = 2;

    cWinLivePopupClient() = default;
    ~cWinLivePopupClient();
    cWinLivePopupClient(const cWinLivePopupClient&) = delete;
    cWinLivePopupClient& operator=(const cWinLivePopupClient&) = delete;

    // Keeps at most kNameLength characters.
    void SetName(const std::string& name);
    const std::string& GetName() const { return mName; }
    void SetTitle(const std::string& title);
    void SetBody(const std::string& body);
    const std::string& GetTitle() const { return mTitle; }
    const std::string& GetBody() const { return mBody; }

    // Slot 0 is the left picture, slot 1 the right; other slots are ignored.
    // A buffer is held by a reference until the slot changes.
    void SetPicture(int32_t slot, cGZBuffer* buffer);
    void SetPicture(int32_t slot, cGZBuffer* buffer, const cRZRect& source);
    void SetPicture(int32_t slot, iPopupPictureSource* source, int32_t pictureId);
    void ClearPicture(int32_t slot);
    void SetFrame(int32_t slot, int32_t frame);
    const PopupPicture& GetPicture(int32_t slot) const;
    bool HasPicture(int32_t slot) const { return GetPicture(slot).kind != PopupPicture::kNone; }

    void SetOwnerButton(cGZWinBtn* button, bool follow);
    cGZWinBtn* GetOwnerButton() const { return mpOwnerButton; }
    // The popup showing the client, or null; the popup calls these.
    void Attach(cWinLivePopup* popup);
    void Detach();
    cWinLivePopup* GetPopup() const { return mpPopup; }

private:
    void ReleaseSlot(PopupPicture& slot);
    void Changed();

    std::string mName, mTitle, mBody;
    std::array<PopupPicture, kSlots> mSlots{};
    cGZWinBtn* mpOwnerButton = nullptr;
    bool mbFollow = false;
    cWinLivePopup* mpPopup = nullptr;
};

}  // namespace windows
