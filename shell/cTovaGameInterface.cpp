/*
 * Shows the game's window tree to the objects' trees as views made on demand: MainWindow and
 * LastPressedButton go through ViewOf, and a view's Child comes back to it for the next level
 * down. A view keeps a bare window pointer, so its tree queries ask Alive first, and a window that
 * is gone reads as childless and unpressed.
 */
#include "shell/cTovaGameInterface.h"

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"

namespace shell {

// One window of the tree: its children, its id when it is a button, and
// whether a button is pressed.
class cTovaGameInterface::WindowView : public tova::iUiWindow {
public:
    WindowView(cTovaGameInterface& owner, cGZWin* window) : mOwner(owner), mpWindow(window) {}

    int32_t ChildCount() const override {
        return Alive() ? static_cast<int32_t>(mpWindow->GetChildren().size()) : 0;
    }
    tova::iUiWindow* Child(int32_t n) const override {
        // With three children, 0 to 2 give a view while -1 and 3 give null.
        if (!Alive() || n < 0 || n >= ChildCount()) return nullptr;
        return mOwner.ViewOf(mpWindow->GetChildren()[static_cast<size_t>(n)]);
    }
    bool IsButton() const override { return Alive() && dynamic_cast<cGZWinBtn*>(mpWindow) != nullptr; }
    int32_t ButtonId() const override { return Alive() ? static_cast<int32_t>(mpWindow->GetId()) : 0; }
    bool StateFlag() const override {
        auto* button = Alive() ? dynamic_cast<cGZWinBtn*>(mpWindow) : nullptr;
        return button != nullptr && button->GetState() != 0;
    }

    cGZWin* Window() const { return mpWindow; }

private:
    bool Alive() const {
        cGZWinMgrW95* mgr = GZWinMgr();
        // IsWin comes before any use of the pointer, which may outlast its window.
        return mpWindow != nullptr && (mgr == nullptr || mgr->IsWin(mpWindow));
    }

    cTovaGameInterface& mOwner;
    cGZWin* mpWindow;
};

cTovaGameInterface::cTovaGameInterface(Links links) : mLinks(std::move(links)) {}

cTovaGameInterface::~cTovaGameInterface() = default;

tova::iUiWindow* cTovaGameInterface::ViewOf(cGZWin* window) {
    if (window == nullptr) return nullptr;
    for (const auto& view : mViews)
        if (view->Window() == window) return view.get();
    // Held by unique_ptr, a view stays put when the vector grows, so pointers handed out earlier
    // remain good.
    mViews.push_back(std::make_unique<WindowView>(*this, window));
    return mViews.back().get();
}

tova::iUiWindow* cTovaGameInterface::MainWindow() { return ViewOf(mLinks.mainWindow ? mLinks.mainWindow() : nullptr); }

tova::iUiWindow* cTovaGameInterface::LastPressedButton() { return ViewOf(cGZWinBtn::GetLastClickedButton()); }

}  // namespace shell
