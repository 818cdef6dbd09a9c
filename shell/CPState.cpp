/*
 * Setters here record a value and usually OR its bit into mChangeFlags. RunTimers then hands the
 * flagged values to the view, sound, simulator and tools through Apply, lets the panel refresh,
 * and starts a new flag word. ReadBack runs the other way and takes flagged values from the
 * engines, except a zoom, rotation or level marked in mViewPending, which the view has not been
 * given yet. The chosen tool lives in mpTool and becomes the lot's current tool in Apply, unless
 * an override tool is active. Mode changes go through SetMode, which picks the tool for the new
 * mode and raises nearly every flag.
 */
#include "shell/CPState.h"

#include "windows/PopupTexts.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/MemoryReports.h"
#include "shell/iCPGame.h"
#include "shell/iControlPanel.h"
#include "shell/iLotView.h"
#include "shell/iShellSound.h"
#include "simulation/XViewer.h"
#include "simulation/cSimulator.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cToolSet.h"

namespace shell {

namespace {
// Shared stand-by game for a state without a linked one, so the code can call Game() without
// testing for null.
iCPGame& DefaultCPGame() {
    static iCPGame none;
    return none;
}
// Indexed by mode, like the two tables below, so the order must follow the Mode enum. Readers
// check the range of the mode first.
constexpr const char* kBackgroundSounds[] = {"bkground_build", "bkground_buy1", "bkground_live", "bkground_option",
                                             "bkground_camera"};
constexpr const char* kModeTexts[] = {"Entering Build Mode", "Entering Buy Mode", "Entering Live Mode",
                                      "Entering Options Mode", "Entering Camera Mode"};
// The simulator's own numbering of the modes.
constexpr int32_t kSimulatorModeValues[] = {1, 2, 0, 3, 4};
// Any one of these bits makes Apply bring the lot's current tool in line with mpTool.
constexpr uint32_t kCPToolBits = kCPTool | kCPBuildItem | kCPToolRefresh | kCPBuySelection;
}  // namespace

std::string iCPGame::FormatMoney(int32_t amount) const { return windows::FormatMoneyText(amount, LanguageId()); }

// Only the minutes are padded: hour 5 and minute 7 give "5:07". Two 32-bit numbers, the colon and
// the end mark need at most 24 characters, so the buffer cannot cut the text.
std::string iCPGame::FormatClock(int32_t hour, int32_t minute) const {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", hour, minute);
    return text;
}

// Both timers start at 100 and keep that until the first SetSpeed works out periods from the
// speed.
CPState::CPState(Links links, Clock clock) : mLinks(links), mClock(std::move(clock)) {
    mTimer1.Init(100);
    mTimer2.Init(100);
}

CPState::~CPState() = default;

iCPGame& CPState::Game() const { return mLinks.game != nullptr ? *mLinks.game : DefaultCPGame(); }

// The mode is forced so that its entry steps run again even though it has not changed, and all
// flags are then raised so that the new panel draws everything on its first step.
void CPState::AttachPanel(iControlPanel* panel) {
    mpPanel = panel;
    SetMode(mMode, true);
    mChangeFlags = kCPAll;
}

// Without a panel nothing is applied and the flags go on collecting. A forced call raises every
// flag and takes no timer step.
void CPState::RunTimers(bool force) {
    if (mpPanel == nullptr) return;
    const uint32_t now = mClock ? mClock() : 0;
    mTimer1.Accumulate(static_cast<int32_t>(now));
    mTimer2.Accumulate(static_cast<int32_t>(now));
    if (force) {
        mChangeFlags = kCPAll;
    } else {
        if (mTimer1.TakeStep()) mChangeFlags |= kCPPeriodic;
        // kCPSlowPeriodic covers four bits (0x78000), so one slow step raises all four together.
        if (mTimer2.TakeStep()) mChangeFlags |= kCPSlowPeriodic;
    }
    if (mChangeFlags == 0) return;
    // Engines come before the panel, so the panel draws from values already handed on.
    Apply(mChangeFlags);
    mpPanel->Refresh(*this);
    // This overwrites the word, so bits raised during Apply or the panel's refresh are dropped.
    // Only the bits in mFlagsAfterRefresh stay, and while there are any the next call refreshes
    // without waiting for a timer.
    mChangeFlags = mFlagsAfterRefresh;
    mLastRefresh = now;
}

// Mode 2 lowers the walls, 8 shows the roof, 1 does neither, and any other value, such as 4, turns
// on the cutaway. ReadBack maps the view's three switches back to the same numbers, so the two
// must change together.
void CPState::ApplyWallMode(int32_t mode) {
    iLotView* view = mLinks.view;
    if (view == nullptr) return;
    view->SetWallsDown(mode == 2);
    view->SetCutaway(mode != 1 && mode != 2 && mode != 8);
    view->SetRoofVisible(mode == 8);
}

// Works on the flags passed in, not on mChangeFlags. While the game holds changes, nothing is
// handed on and the marks in mViewPending stay.
void CPState::Apply(uint32_t flags) {
    iCPGame& game = Game();
    if (game.HoldsChanges()) return;
    iLotView* view = mLinks.view;
    tova::iShellSound* sound = mLinks.sound;
    tova::cSimulator* sim = mLinks.simulator;
    const bool validMode = mMode >= 0 && mMode <= 4;

    if (flags & kCPMode) {
        if (view != nullptr) view->RefreshForMode(mMode);
        // Options mode matches neither test, so the terrain keeps the look of the mode before it.
        if (mMode == kBuild || mMode == kBuy) game.SetTerrainBuildLook(true);
        if (mMode == kLive || mMode == kCamera) game.SetTerrainBuildLook(false);
        if (sound != nullptr) {
            if (mMode != kLive)
                sound->Pause();
            else if (!mPaused)
                sound->Resume();
        }
    }
    // The view is about to receive these values, so ReadBack may take them from it again. With no
    // view the marks stay.
    if (view != nullptr) mViewPending &= ~(flags & (kCPZoom | kCPRotation | kCPLevel));
    if (flags & kCPZoom) {
        if (view != nullptr) view->SetZoom(mZoom);
        if (sound != nullptr) sound->NotifyZoom(mZoom);
    }
    if ((flags & kCPRotation) && view != nullptr) view->SetRotation(mRotation);
    if ((flags & kCPLevel) && view != nullptr) view->SetLevel(mLevel, false);
    if (flags & (kCPMode | kCPSpeed)) {
        // The simulator numbers the modes differently: build (0) goes out as 1 and live (2) as 0.
        if (validMode) game.SetSimulatorMode(kSimulatorModeValues[mMode]);
        if ((flags & kCPSpeed) && sim != nullptr && sim->GetSpeed() != mSpeed) sim->SetSpeed(mSpeed);
    }
    // Outside live mode the pause is only remembered. SetMode raises kCPPause too, so a pause set
    // in another mode reaches the simulator on the return to live.
    if ((flags & kCPPause) && mMode == kLive) {
        if (mPaused) {
            if (sim != nullptr) sim->Pause();
            if (sound != nullptr) sound->Pause();
        } else {
            if (sim != nullptr) sim->Unpause();
            if (sound != nullptr) sound->Resume();
        }
    }
    if (flags & kCPWallMode) ApplyWallMode(mWallMode);
    // While an override tool is active the state's own tool is held back. SetOverrideTool(nullptr)
    // raises kCPTool, which brings mpTool back here.
    if ((flags & kCPToolBits) && mOverrideToolActive == 0) {
        if (mpTool != nullptr) {
            if (CurrentTool() != mpTool) SetCurrentTool(mpTool);
            // The argument is given again even when the tool is already current, because it may
            // have changed on its own.
            mpTool->SetParameter(static_cast<int16_t>(mToolArgument));
        } else if (CurrentTool() != nullptr) {
            SetCurrentTool(nullptr);
        }
    }
    if (flags & kCPPerson) game.SetLotSelectedPerson(mSelectedPerson);
    if (flags & kCPMode) {
        if (sound != nullptr) {
            // The old sounds are silenced before the new mode's music starts; the other order
            // would silence the music as well.
            sound->QuietAll();
            if (validMode) sound->PlayMusic(kBackgroundSounds[mMode]);
        }
        if (mMode == kOptions || mMode == kCamera) game.SetViewCursor(0);
    }
}

// The flags are copied first because the setters called below raise more bits. SetPaused, for
// instance, raises kCPSpeed, and that must not change which values this pass reads.
void CPState::ReadBack() {
    iCPGame& game = Game();
    const uint32_t flags = mChangeFlags;
    if (flags & kCPLotBusy) mLotBusy = game.LotBusy();
    if ((flags & kCPClock) && mLinks.simulator != nullptr) {
        mClockText = game.FormatClock(mLinks.simulator->GetGlobal(tova::kSimHour),
                                      mLinks.simulator->GetGlobal(tova::kSimMinute));
        mChangeFlags |= kCPClock;
    }
    if ((flags & kCPFunds) && mLinks.simulator != nullptr) SetFunds(mLinks.simulator->GetFunds());
    if ((flags & (kCPZoom | kCPRotation | kCPLevel)) && mLinks.view != nullptr) {
        // A change the view has not been given yet is the state's to keep.
        if (!(mViewPending & kCPZoom)) mZoom = mLinks.view->GetZoom();
        if (!(mViewPending & kCPRotation)) mRotation = mLinks.view->GetRotation();
        const int32_t level = static_cast<const ::iHouseView*>(mLinks.view)->GetViewLevel();
        // Level 0 from the view is kept as 1, as SetLevel does.
        if (!(mViewPending & kCPLevel)) mLevel = level == 0 ? 1 : level;
        NotifyTool();
    }
    if ((flags & kCPSpeed) && mLinks.simulator != nullptr) SetSpeed(mLinks.simulator->GetSpeed());
    if ((flags & kCPPause) && mLinks.simulator != nullptr) SetPaused(mLinks.simulator->IsPaused());
    if ((flags & kCPWallMode) && mLinks.view != nullptr) {
        const iLotView& view = *mLinks.view;
        // Lowered walls win over the cutaway, and the cutaway over the roof. The call is deferred
        // so that the view is not handed back the setting it has just reported.
        SetWallMode(view.AreWallsDown() ? 2 : view.IsCutaway() ? 4 : view.IsRoofVisible() ? 8 : 1, true);
    }
    if (flags & kCPPerson) mSelectedPerson = game.GetLotSelectedPerson();
}

// Neither applies nor clears the flags, so the next RunTimers still handles them.
void CPState::Refresh() {
    ReadBack();
    if (mpPanel != nullptr) mpPanel->Refresh(*this);
}

// Reading back comes before the mode change because SetMode shows the banner from mPaused, which
// must already hold the simulator's own pause state.
void CPState::ResetToLive() {
    mChangeFlags = kCPAll;
    ReadBack();
    SetMode(kLive, false);
    mChangeFlags = kCPAll;
}

// The same mode again does nothing unless forced. Steps that depend on the mode being left come
// before mMode is assigned; the tool choice comes after it, since SetBuildCategory tests mMode.
void CPState::SetMode(int32_t mode, bool force) {
    if (mode == mMode && !force) return;
    MemoryTrace("Mode " + std::to_string(mode));
    iCPGame& game = Game();
    const int32_t old = mMode;
    if (old == kCamera && mode != kCamera && mLinks.view != nullptr) mLinks.view->SetCameraFlag(false);
    if (mode == kLive && old != kLive) game.PrepareLive();
    // Cleared directly and not through SetTool, so the old tool gets no Deselect call here.
    if (mode == kBuild || mode == kBuy) mpTool = nullptr;
    // Undo steps do not outlive the mode they were made in: leaving any mode but live, or forcing
    // it again, empties the list.
    if (old != kLive && mLinks.tools != nullptr) mLinks.tools->GetUndoManager().Clear();
    if ((old == kBuild || mode == kBuild) && mLinks.view != nullptr) mLinks.view->RedrawAll();
    mMode = mode;

    std::string text;
    switch (mode) {
        case kBuild:
            // Choosing the remembered category again selects the tool for its remembered item.
            SetBuildCategory(mBuildCategory);
            game.ShowPausedBanner(true, true);
            text = kModeTexts[kBuild];
            break;
        case kBuy:
            mpProduct = nullptr;
            mBuyBrowseMode = 1;
            // Restores the list index and scroll but leaves mpProduct null, so sub-mode 3 below
            // ends with the plain move tool and no product in hand.
            LoadBuySelection();
            SetBuySubMode(mBuySubMode);
            game.ShowPausedBanner(true, true);
            text = kModeTexts[kBuy];
            break;
        case kLive:
            SelectTool(cToolSet::kObjectPicker, 0);
            game.ShowPausedBanner(mPaused, false);
            if (!game.NeighbourhoodOpen()) text = kModeTexts[kLive];
            break;
        case kOptions:
        case kCamera:
            mpTool = nullptr;
            if (mode == kCamera) SetPanelHidden(false, false);
            game.ShowPausedBanner(true, mode == kCamera);
            text = kModeTexts[mode];
            break;
        // An unknown mode is still stored, without tool, banner or log text. Apply checks the
        // range before it uses the mode as an index.
        default:
            break;
    }
    if (!text.empty()) game.LogText(text);
    if (game.TakePendingMoveBroadcast()) tova::Broadcast(145, 0);
    // Raises every bit except these two, so a mode change alone does not push mSpeed to the
    // simulator.
    mChangeFlags |= ~(kCPSpeed | kCPCallers);
}

// A deferred zoom is only recorded and marked pending until Apply hands it on; otherwise view and
// sound get it at once. The value is not limited here: ZoomIn and ZoomOut keep it within 1 to 3.
void CPState::SetZoom(int32_t zoom, bool defer) {
    mZoom = zoom;
    mChangeFlags |= kCPZoom;
    MarkViewPending(kCPZoom, defer);
    if (defer) return;
    if (mLinks.view != nullptr) mLinks.view->SetZoom(zoom);
    if (mLinks.sound != nullptr) mLinks.sound->NotifyZoom(zoom);
}

void CPState::ZoomIn(bool defer) {
    if (mZoom < 3) SetZoom(mZoom + 1, defer);
    NotifyTool();
}

void CPState::ZoomOut(bool defer) {
    if (mZoom > 1) SetZoom(mZoom - 1, defer);
    NotifyTool();
}

// A change made at once also clears the mark of an earlier deferred one, which it replaces.
void CPState::MarkViewPending(uint32_t flag, bool pending) {
    if (pending)
        mViewPending |= flag;
    else
        mViewPending &= ~flag;
}

// The value is stored as given. RotateLeft and RotateRight wrap it with & 3, so turning left from
// 0 gives 3.
void CPState::SetRotation(int32_t rotation, bool defer) {
    mRotation = rotation;
    mChangeFlags |= kCPRotation;
    MarkViewPending(kCPRotation, defer);
    if (!defer && mLinks.view != nullptr) mLinks.view->SetRotation(rotation);
    NotifyTool();
}

void CPState::SetLevel(int32_t level, bool defer) {
    mLevel = level == 0 ? 1 : level;
    mChangeFlags |= kCPLevel;
    MarkViewPending(kCPLevel, defer);
    if (!defer && mLinks.view != nullptr) mLinks.view->SetLevel(mLevel, false);
    NotifyTool();
}

bool CPState::HasSecondFloor() const { return Game().HasSecondFloor(); }
bool CPState::UpperLevelAllowed() const { return Game().UpperLevelAllowed(); }

// The flag is raised even for the same mode, but the view is called only for a real change that is
// not deferred.
void CPState::SetWallMode(int32_t mode, bool defer) {
    const bool changed = mode != mWallMode;
    mWallMode = mode;
    mChangeFlags |= kCPWallMode;
    // Mode 8 hands on as Apply does: walls up, no cutaway, roof shown.
    if (changed && !defer) ApplyWallMode(mode);
}

void CPState::SetSpeed(int32_t speed) {
    // Kept within the simulator's range so that tick periods stay positive.
    mSpeed = std::clamp(speed, 0, 1000);
    mChangeFlags |= kCPSpeed;
    // The refresh timers follow the simulator's tick period, with the slow one at three times the
    // fast one. A period of 42 gives 1000 and 3000, a period of 21 gives 500 and 1500; adding 0.5
    // rounds to the nearest whole number.
    const float x = static_cast<float>(tova::cSimulator::PeriodForSpeed(mSpeed)) / 42.0f;
    mTimer1.Init(static_cast<int32_t>(x * 1000.0f + 0.5f));
    mTimer2.Init(static_cast<int32_t>(x * 3000.0f + 0.5f));
}

// The simulator is paused later, by Apply. The banner is touched only in live mode, because
// SetMode puts up its own in the others.
void CPState::SetPaused(bool paused) {
    mChangeFlags |= kCPPause | kCPSpeed;
    mPaused = paused;
    if (mMode == kLive) Game().ShowPausedBanner(paused, false);
}

// Only the text is kept. Amounts above kMaxFunds show as 9999999; negative ones pass through
// unchanged.
void CPState::SetFunds(int32_t amount) {
    mFundsText = Game().FormatMoney(std::min(amount, kMaxFunds));
    mChangeFlags |= kCPFunds;
}

void CPState::ClearFundsText() {
    mFundsText.clear();
    mChangeFlags |= kCPFunds;
}

void CPState::SelectTool(int32_t id, int32_t argument) {
    cTool* tool = GetToolById(id);
    if (tool != nullptr) tool->SetParameter(static_cast<int16_t>(argument));
    SetTool(tool, argument);
}

cTool* CPState::GetToolById(int32_t id) const {
    return mLinks.tools != nullptr ? mLinks.tools->GetTool(id) : nullptr;
}

// No flag is raised here, so the tool reaches the lot when Apply next sees a tool bit. The old
// tool is deselected only when it is replaced by another. The argument is cut to 16 bits: 70000
// would become 4464.
void CPState::SetTool(cTool* tool, int32_t argument) {
    if (mpTool != nullptr && mpTool != tool) mpTool->Deselect();
    mpTool = tool;
    mToolArgument = static_cast<int16_t>(argument);
    if (tool != nullptr) tool->SetParameter(static_cast<int16_t>(argument));
}

// The game's result becomes the move tool's argument. A result of -1 means there is nothing to
// place: the move tool is then selected empty-handed and the caller gets 0.
int32_t CPState::SelectProductTool(uint32_t guid) {
    cTool* move = mLinks.tools != nullptr ? mLinks.tools->GetTool(cToolSet::kMove) : nullptr;
    const int32_t result = Game().PlaceProduct(move, guid);
    if (result == -1) {
        SelectTool(cToolSet::kMove, -1);
        return 0;
    }
    SetTool(move, result);
    return result;
}

// Takes effect at once and leaves mpTool alone, so the earlier choice is still there when the
// override ends with null.
void CPState::SetOverrideTool(cTool* tool) {
    mOverrideToolActive = tool != nullptr ? 1 : 0;
    SetCurrentTool(tool);
    mChangeFlags |= kCPTool;
}

void CPState::NotifyTool() {
    if (mpTool != nullptr) mpTool->ViewChanged();
}

int32_t CPState::GetMoveToolState() const {
    const auto* move = dynamic_cast<const cMoveTool*>(mpTool);
    return move != nullptr ? move->GetMode() : 0;
}

Catalog* CPState::GetCatalog() {
    if (mpCatalog == nullptr && !mCatalogAsked) {
        // Set before the call, so the game is asked only once, even when it returns no catalog.
        mCatalogAsked = true;
        mpCatalog = Game().MakeCatalog();
    }
    return mpCatalog;
}

// Only the pointer is kept in mPopup, so the data must stay valid until HideObjectPopup or the
// next popup.
void CPState::ShowObjectPopup(const void* data, uint8_t first, uint8_t second, float scale) {
    mPopup = {data, first, second, scale};
    if (mpPanel != nullptr) mpPanel->ShowObjectPopup(data, first, second, scale);
}

void CPState::HideObjectPopup() {
    mPopup = {};
    if (mpPanel != nullptr) mpPanel->HideObjectPopup();
}

void CPState::ShowObjectMenu(int32_t objectId) {
    if (mpPanel != nullptr) mpPanel->ShowObjectMenu(objectId);
}

bool CPState::CanUndo() const { return mLinks.tools != nullptr && mLinks.tools->GetUndoManager().CanUndo(); }
bool CPState::CanRedo() const { return mLinks.tools != nullptr && mLinks.tools->GetUndoManager().CanRedo(); }

void CPState::Undo() {
    if (mLinks.tools != nullptr) mLinks.tools->GetUndoManager().Undo();
    mChangeFlags |= kCPUndo;
}

void CPState::Redo() {
    if (mLinks.tools != nullptr) mLinks.tools->GetUndoManager().Redo();
    mChangeFlags |= kCPUndo;
}

void CPState::SetBuildCategory(int32_t category) {
    // The category indexes the twelve item slots.
    if (category < 0 || category >= kBuildCategories) return;
    // Must be read before mBuildCategory is assigned, since it tests the old category.
    const bool wasPair = IsBuildCategory8or9();
    const bool isPair = category == 8 || category == 9;
    if (mMode == kBuild && wasPair != isPair && mLinks.view != nullptr) mLinks.view->RedrawAll();
    // Entering category 8 or 9 from outside the pair drops the roof view. Moving between the two,
    // or choosing one again, leaves mode 8 as it is.
    if (isPair && !wasPair && mWallMode == 8) SetWallMode(1, false);
    mBuildCategory = category;
    const CPBuildItem* item = mBuildItems[static_cast<size_t>(category)];
    if (Game().AutoLevel()) {
        // Deferred, so the view changes level at the next Apply; until then the pending mark keeps
        // ReadBack from restoring the old level.
        if (category == 0 || category == 1 || category == 6) SetLevel(1, true);
        if (category == 4) SetLevel(2, true);
    }
    // Puts an item's product on the move tool, or selects no tool when there is no item or its
    // product is 0.
    const auto product = [this](const CPBuildItem* it) {
        if (it != nullptr && it->product != 0)
            SelectProductTool(it->product);
        else
            SetTool(nullptr, -1);
    };
    switch (category) {
        case 0:
            if (item != nullptr) {
                const int32_t id = item->kind == 1 ? cToolSet::kLowerTerrain
                                   : item->kind == 2 ? cToolSet::kLevelTerrain
                                                     : cToolSet::kRaiseTerrain;
                SelectTool(id, 0);
            } else {
                SetTool(nullptr, -1);
            }
            break;
        case 1:
            if (item != nullptr && item->product != 0)
                SelectProductTool(item->product);
            else
                SelectTool(cToolSet::kPool, 0);
            break;
        case 2:
            if (item != nullptr && item->kind == 3)
                SelectTool(cToolSet::kWall, item->wallStyle);
            else
                product(item);
            break;
        case 3: SelectTool(cToolSet::kWallpaper, item != nullptr ? item->wallpaper : 0); break;
        case 7: SelectTool(cToolSet::kFloor, GetFloorItemArg()); break;
        case 10: SetTool(nullptr, -1); break;
        case 11: SelectTool(cToolSet::kMove, -1); break;
        default: product(item); break;
    }
    mChangeFlags |= kCPTool;
}

// Each category remembers its own item, as a pointer the state does not own. Running the category
// again selects the tool that suits the new item; null empties the slot.
void CPState::SetBuildItem(const CPBuildItem* item) {
    mBuildItems[static_cast<size_t>(mBuildCategory)] = item;
    SetBuildCategory(mBuildCategory);
    mChangeFlags |= kCPBuildItem;
}

void CPState::SetBuySubMode(int32_t subMode) {
    mBuySubMode = subMode;
    switch (subMode) {
        case 0: SelectTool(cToolSet::kMove, -1); break;
        case 3:
            if (mpProduct != nullptr)
                SelectProductTool(mpProduct->guid);
            else
                SelectTool(cToolSet::kMove, -1);
            break;
        default: SetTool(nullptr, -1); break;
    }
}

// Switches the browse mode only. The selection shown stays that of the old mode until
// LoadBuySelection runs.
void CPState::SetBuyBrowseMode(int32_t mode) {
    if (mode != 0 && mode != 1) return;
    mBuyBrowseMode = mode;
}

// Each pair of browse mode and category has its own index and scroll. The product itself is not
// restored, so nothing is in hand until SetBuyProduct.
void CPState::LoadBuySelection() {
    const BrowseSlots& slots = mBrowse[static_cast<size_t>(mBuyBrowseMode)];
    const size_t category = static_cast<size_t>(mBuyCategory[static_cast<size_t>(mBuyBrowseMode)]);
    mProductIndex = slots.selections[category];
    mBuyScroll = slots.scrolls[category];
    mpProduct = nullptr;
    mChangeFlags |= kCPBuySelection;
}

// Choosing the same category again keeps the current product. LoadBuySelection reads the slot of
// the current browse mode, so the new category decides the selection only while that mode is 0;
// SetBuyCategoryB pairs with mode 1 in the same way.
void CPState::SetBuyCategoryA(int32_t category) {
    if (category < 0 || category >= kBuyCategories || category == mBuyCategory[0]) return;
    mBuyCategory[0] = category;
    LoadBuySelection();
    SelectTool(cToolSet::kMove, -1);
    mChangeFlags |= kCPBuySelection;
}

void CPState::SetBuyCategoryB(int32_t category) {
    if (category < 0 || category >= kBuyCategories || category == mBuyCategory[1]) return;
    mBuyCategory[1] = category;
    LoadBuySelection();
    SelectTool(cToolSet::kMove, -1);
    mChangeFlags |= kCPBuySelection;
}

// The choice is also stored in the category's slot, so LoadBuySelection can find the index later.
// Sub-mode 3 then puts the product in hand, or the plain move tool when it is null.
void CPState::SetBuyProduct(int32_t index, const CPProduct* product) {
    mProductIndex = index;
    mpProduct = product;
    BrowseSlots& slots = mBrowse[static_cast<size_t>(mBuyBrowseMode)];
    const size_t category = static_cast<size_t>(mBuyCategory[static_cast<size_t>(mBuyBrowseMode)]);
    slots.selections[category] = index;
    slots.products[category] = product;
    SetBuySubMode(3);
}

void CPState::SetBuyScroll(int32_t position) {
    mBuyScroll = position;
    BrowseSlots& slots = mBrowse[static_cast<size_t>(mBuyBrowseMode)];
    slots.scrolls[static_cast<size_t>(mBuyCategory[static_cast<size_t>(mBuyBrowseMode)])] = position;
    mChangeFlags |= kCPBuySelection;
}

void CPState::ClearBuyProduct() {
    if (mMode != kBuy) return;
    // The slot keeps its stored index, so loading the category again brings the selection back.
    mProductIndex = -1;
    mpProduct = nullptr;
    if (mpPanel != nullptr) mpPanel->ResetCatalog();
}

bool CPState::SelectPerson(int32_t index) {
    if (index == -1) return false;
    iCPGame& game = Game();
    if (!game.HasLiveObject(index)) game.BringIn(index);
    // Choosing the person already selected scrolls the view to them. The comparison uses the
    // game's own selection, not mSelectedPerson.
    if (index == game.GetLotSelectedPerson()) {
        if (mpPanel != nullptr && mpPanel->ShownPerson() != index) mpPanel->DeselectPerson();
        game.ScrollToPerson(index);
    } else {
        game.SetLotSelectedPerson(index);
        // Read back instead of copied from index, so the state holds what the game actually
        // accepted.
        mSelectedPerson = game.GetLotSelectedPerson();
    }
    if (mLinks.sound != nullptr) mLinks.sound->PlayUISound("UI_click");
    mChangeFlags |= kCPPerson;
    return true;
}

void CPState::SetCurrentAnimPerson(int32_t index) { Game().SetCurrentAnimPerson(index); }

bool CPState::SelectPersonObject(int32_t objectId) {
    const int32_t index = Game().SelectablePersonIndex(objectId);
    return index >= 0 && SelectPerson(index);
}

int32_t CPState::GetFloorItemArg() const { return mBuildItems[7] != nullptr ? GetFloorPattern() : 1; }

int32_t CPState::GetFloorPattern() const {
    const CPBuildItem* item = mBuildItems[7];
    return item != nullptr ? item->floor : 0;
}

void CPState::ToolMouseEnter() {
    if (cTool* tool = GetCurrentTool()) tool->Resume();
}

void CPState::ToolMouseLeave() {
    if (cTool* tool = GetCurrentTool()) tool->Suspend();
}

const std::string& CPState::GetFriendCountText() {
    // Rebuilt on each call. The returned reference is to the member, so its text changes with the
    // next call.
    mFriendCountText = std::to_string(Game().FriendCount());
    return mFriendCountText;
}

const std::string& CPState::GetFamilyNameText() {
    mFamilyNameText = Game().FamilyName();
    return mFamilyNameText;
}

void CPState::SetPanelHidden(bool hidden, bool silent) {
    // A silent call goes through even when nothing changes, so it can force the notice to the
    // game. The sound plays only when the panel is shown by a call that is not silent.
    if (hidden == mPanelHidden && !silent) return;
    if (!hidden && !silent && mLinks.sound != nullptr) mLinks.sound->PlayUISound("UI_whoosh");
    mPanelHidden = hidden;
    mChangeFlags |= kCPPanelHidden;
    Game().PanelHiddenChanged(hidden);
}

void CPState::SetSnapshotSize(int32_t sizeClass) {
    switch (sizeClass) {
        case 0: SetSnapshotFrame(200, 150); break;
        case 1: SetSnapshotFrame(400, 300); break;
        case 2: SetSnapshotFrame(600, 400); break;
        default:
            // A custom size keeps the present width and height.
            mSnapshotClass = 3;
            mChangeFlags |= kCPSnapshot;
            break;
    }
}

// The class is worked out after limiting the size: 800 by 600 becomes 600 by 400 and so counts as
// class 2. A size that matches no preset is class 3.
void CPState::SetSnapshotFrame(int32_t width, int32_t height) {
    mSnapshotWidth = std::clamp(width, 200, 600);
    mSnapshotHeight = std::clamp(height, 150, 400);
    mChangeFlags |= kCPSnapshot;
    if (mSnapshotWidth == 200 && mSnapshotHeight == 150)
        mSnapshotClass = 0;
    else if (mSnapshotWidth == 400 && mSnapshotHeight == 300)
        mSnapshotClass = 1;
    else if (mSnapshotWidth == 600 && mSnapshotHeight == 400)
        mSnapshotClass = 2;
    else
        mSnapshotClass = 3;
}

// Setting 0 gives 20, 2 gives 90, and any other value gives 50.
int32_t CPState::GetSnapshotQuality() const { return mSnapshotQuality == 0 ? 20 : mSnapshotQuality == 2 ? 90 : 50; }

bool CPState::IsAsianLanguageId(int32_t language) {
    return language == 15 || (language >= 17 && language <= 20);
}

bool CPState::IsAsianLanguage() const { return IsAsianLanguageId(Game().LanguageId()); }

}  // namespace shell
