// The options panel: buttons to the neighbourhood, to save and to quit,
// three page tabs, and the pages of graphics, sound and play options.
// Every option control reads and writes the options record; resting on a
// described control shows its description in the panel's popup. Its 42
// control slots are numbered as the game's interface texts number them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "windows/cWinGame.h"
#include "windows/iOptionsState.h"

class cIGZFont;

namespace windows {

class cWinPicturePopup;

class cWinOptions : public cWinGame {
public:
    static constexpr int32_t kTextSet = 145;
    static constexpr int32_t kSlots = 42;
    static constexpr int32_t kPages = 3;
    // The play page's "restore tutorial" button.
    static constexpr int32_t kTutorialSlot = 33;
    static constexpr intptr_t kMsgShowPage = 27;
    // How long the mouse rests on a described button before it is described.
    static constexpr int32_t kRestMs = 500;
    static constexpr std::array<int32_t, 6> kTopPictures{4951, 4950, 4952, 4957, 4958, 4959};
    static constexpr int32_t kCheckOn = 4954, kCheckOff = 4953;
    static constexpr int32_t kKnobLoud = 4955, kKnobSilent = 4956;
    static constexpr int32_t kRadioStrip = 4960;
    static constexpr std::array<int32_t, 2> kDecorations{4916, 4917};

    enum class SlotKind : int32_t { kNone, kCommand, kTab, kDescribed, kCheck, kRadio, kSlider };
    struct Slot {
        SlotKind kind = SlotKind::kNone;
        int32_t page = 0;  // 0 the panel itself, 1-3 a page
        int32_t id = 0;    // a described button's id
        OptionSetting setting = OptionSetting::kNone;
    };
    // The slot table: what each of the 42 slots is and what it changes.
    static const std::array<Slot, kSlots>& SlotTable();

    cWinOptions(iOptionsState& state, cGZBuffer* background);
    ~cWinOptions() override;

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool Shutdown() override;
    bool DoMessage(const cGZMessage& message) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    // The pointer often leaves from a button or bar inside, not from the
    // panel itself: the popup goes with it all the same.
    bool OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) override;
    bool Draw(bool force) override;
    uint32_t Show() override;

    void ShowPage(int32_t page);
    int32_t GetPage() const { return mnPage; }
    // Sets every check box, radio and slider from the options record (flag 0x40).
    void Refresh(uint32_t flags);
    // The hint mode of every quick-tip button (this panel's, the camera
    // panel's, the people panel's).
    static void ApplyQuickTipsToButtons(bool quickTips);

    cGZWin* GetSlot(int32_t index) const { return mSlots[static_cast<size_t>(index)]; }
    cGZWin* GetPageWindow(int32_t page) const { return page >= 1 && page <= kPages ? mPageWins[static_cast<size_t>(page - 1)] : nullptr; }
    cWinPicturePopup* GetPopup() const { return mpPopup; }
    int32_t GetDescribed() const { return mnDescribed; }
    const std::string& GetLabel(int32_t slot) const { return mDescriptions[static_cast<size_t>(slot)].label; }

protected:
    bool BuildChildren() override;
    void DrawDecorations(cGZBuffer& buffer) override;

private:
    struct Description {
        std::string label, text;
        int32_t picture = -1;
        bool present = false;
    };
    int32_t SlotOf(intptr_t source) const;
    void Describe(int32_t slot);
    void RunEffect(int32_t slot);
    void SetKnob(int32_t slot, int32_t value);

    iOptionsState& mState;
    cIGZFont* mpFont = nullptr;
    std::array<cGZWin*, kSlots> mSlots{};
    std::array<Description, kSlots> mDescriptions{};
    std::array<cGZWin*, kPages> mPageWins{};
    std::array<cGZBuffer*, 2> mDecorations{};
    cGZBuffer* mpKnobLoud = nullptr;
    cGZBuffer* mpKnobSilent = nullptr;
    cWinPicturePopup* mpPopup = nullptr;
    int32_t mnPage = 0;
    int32_t mnDescribed = -1;
};

}  // namespace windows
