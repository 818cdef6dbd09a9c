// The camera-mode panel: three snapshot-size buttons, a custom-size button
// whose caption is the custom frame, a button that opens the scrapbook
// viewer and three image-quality buttons. Resting on a button describes
// the size or the quality in the panel's popup. The control panel builds
// it with its state and background picture and calls Refresh with the
// state's change flags.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "windows/cWinGame.h"

class cIGZFont;

namespace windows {

class cCustButton;
class cWinPicturePopup;
class iCameraState;

class cWinCamPanel : public cWinGame {
public:
    static constexpr int32_t kTextSet = 140;
    static constexpr int32_t kButtons = 8;
    static constexpr int32_t kFirstPicture = 1101;
    static constexpr int32_t kSizePicture = 1109;
    static constexpr int32_t kQualityPicture = 1110;
    // How long the mouse rests on a button before it is described.
    static constexpr int32_t kRestMs = 500;
    static constexpr std::array<int32_t, 2> kDecorations{4914, 4915};
    // The change flags Refresh answers: the snapshot settings.
    static constexpr uint32_t kRefreshFlags = 0x20 | 0x200000;
    enum Button : int32_t { kCustom = 3, kScrapbook = 4, kFirstQuality = 5 };

    cWinCamPanel(iCameraState& state, cGZBuffer* background);
    ~cWinCamPanel() override;

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Shutdown() override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    // The pointer often leaves from a button or bar inside, not from the
    // panel itself: the popup goes with it all the same.
    bool OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) override;

    void Refresh(uint32_t flags);
    // The control panel shows the scrapbook button pressed while the viewer is open.
    void SetScrapbookPressed(bool pressed);
    cGZWinBtn* GetButton(int32_t index) const { return mButtons[static_cast<size_t>(index)]; }
    cWinPicturePopup* GetPopup() const { return mpPopup; }
    // The button the popup describes, or -1.
    int32_t GetDescribed() const { return mnDescribed; }
    static bool IsViewerOpen() { return sViewerOpen; }

protected:
    bool BuildChildren() override;
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    void Describe(int32_t index);
    void ReleaseOthers(int32_t first, int32_t last, int32_t keep);
    void OpenScrapbook();

    static bool sViewerOpen;

    iCameraState& mState;
    cIGZFont* mpFont = nullptr;
    std::array<cGZWinBtn*, kButtons> mButtons{};
    cCustButton* mpCustom = nullptr;
    std::array<std::string, 4> mTexts;  // size title and text, quality title and text
    std::array<cGZBuffer*, 2> mDecorations{};
    cWinPicturePopup* mpPopup = nullptr;
    int32_t mnDescribed = -1;
    bool mbQuickTips = false;
};

}  // namespace windows
