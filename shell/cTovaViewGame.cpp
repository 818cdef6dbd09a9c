/*
 * Carries out what the main game view asks for by handing each request to the application,
 * simulator, neighborhood, panels or lot view. These are reached through mApp and mContext at the
 * time of the call, and the simulator and panels are tested first, so a request made without them
 * does nothing or reports failure. WriteJpeg does its own work, copying pixels into a 16-bit
 * buffer before saving. The tile info methods share one window, made on first need and kept in
 * mpTileInfo, which PointTileInfo expects to exist already.
 */
#include "shell/cTovaViewGame.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseStalkerView.h"
#include "houseview/HouseViewer.h"
#include "houseview/ImageFiles.h"
#include "houseview/cStalkerCam.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "neighborhood/PersonTable.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PngFile.h"
#include "platform/Presenter.h"
#include "shell/cDDDTovaView.h"
#include "shell/cControlPanelHost.h"
#include "shell/CPState.h"
#include "shell/cTovaApp.h"
#include "shell/LiveModeReport.h"
#include "shell/cTovaSubPanels.h"
#include "windows/cWinArch.h"
#include "shell/iLotView.h"
#include "simulation/TutorialEvents.h"
#include "simulation/cSimulator.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "windows/cWinTileInfo.h"
#include "world/LotWorld.h"
#include "windows/cWinViewControl.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinOptions.h"
#include "shell/cOptionsMgr.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "windows/cWinCPanel.h"

