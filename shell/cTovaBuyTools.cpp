/*
 * Connects the build and buy tools to a loaded lot. The constructor points a shared build context
 * at helper objects owned here, then creates the tool set, whose tools call back through the
 * private interfaces for money, time, cursor, tool tips and panel state. Those answers are passed
 * on from the panel state, the simulator, the window manager or the lot view, and a neutral value
 * or no action stands in where one of these can be absent. The teardown order matters, because the
 * context outlives this object.
 */
#include "shell/cTovaBuyTools.h"

#include "gamedata/ObjectFolder.h"
#include "platform/Clock.h"
#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "simulation/XViewer.h"
#include "simulation/cSimulator.h"
#include "shell/Catalog.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/ModuleToolMarkers.h"
#include "world/tools/ModuleToolObjects.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cNewWallTool.h"
#include "world/tools/cNewWallpaperTool.h"
#include "world/tools/cToolSet.h"
#include "world/undo/ModuleUndoObjects.h"
#include "world/undo/ModuleWallObjects.h"

#include "shell/iLotView.h"

namespace shell {

// The window manager keeps the modifiers of the input message it is
// routing: a real window drains a batch of events before any is handled, so
// the key record may already hold a Shift released later in that batch.
uint32_t cTovaToolKeyboard::GetModifiers() const {
    const cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr) return 0;
    const uint32_t event = mgr->GetEventModifiers();
    uint32_t modifiers = 0;
    // The window manager's flags and the keyboard's flags are separate sets, so each bit is
    // translated by itself. An event with Shift and Alt gives kShift | kAlt, and no window manager
    // reads as no key held.
    if ((event & kGZModShift) != 0) modifiers |= kShift;
    if ((event & kGZModCtrl) != 0) modifiers |= kControl;
    if ((event & kGZModAlt) != 0) modifiers |= kAlt;
    return modifiers;
}

cTovaBuyTools::cTovaBuyTools(CPState& state, const Lot& lot)
    : mState(state), mpSimulator(lot.simulator), mMainView(lot.mainView), mShowSaleValue(lot.showSaleValue), mClearSaleValue(lot.clearSaleValue) {
    // Filled by position, so the order must match the members of ToolServices. This object goes in
    // three times, once for each private interface, and the tools then hold pointers back into it,
    // which a copy would leave aimed at the first object.
    mServices = {lot.world, this, this, &mKeyboard, this, lot.view};
    BuildToolContext& context = GetBuildToolContext();
    context.module = lot.module;
    context.catalogue = lot.catalogue;
    // Without a module none of the helpers exist, and the wall and wallpaper tools below are
    // handed null objects.
    if (lot.module != nullptr) {
        mpUndoObjects = std::make_unique<ModuleUndoObjects>(*lot.module);
        context.undoObjects = mpUndoObjects.get();
        mpToolObjects = std::make_unique<ModuleToolObjects>(*lot.module);
        context.objects = mpToolObjects.get();
        mpMarkers = std::make_unique<ModuleToolMarkers>(*lot.module);
        context.markers = mpMarkers.get();
        // Each wall tool keeps a cursor of its own.
        mpWallObjects = std::make_unique<ModuleWallObjects>(*lot.module);
        mpPaperObjects = std::make_unique<ModuleWallObjects>(*lot.module);
    }
    // One step of terrain costs what the catalogue's raise entry asks.
    if (const Catalog* catalog = mState.GetCatalog(); catalog != nullptr && catalog->GetTerrainPrice() > 0)
        context.terrainPrice = catalog->GetTerrainPrice();
    mpTools = std::make_unique<cToolSet>(mServices);
    // The tool set answers with the base type, so the cast both reaches SetObjects and skips a
    // slot holding some other tool.
    if (auto* wall = dynamic_cast<cNewWallTool*>(mpTools->GetTool(cToolSet::kWall))) wall->SetObjects(mpWallObjects.get());
    if (auto* paper = dynamic_cast<cNewWallpaperTool*>(mpTools->GetTool(cToolSet::kWallpaper)))
        paper->SetObjects(mpPaperObjects.get());
    cMoveTool::FillItemListsFromCatalogue();
}

cTovaBuyTools::~cTovaBuyTools() {
    // No tool outlives the lot it works on.
    SetCurrentTool(nullptr);
    // The tools go before the context is emptied and before the helpers they were given. Left to
    // member destruction, they would be destroyed only after the context's pointers were already
    // null.
    mpTools.reset();
    BuildToolContext& context = GetBuildToolContext();
    // The helpers are freed as members after this body ends, so pointers left in the context would
    // dangle until another lot filled it.
    context.module = nullptr;
    context.catalogue = nullptr;
    context.undoObjects = nullptr;
    context.objects = nullptr;
    context.markers = nullptr;
}

int32_t cTovaBuyTools::CurrentTool() const {
    cTool* current = mState.GetToolObject();
    // Finds the tool's number by comparing pointers. A current tool that is not from this set
    // gives -1, the same as no tool.
    for (int32_t id = 0; current != nullptr && id < cToolSet::kToolCount; ++id)
        if (mpTools->GetTool(id) == current) return id;
    return -1;
}

int32_t cTovaBuyTools::PanelMode() const { return mState.GetMode(); }

void cTovaBuyTools::ShowSaleValue(int32_t object, bool shown, bool refund, float factor) {
    if (mShowSaleValue) mShowSaleValue(object, shown, refund, factor);
}

void cTovaBuyTools::ClearSaleValue() {
    if (mClearSaleValue) mClearSaleValue();
}

void cTovaBuyTools::SetViewCursor(int32_t kind) {
    // The view is asked for at each call and not kept, since it may come and go while the tools
    // live.
    if (cDDDTovaView* view = MainView()) view->SetCursorKind(kind);
}

void cTovaBuyTools::ShowToolTip(int32_t x, int32_t y, const std::string& text) {
    if (cDDDTovaView* view = MainView()) view->ShowToolTipAt(x, y, text);
}

void cTovaBuyTools::HideToolTip() {
    if (cDDDTovaView* view = MainView()) view->HideToolTip();
}

bool cTovaBuyTools::GetMousePosition(int32_t& x, int32_t& y) const {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr) return false;
    mgr->GetCursorPos(x, y);
    return true;
}

int32_t cTovaBuyTools::GetFloorPattern() const { return mState.GetFloorPattern(); }

void cTovaBuyTools::LeaveBuyTool() {
    mState.ClearBuyProduct();
    mState.SetChangeFlags(kCPToolRefresh);
    mState.SelectTool(cToolSet::kMove, -1);
}

int32_t cTovaBuyTools::GetMoney() const { return mpSimulator != nullptr ? mpSimulator->GetFunds() : 0; }

// Answers the funds read after the amount was added, not the amount itself. Without a simulator
// nothing is recorded and the answer is 0.
int32_t cTovaBuyTools::AddToStatistic(int32_t category, int32_t amount) {
    if (mpSimulator == nullptr) return 0;
    mpSimulator->AddToStatistic(category, amount);
    return mpSimulator->GetFunds();
}

uint32_t cTovaBuyTools::Milliseconds() const { return platform::TimeMs(); }

bool cTovaBuyTools::GetCarryOffsets(int32_t (&offsets)[4], int32_t& zoom) const {
    const iLotView* view = GetLotView();
    // On false neither the offsets nor the zoom has been written, so the caller must check the
    // answer before using them.
    if (view == nullptr) return false;
    view->GetCarryOffsets(offsets);
    zoom = view->GetZoom();
    return true;
}

}  // namespace shell
