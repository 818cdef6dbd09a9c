// The game windows as the objects' trees see them: the window tree under
// the main window with its buttons by id (the tutorial lights them up), the
// button pressed last, the lot view and its turn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "simulation/GameServices.h"

class cGZWin;

namespace shell {

class cTovaGameInterface : public tova::iGameInterface {
public:
    struct Links {
        std::function<cGZWin*()> mainWindow;
        std::function<bool()> hasLotView;
        std::function<int32_t()> rotation;
        // The main view shows (or frames) an object the trees ask to see.
        std::function<void(const ShowObjectRequest&)> showObject;
        // The lot's change counter: every change the player made to it.
        std::function<int32_t()> changeCounter;
    };
    explicit cTovaGameInterface(Links links);
    ~cTovaGameInterface() override;

    tova::iUiWindow* MainWindow() override;
    tova::iUiWindow* LastPressedButton() override;
    bool HasLotView() const override { return mLinks.hasLotView && mLinks.hasLotView(); }
    int32_t ViewRotation() const override { return mLinks.rotation ? mLinks.rotation() : 0; }
    int32_t ChangeCounter() const override { return mLinks.changeCounter ? mLinks.changeCounter() : 0; }
    void ShowObject(const ShowObjectRequest& request) override {
        if (mLinks.showObject) mLinks.showObject(request);
    }

private:
    class WindowView;
    // A view of a window, kept for as long as the interface lives.
    tova::iUiWindow* ViewOf(cGZWin* window);

    Links mLinks;
    std::vector<std::unique_ptr<WindowView>> mViews;
};

}  // namespace shell
