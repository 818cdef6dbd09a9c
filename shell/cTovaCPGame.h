// What the control-panel state asks of the running game that the game's
// other services do not answer themselves: for now the buy and build
// catalogue, built on first use from the object catalogue, the floor and
// wallpaper catalogues and the build file of the data root, and the
// purchase of a chosen entry through the move tool.
#pragma once

#include <functional>

#include <memory>
#include <string>

#include "shell/iCPGame.h"

class PersonTable;

namespace tova {
class cSimulator;
class ObjectModule;
class ObjectFolder;
class FloorCatalog;
class WallpaperCatalog;
class iLotWorld;
}  // namespace tova

class StdResFile;

namespace shell {

class Catalog;
class ProductPictures;

class cTovaCPGame : public iCPGame {
public:
    // dataRoot: "" for the working folder, else ending in '/'. rebuild:
    // the "rebuild_catalog" start switch.
    cTovaCPGame(tova::ObjectFolder* objects, std::string dataRoot, bool rebuild);
    ~cTovaCPGame() override;

    // The person table and the lot's object module the selected person is
    // read and set through (by person-table index).
    void SetPeople(PersonTable* table, std::function<tova::ObjectModule*()> module);
    int32_t GetLotSelectedPerson() const override;
    void SetLotSelectedPerson(int32_t index) override;
    bool HasLiveObject(int32_t index) const override;
    // The lot view scrolls to the person's body on the lot (none: nothing).
    void ScrollToPerson(int32_t index) override;
    void SetCurrentAnimPerson(int32_t index) override;
    int32_t SelectablePersonIndex(int32_t objectId) const override;
    // The friend count beside the panel's people button: the same count as
    // the people panel's friend meter.
    int32_t FriendCount() const override;
    // The game's current language: money, the clock and the Asian-language
    // placements follow it.
    int32_t LanguageId() const override;

    // The lot's simulator hears the mode: outside live mode its clock and
    // its people stand still.
    void SetSimulator(tova::cSimulator* simulator) { mpSimulator = simulator; }
    void SetSimulatorMode(int32_t value) override;

    Catalog* MakeCatalog() override;
    // What draws the catalogue's objects off-screen, made on first use.
    ProductPictures& Pictures();
    // The move tool takes the definition of the GUID for buying; the
    // answer is the definition's catalogue index, the tool's argument.
    int32_t PlaceProduct(cTool* moveTool, uint32_t guid) override;
    // The application's phase: while it quits, or while its neighbourhood
    // screen is open after start-up, the state hands nothing on (the
    // neighbourhood's music is not stopped for a lot's mode).
    void SetHoldQuery(std::function<bool()> holds) { mHolds = std::move(holds); }
    bool HoldsChanges() const override { return mHolds && mHolds(); }
    // The main view hears when the panel hides or shows.
    void SetPanelHiddenHook(std::function<void(bool hidden)> hook) { mPanelHidden = std::move(hook); }
    void PanelHiddenChanged(bool hidden) override {
        if (mPanelHidden) mPanelHidden(hidden);
    }
    // The main view shows the paused banner.
    void SetBannerHook(std::function<void(bool shown, bool withTimer)> hook) { mBanner = std::move(hook); }
    void ShowPausedBanner(bool shown, bool withTimer) override {
        if (mBanner) mBanner(shown, withTimer);
    }

    // The main view's cursor (options and camera mode put the default back).
    void SetViewCursorHook(std::function<void(int32_t kind)> hook) { mViewCursor = std::move(hook); }
    void SetViewCursor(int32_t kind) override {
        if (mViewCursor) mViewCursor(kind);
    }

    // The lot's world answers whether it has an upper storey; on a lot the
    // upper level may be built on.
    void SetLotWorldQuery(std::function<tova::iLotWorld*()> world) { mLotWorld = std::move(world); }
    bool HasSecondFloor() const override;
    bool UpperLevelAllowed() const override;
    // The console's "auto_level".
    bool AutoLevel() const override;

private:
    std::function<tova::iLotWorld*()> mLotWorld;
    tova::ObjectFolder* mpObjects;
    std::string mDataRoot;
    bool mRebuild;
    std::unique_ptr<tova::FloorCatalog> mpFloors;
    std::unique_ptr<tova::WallpaperCatalog> mpWallpapers;
    std::unique_ptr<StdResFile> mpBuildFile;
    std::unique_ptr<Catalog> mpCatalog;
    // What draws objects' pictures: the catalogue's under "rebuild_catalog",
    // the action icons' targets.
    std::unique_ptr<ProductPictures> mpPictures;
    tova::cSimulator* mpSimulator = nullptr;
    PersonTable* mpPeople = nullptr;
    std::function<tova::ObjectModule*()> mModule;
    int32_t mnSelected = -1;
    std::function<bool()> mHolds;
    std::function<void(bool)> mPanelHidden;
    std::function<void(bool, bool)> mBanner;
    std::function<void(int32_t)> mViewCursor;
};

}  // namespace shell
