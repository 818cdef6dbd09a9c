// The live-mode panels' description popup: the client's title and body
// between its left and right pictures, at least 127 pixels high (50 more
// in the Asian languages), placed above the owning window with the right
// edges aligned. It rises over 250 ms with a whoosh and sinks the same way;
// shown again while it sinks, it turns back from where it is, silently.
#pragma once

#include <cstdint>

#include "windows/cWinSlidePopup.h"

class cIGZFont;

namespace windows {

class cWinLivePopupClient;

class cWinLivePopup : public cWinSlidePopup {
public:
    static constexpr int32_t kWidth = 559;
    static constexpr int32_t kHeight = 127;
    static constexpr int32_t kShortText = 103;
    static constexpr int32_t kPictureWidth = 168;
    static constexpr cRZRect kLeftArea{0, 0, 168, 127};
    static constexpr cRZRect kRightArea{372, 0, 540, 127};

    explicit cWinLivePopup(Clock clock = {});
    ~cWinLivePopup() override;

    bool Init() override;
    void SetFonts(cIGZFont* title, cIGZFont* body);
    void SetLanguage(int32_t language) { mnLanguage = language; }
    static bool IsAsianLanguage(int32_t language);

    void ShowClient(cWinLivePopupClient* client, cGZWin* owner);
    void HidePopup();
    // Composes the client's picture, sizes and places the window.
    void Layout();
    // A client going away.
    void ForgetClient(cWinLivePopupClient* client);

    bool IsShown() const { return mbShown; }
    bool IsHiding() const { return mbHiding; }
    cWinLivePopupClient* GetClient() const { return mpClient; }
    // The text column of the last layout (window coordinates).
    int32_t GetTextLeft() const { return mnTextLeft; }
    int32_t GetTextRight() const { return mnTextRight; }

protected:
    void Compose(cGZBuffer& picture) override;
    void OnSlideEnded(float value) override;

private:
    void Place();
    cRZRect PictureArea(int32_t slot, int32_t height) const;

    cIGZFont* mpTitleFont = nullptr;
    cIGZFont* mpBodyFont = nullptr;
    cWinLivePopupClient* mpClient = nullptr;
    cGZWin* mpOwnerWin = nullptr;
    int32_t mnLanguage = 1;
    int32_t mnTextLeft = 5, mnTextRight = 535;
    bool mbShown = false;
    bool mbHiding = false;
};

}  // namespace windows
