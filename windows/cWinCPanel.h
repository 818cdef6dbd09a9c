// The strip of game windows along the bottom of the main game view: the
// view control at its left and one sub-panel per mode beside it (the
// people panel in live mode, the catalogue in buy mode, the build panel,
// options and camera panels), an object popup that can take the mode's
// place and the developers' sweep meter. The panel is 150 pixels high;
// only its lower 100 rows are its own, so the lot shows and takes clicks
// above the sub-panel row (the people panel reaches up into it). It
// follows the panel state's change flags on each refresh.
#pragma once

#include <array>
#include <cstdint>

#include "windows/CPanelSubPanels.h"
#include "windows/cWinGame.h"

namespace windows {

class cWinViewControl;
class iPanelState;

class cWinCPanel : public cWinGame {
public:
    static constexpr int32_t kHeight = 150;
    static constexpr int32_t kStripRows = 50;
    static constexpr int32_t kSubPanelLeft = 220;
    static constexpr int32_t kSubPanelHeight = 100;
    static constexpr int32_t kBackdropId = 2036;
    static constexpr int32_t kPanelImageId = 4910;
    static constexpr int32_t kAsianImageId = 4918;
    static constexpr int32_t kBackdropX = 168;
    static constexpr int32_t kAsianStripLeft = 561;
    static constexpr int32_t kAsianShift = 341;

    // The sub-panel of a mode (build, buy, live, options, camera).
    static int32_t SubPanelForMode(int32_t mode);

    explicit cWinCPanel(iPanelState& state);
    ~cWinCPanel() override;

    cWinViewControl* GetViewControl() const { return mpViewControl; }
    // The view control joins the panel's parent at its bottom-left corner,
    // in front of the panel.
    void AttachViewControl();
    void Refresh();
    void SelectSubPanel(int32_t index);
    int32_t GetSubPanel() const { return mnSubPanel; }
    cGZWin* GetSubPanelWindow(int32_t index) const;
    void ShowPopup(bool shown);
    bool IsPopupShown() const { return mbPopupShown; }
    void ShowSweepMeter(bool shown);
    bool IsSweepMeterShown() const { return mbSweepMeterShown; }

    uint32_t Show() override;
    uint32_t Hide() override;
    bool ContainsLocalPoint(int32_t x, int32_t y) override;
    void AddDirtyRect(const cRZRect& rect, bool force) override;
    bool Draw(bool force) override;
    bool Shutdown() override;

protected:
    bool BuildChildren() override;

private:
    bool MakeAsianImages(cGZBuffer& panelImage);
    bool MakeSubPanel(int32_t slot, cGZBuffer* background);
    void ShowSubPanel(cGZWin* window, bool shown);
    int32_t ModeSubPanel() const;
    bool PeopleShown() const;

    iPanelState& mState;
    cWinViewControl* mpViewControl = nullptr;
    std::array<cGZWin*, kSlotCount> mSlots{};
    int32_t mnSubPanel = kSlotPeople;
    bool mbPopupShown = false;
    bool mbSweepMeterShown = false;
    cGZBuffer* mpBackdrop = nullptr;
    cGZBuffer* mpAsianPanel = nullptr;
    cGZBuffer* mpAsianStrip = nullptr;
};

}  // namespace windows