namespace shell {

void cTovaViewGame::RunSimulationFrame() {
    if (mContext.simulator != nullptr) mContext.simulator->RunFrame();
}

void cTovaViewGame::PollTutorial() {
    if (mContext.simulator == nullptr) return;
    if (tova::ObjectModule* module = mContext.simulator->GetObjectModule()) tova::PollTutorialWaitEvent(*module);
}

// The speed is set by pressing the view control's button, not by calling the simulator, so without
// a view control nothing changes.
void cTovaViewGame::SetViewSpeed(int32_t speed) {
    shell::cControlPanelHost* host = mApp.PanelHost();
    if (windows::cWinViewControl* control = host != nullptr ? host->ViewControl() : nullptr)
        control->PressSpeedButton(speed);
}

// True means that the button was clicked, not that live mode has been entered.
bool cTovaViewGame::ClickLiveModeButton() {
    shell::cControlPanelHost* host = mApp.PanelHost();
    windows::cWinViewControl* control = host != nullptr ? host->ViewControl() : nullptr;
    if (control == nullptr) return false;
    control->ClickButton(windows::cWinViewControl::kLive);
    return true;
}

bool cTovaViewGame::OpenScrapbook(cGZWin& owner) { return mApp.RunAlbum(owner); }

void cTovaViewGame::QuickTipsOff() {
    // The stored option and the buttons are changed by separate calls, and both are needed to keep
    // them in step.
    tova::GetOptions().SetQuickTips(false);
    windows::cWinOptions::ApplyQuickTipsToButtons(false);
}

cGZWin* cTovaViewGame::ControlPanel() const {
    shell::cControlPanelHost* host = mApp.PanelHost();
    return host != nullptr ? host->Panel() : nullptr;
}

cGZWin* cTovaViewGame::ViewControl() const {
    shell::cControlPanelHost* host = mApp.PanelHost();
    return host != nullptr ? host->ViewControl() : nullptr;
}

bool cTovaViewGame::FrameObject(int32_t object) {
    // Framing is for a family at home: without one the request fails.
    tova::ObjectModule* module = mContext.simulator != nullptr ? mContext.simulator->GetObjectModule() : nullptr;
    iLotView* view = GetLotView();
    if (module == nullptr || view == nullptr || mApp.LotAlbum() == nullptr) return false;
    // The range is checked before narrowing to 16 bits; otherwise 65537 would turn into 1 and find
    // a different object.
    tova::cXObject* found = object > 0 && object <= INT16_MAX ? module->GetObjectById(static_cast<int16_t>(object)) : nullptr;
    // A negative x is taken as having no place to scroll to, and the request fails as it does for
    // an unknown id.
    if (found == nullptr || found->GetPosition().x < 0) return false;
    view->ScrollTo(found->GetPosition(), found->GetTile().level, 0.0f, true);
    return true;
}

void cTovaViewGame::SaveOptions() { mApp.SaveNeighborhoodOptions(); }

void cTovaViewGame::SetViewVisibleHeight(int32_t height) {
    if (tova::HouseViewer* viewer = Viewer()) viewer->ResizeView(height);
}

// Lists the selected person's actions in display order: the current one if it is a player's order
// with a target, then the queue. The result is empty when no person is selected.
std::vector<iMainViewGame::QueuedIcon> cTovaViewGame::SelectedPersonQueue() const {
    std::vector<QueuedIcon> out;
    tova::ObjectModule* module = mContext.simulator != nullptr ? mContext.simulator->GetObjectModule() : nullptr;
    auto* person = module != nullptr ? dynamic_cast<tova::cXPerson*>(module->GetSelectedPerson()) : nullptr;
    if (person == nullptr) return out;
    std::vector<ActionIcon> pictures;
    // The person table knows people by the GUID of their definition. With -1 no pictures are
    // fetched, and the icons still get their titles.
    const int32_t index =
        mpPeople != nullptr && person->GetDefinition() != nullptr
            ? mpPeople->IndexOfGuid(static_cast<int32_t>(person->GetDefinition()->GetGUID()))
            : -1;
    // An index of 0 or more can only come from the lookup above, so mpPeople is not null here.
    if (index >= 0) mpPeople->GetActionIcons(index, pictures);
    // The player's order being carried out leads, so that an order taken
    // stays in sight until it is done; what the person chose for itself
    // shows no icon.
    std::vector<tova::QueuedAction*> actions;
    if (person->CurrentAction().HasTarget() && (person->CurrentAction().flags & tova::kActionPlayerOrder))
        actions.push_back(&person->CurrentAction());
    for (int32_t n = 0; n < person->QueuedCount(); ++n) actions.push_back(person->GetQueuedAction(n));
    for (tova::QueuedAction* action : actions) {
        // The queue may hand back null entries; they get no icon.
        if (action == nullptr) continue;
        QueuedIcon icon;
        // The serial is the number CancelQueuedAction takes back as its actionId, together with
        // the person's id.
        icon.actionId = static_cast<int32_t>(action->serial);
        icon.personId = person->GetId();
        icon.cancelled = (action->flags & tova::kActionCancelled) != 0;
        icon.title = shell::ShownActionName(action->GetName(*module));
        // Pictures are matched by the action's address, so both lists have to describe the queue
        // as it stands during this call. An action without a match keeps the icon's default
        // picture.
        for (const ActionIcon& picture : pictures)
            if (picture.action == action) icon.picture = picture.icon;
        out.push_back(std::move(icon));
    }
    return out;
}

bool cTovaViewGame::CancelQueuedAction(int32_t personId, int32_t actionId) {
    tova::ObjectModule* module = mContext.simulator != nullptr ? mContext.simulator->GetObjectModule() : nullptr;
    // The same range check as in FrameObject guards the narrowing. An id that belongs to an object
    // but not to a person fails the cast, and the method returns false.
    auto* person = module != nullptr && personId > 0 && personId <= INT16_MAX
                       ? dynamic_cast<tova::cXPerson*>(module->GetObjectById(static_cast<int16_t>(personId)))
                       : nullptr;
    return person != nullptr && person->CancelAction(static_cast<uint32_t>(actionId));
}

void cTovaViewGame::CancelTutorial() {
    if (mContext.neighborhood != nullptr) mContext.neighborhood->CancelTutorial();
}

// A negative direction goes back; zero and positive values go forward. Modes other than buy and
// build have no pages here and are ignored.
void cTovaViewGame::ClickPageButton(int32_t mode, int32_t direction) {
    cTovaSubPanels* panels = mApp.SubPanels();
    if (panels == nullptr) return;
    if (mode == CPState::kBuy) {
        if (windows::cWinCatalog* catalog = panels->GetCatalog()) {
            if (direction < 0) catalog->ClickPrevious();
            else catalog->ClickNext();
        }
    } else if (mode == CPState::kBuild) {
        if (windows::cWinArch* arch = panels->GetPanels().GetArch()) {
            if (direction < 0) arch->ClickPreviousPage();
            else arch->ClickNextPage();
        }
    }
}

void cTovaViewGame::Quit() { mApp.OnQuitRequest(); }

void cTovaViewGame::RunNeighborhoodScreen() { mApp.RunNeighborhoodScreen(); }

int32_t cTovaViewGame::ShowBox(const std::string& text, const std::string& caption, int32_t kind) {
    return mApp.ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
}

void cTovaViewGame::LogText(const std::string& text) { mApp.ShowMessageBox(text.c_str(), "Snapshot", 0, 0); }

cTovaViewGame::cTovaViewGame(cTovaApp& app, tova::GlobalContext& context) : mApp(app), mContext(context) {}

cTovaViewGame::~cTovaViewGame() = default;

bool cTovaViewGame::WriteJpeg(const std::string& path, bool wholeScreen, int32_t quality) {
    // The picture goes into a 16-bit buffer, which the image writer stamps.
    cGZBuffer buffer;
    // Refuses an empty or negative size before the buffer is touched. On success the buffer is
    // left locked, so that both branches can write pixels until the Unlock near the end.
    const auto make = [&buffer](int32_t width, int32_t height) {
        return width > 0 && height > 0 &&
               buffer.Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain) &&
               buffer.Lock(cGZBuffer::kLockPixelAccess);
    };
    if (!wholeScreen) {
        // The house picture: the lot view above the control panel.
        tova::HouseViewer* viewer = Viewer();
        if (viewer == nullptr) return false;
        const cRZRect& area = viewer->GetViewRect();
        // The view area is cut to the picture: from -10 to 650 in a viewer 640 wide, left becomes
        // 0 and right 640. An area wholly outside ends with no positive size, and make refuses it.
        const int32_t left = std::max(area.left, 0), top = std::max(area.top, 0);
        const int32_t right = std::min(area.right, viewer->Width()), bottom = std::min(area.bottom, viewer->Height());
        if (!make(right - left, bottom - top)) return false;
        const std::vector<uint16_t>& picture = viewer->Picture();
        // Source rows are Width() pixels apart, while the buffer's pitch counts bytes and is
        // halved for 16-bit pixels: a pitch of 1280 steps 640 pixels. The target row is y - top,
        // since the cut-out starts at its own row 0.
        for (int32_t y = top; y < bottom; ++y)
            std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(y) * viewer->Width() + left, right - left,
                        buffer.GetBits() + static_cast<std::ptrdiff_t>(y - top) * buffer.GetPitch() / 2);
    } else {
        cGZGraphicSystemW95* graphics = mApp.Graphics();
        if (graphics == nullptr || graphics->GetPresenter() == nullptr) return false;
        // Takes what the presenter shows, so this picture covers the whole screen and not only the
        // lot view.
        std::unique_ptr<platform::Surface> shown = graphics->GetPresenter()->Grab();
        if (!shown) return false;
        const platform::Image image = platform::ImageFromSurface(*shown);
        if (!make(image.width, image.height)) return false;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                const uint8_t* p = image.At(x, y);
                // Packs 8-bit channels into 5, 6 and 5 bits by dropping the low ones: 200, 100, 50
                // become 25, 25, 6, which gives 51200 + 800 + 6 = 52006.
                buffer.GetBits()[static_cast<std::ptrdiff_t>(y) * buffer.GetPitch() / 2 + x] =
                    static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            }
    }
    // Ends the lock that make took, before the writer gets the buffer.
    buffer.Unlock(cGZBuffer::kLockPixelAccess);
    return tova::SaveBufferAsImage(path, &buffer, nullptr, quality, true, 0);
}

