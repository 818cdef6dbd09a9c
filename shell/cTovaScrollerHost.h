// The edge scroller's host in the running game: the lot view's house viewer
// it moves and asks for tiles, the main view's panel test, the window
// manager's cursors and capture, the host window's pointer and left button,
// and the control panel's state for selecting a person with a right click.
// Without a lot view every request does nothing and answers "none".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "shell/EdgeDetectScroller.h"

namespace tova {
class HouseViewer;
}

namespace shell {

class CPState;
class cDDDTovaView;

class cTovaScrollerHost : public iScrollerHost {
public:
    // `dropPersonSelection`: the people panel drops its highlighted person.
    cTovaScrollerHost(cDDDTovaView& view, CPState& state, std::function<void()> dropPersonSelection)
        : mView(view), mState(state), mDropPersonSelection(std::move(dropPersonSelection)) {}

    void SetScrollMode(bool on) override;
    void ScrollBy(int32_t dx, int32_t dy) override;
    // One tile's width at the current zoom.
    int32_t ScrollUnit() const override;
    // Tiles are the world's (not the turned view's), so the lot's edges
    // are 0 and size - 1 whatever the rotation.
    std::optional<Tile> TileAt(int32_t x, int32_t y) const override;
    int32_t LotSize() const override;
    int32_t OriginOffset() const override { return 0; }
    void CenterOnTile(const Tile& tile) override;
    bool OverPanel(int32_t x, int32_t y) const override;
    void ShowAnchor(bool shown, int32_t x, int32_t y) override;
    void SetCursor(int32_t kind) override;
    bool LeftButtonHeld() const override;
    bool CursorInDevice() const override;
    void DropPersonSelection() override;
    void ForgetObjectUnderCursor() override;
    bool SelectPersonAt(int32_t x, int32_t y) override;
    void CaptureMouse(bool on) override;

private:
    tova::HouseViewer* Viewer() const;

    cDDDTovaView& mView;
    CPState& mState;
    std::function<void()> mDropPersonSelection;
    // The override cursor this host set (0 none), so another window's
    // override is never cleared by it.
    int32_t mnCursor = 0;
};

}  // namespace shell
