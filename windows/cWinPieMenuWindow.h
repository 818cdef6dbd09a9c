// One of the people panel's two interaction pie menus as the object picker
// drives it: the stock pie menu with the picker's window operations (items
// by text, the highlight, the pointer's octant for the head that follows
// it, a modal run the panel may end with -1, -2 or -3). A picture handed
// over as a PeoplePicture is shown at the centre.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/cGZPieMenu.h"
#include "world/tools/PickerWindows.h"

namespace windows {

// A picture of the game windows for the picker's pie menus.
class PeoplePicture : public tova::iPicture {
public:
    // Holds a reference to the buffer (none allowed).
    explicit PeoplePicture(cGZBuffer* buffer);
    ~PeoplePicture() override;
    PeoplePicture(const PeoplePicture&) = delete;
    PeoplePicture& operator=(const PeoplePicture&) = delete;
    cGZBuffer* Buffer() const { return mpBuffer; }

private:
    cGZBuffer* mpBuffer;
};

class cWinPieMenuWindow : public cGZPieMenu, public tova::iPieMenuWindow {
public:
    cWinPieMenuWindow();
    ~cWinPieMenuWindow() override;

    using cGZPieMenu::AddItem;
    using cGZPieMenu::SetCentrePicture;
    using cGZPieMenu::SetTitle;

    // Both sides.
    void ClearItems() override { cGZPieMenu::ClearItems(); }
    void SetItemVisible(int32_t index, bool visible) override { cGZPieMenu::SetItemVisible(index, visible); }
    int32_t GetHighlight() const override { return cGZPieMenu::GetHighlight(); }
    int32_t GetLeft() const override { return cGZPieMenu::GetLeft(); }
    int32_t GetTop() const override { return cGZPieMenu::GetTop(); }
    int32_t GetHighlightCentreX() const override { return cGZPieMenu::GetHighlightCentreX(); }
    int32_t GetHighlightCentreY() const override { return cGZPieMenu::GetHighlightCentreY(); }
    int32_t GetDeadRadius() const override { return cGZPieMenu::GetDeadRadius(); }
    float GetPointerAngle() const override { return cGZPieMenu::GetPointerAngle(); }
    float GetPointerDistance() const override { return cGZPieMenu::GetPointerDistance(); }
    void LayoutAndPlace() override { cGZPieMenu::LayoutAndPlace(); }
    void Invalidate() override { cGZPieMenu::Invalidate(); }
    void Open(int32_t x, int32_t y, bool releaseMode, bool closeWhenChosen) override {
        cGZPieMenu::Open(x, y, releaseMode, closeWhenChosen);
    }
    int32_t RunModal() override { return cGZPieMenu::RunModal(); }
    void Close() override { cGZPieMenu::Close(); }
    void RemoveItemButtons() override { cGZPieMenu::RemoveItemButtons(); }
    void EndWithHighlight() override { cGZPieMenu::EndWithHighlight(); }

    // The picker's side.
    void AddItem(const std::string& text) override { cGZPieMenu::AddItem(text, nullptr); }
    void SetCentrePicture(std::unique_ptr<tova::iPicture> owned) override;
    void SetCentreImage(tova::iPicture* borrowed) override;
    void SetTitle(const std::string& title) override { cGZPieMenu::SetTitle(cRZString(title.c_str())); }
    void SetAlwaysRedraw(bool on) override { cGZWin::SetAlwaysRedraw(on); }
    int32_t GetScreenLeft() const override { return GetScreenArea().left; }
    int32_t GetScreenTop() const override { return GetScreenArea().top; }
    int32_t GetTrackerWidth() const override { return GetCentreOffsetX(); }
    int32_t GetTrackerHeight() const override { return GetCentreOffsetY(); }
    // 0 up, then clockwise, from the pointer's angle.
    int32_t GetPointerOctant() const override;
    // The pointer's distance from the centre in steps of 10 pixels, 0..9.
    int32_t GetPointerDistanceCode() const override;

private:
    std::unique_ptr<tova::iPicture> mpOwnedPicture;
};

}  // namespace windows
