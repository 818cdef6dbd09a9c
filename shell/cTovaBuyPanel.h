// Buy mode's catalogue on the game's view, along the foot of the screen,
// while no control panel hosts it: shown in buy mode on a lot, refreshed
// when the state's browsing (scheme, category, page) changes, and the buy
// tool handed to the tool set when the chosen entry changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class cGZWin;
class cIGZFont;
class cTool;

namespace windows {
class cWinCatalog;
}

namespace shell {

class CatalogWinHost;
class CPState;
class ProductPictures;

class cTovaBuyPanel {
public:
    static constexpr int32_t kHeight = 100;

    // `view` is the game's main view the catalogue lives on.
    cTovaBuyPanel(CPState& state, cGZWin& view, std::string dataRoot, cIGZFont* font);
    ~cTovaBuyPanel();
    cTovaBuyPanel(const cTovaBuyPanel&) = delete;
    cTovaBuyPanel& operator=(const cTovaBuyPanel&) = delete;

    // Once a frame, after the state's interval step; `onLot` while a lot
    // is loaded.
    void Step(bool onLot);

    // Null until buy mode first showed it.
    windows::cWinCatalog* GetCatalog() const { return mpCatalog; }
    // "CATEGORY PAGE" of the state's browsing.
    std::string Describe() const;

private:
    bool Open();
    void KeepOnTop();

    CPState& mState;
    cGZWin& mView;
    std::string mDataRoot;
    cIGZFont* mpFont;
    std::unique_ptr<ProductPictures> mpPictures;
    std::unique_ptr<CatalogWinHost> mpHost;
    windows::cWinCatalog* mpCatalog = nullptr;
    bool mbOpenFailed = false;
    bool mbShown = false;
    // What the catalogue last showed and which tool the tool set last got.
    int32_t mnShownScheme = -1, mnShownCategory = -1, mnShownPage = -1;
    cTool* mpAppliedTool = nullptr;
    int32_t mnAppliedArgument = -2;
};

}  // namespace shell