bool cTovaViewGame::FileExists(const std::string& path) const { return platform::FileExists(path); }

iMainViewGame::LocalTime cTovaViewGame::Now() const {
    const std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage that later calls may overwrite, so the fields are
    // copied out at once below.
    const std::tm* t = std::localtime(&now);
    if (t == nullptr) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become the year 2000 and month 1.
    return {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec};
}

uint32_t cTovaViewGame::MultimediaTime() const { return platform::TimeMs(); }

}  // namespace shell

namespace shell {

// Returns the one tile window, making it hidden on the first call. Without a game view it returns
// null and stores nothing, so a later call can try again.
windows::cWinTileInfo* cTovaViewGame::MakeTileInfo() {
    if (mpTileInfo != nullptr) return mpTileInfo;
    cDDDTovaView* view = mApp.GameView();
    if (view == nullptr) return nullptr;
    mpTileInfo = new windows::cWinTileInfo();
    mpTileInfo->SetArea(10, 10, 20, 20);
    // The window joins the view before Init runs, and is then hidden; showing it is left to the
    // callers.
    view->AddChild(mpTileInfo);
    mpTileInfo->Init();
    mpTileInfo->Hide();
    return mpTileInfo;
}

// The caller must make sure that mpTileInfo exists, since it is used here without a test.
void cTovaViewGame::PointTileInfo(int32_t x, int32_t y) {
    tova::House* house = mContext.house;
    auto* lot = house && house->HasWorld() ? dynamic_cast<cLotWorld*>(&house->World()) : nullptr;
    // The world and rooms are handed over on every call, so the window follows a change of house.
    // A house without a lot world gives null.
    mpTileInfo->SetWorld(lot != nullptr ? &lot->World() : nullptr, tova::RoomManager::Current(), nullptr);
    iLotView* view = GetLotView();
    const std::optional<iLotView::Tile> tile = view != nullptr ? view->ScreenToTile(x, y) : std::nullopt;
    windows::TileInfoQuery query;
    if (tile) {
        // The view's tiles turn with it; the report names the lot's tile.
        query.viewTile = TileLocation::At(tile->x, tile->y, tile->level);
        const TileLocation at = lot != nullptr ? lot->World().ViewToWorld(query.viewTile) : query.viewTile;
        // Points at the middle of the tile, at 16 units a tile: tile 3, 5 gives 3 * 16 + 8 = 56
        // and 5 * 16 + 8 = 88.
        query.point = {at.x * 16 + 8, at.y * 16 + 8};
        query.level = tile->level;
    } else {
        query.point = {-1 << 12, -1 << 12};  // off the grid
    }
    mpTileInfo->ShowTile(query);
}

void cTovaViewGame::TileInfoAt(int32_t x, int32_t y, bool open) {
    // Only an open request makes or shows the window; without it, a window that is already visible
    // just follows the point.
    if (open && MakeTileInfo() != nullptr && !mpTileInfo->TestFlag(kGZWinVisible)) mpTileInfo->Show();
    // Catches both a window that could not be made and one that is hidden, which keeps
    // PointTileInfo from meeting a null pointer.
    if (mpTileInfo == nullptr || !mpTileInfo->TestFlag(kGZWinVisible)) return;
    PointTileInfo(x, y);
}

// Hiding does not create a window just to hide it. Showing leaves the content as it was, because
// the tile is set only through TileInfoAt.
void cTovaViewGame::ShowTileInfo(bool shown) {
    if (shown) {
        if (MakeTileInfo() != nullptr) mpTileInfo->Show();
    } else if (mpTileInfo != nullptr) {
        mpTileInfo->Hide();
    }
}

}  // namespace shell
