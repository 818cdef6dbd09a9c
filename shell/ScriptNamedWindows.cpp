/*
 * Builds the list of names and windows through which a script reaches the interface, and the list
 * of menu entries with the points to press. ScriptNamedWindows goes from the app to each part that
 * exists and hands the same growing list to the helpers, which append to it. A part that isn't
 * there mostly leaves no entry, so a name's absence tells that its window doesn't exist now. The
 * order of appending counts, since a name can occur twice and the earlier entry is meant to win.
 * Both lists are made afresh on each call from the live windows.
 */
#include "shell/ScriptNamedWindows.h"

#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/cWinLotBtn.h"
#include "neighborhood/cWinNeighborhood.h"
#include "shell/LiveScriptPrints.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cOptionsMgr.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaPopupMenuHost.h"
#include "shell/cTovaSubPanels.h"
#include "ui/controls/cGZWinPopupMenu.h"
#include "ui/controls/cGZWinTextList.h"
#include "windows/cWinArch.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinHelp.h"
#include "windows/cWinOptions.h"
#include "windows/cWinPeople.h"
#include "windows/cWinMemView.h"
#include "windows/cWinPictureInPicture.h"
#include "windows/cWinRoofPanel.h"
#include "windows/cWinProductButton.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinViewControl.h"

namespace shell {
namespace {

// The view control's buttons, the tutorial's icon, and the budget or help
// window the view control runs ("dialogok" closes it) with the help
// window's topics "helptopic<N>" from 0.
void AddViewControlWindows(cTovaApp& app, NamedWindows& out) {
    // No panel host or no view control skips only this block; the tutorial's icon and the dialog
    // below are still looked for.
    if (windows::cWinViewControl* control = app.PanelHost() ? app.PanelHost()->ViewControl() : nullptr) {
        using VC = windows::cWinViewControl;
        // The numbers in the names are fixed by this table and not by the constants' values:
        // "mode0" is build, "mode1" buy and "mode2" live.
        const std::pair<const char*, int32_t> buttons[] = {
            {"speed0", VC::kPause},      {"speed1", VC::kSpeed1},     {"speed2", VC::kSpeed2},
            {"speed3", VC::kSpeed3},     {"mode0", VC::kBuild},       {"mode1", VC::kBuy},
            {"mode2", VC::kLive},        {"mode3", VC::kOptions},     {"mode4", VC::kCamera},
            {"rotateleft", VC::kRotateLeft}, {"rotateright", VC::kRotateRight}, {"zoomin", VC::kZoomIn},
            {"zoomout", VC::kZoomOut},       {"funds", VC::kFunds},       {"help", VC::kHelp},
            {"wallsup", VC::kWallsUp},       {"cutaway", VC::kCutaway},   {"wallsdown", VC::kWallsDown},
            {"roof", VC::kRoof},
        };
        for (const auto& [name, index] : buttons)
            if (cGZWin* button = control->GetButton(index)) out.emplace_back(name, button);
    }
    // The icon is listed once it exists, with no test of whether it is visible.
    if (cGZWin* icon = app.TutorialIcon()) out.emplace_back("tutorialicon", icon);
    if (cGZWin* close = app.PanelDialogClose()) out.emplace_back("dialogok", close);
    // The cast gives null both when no dialog is open and when the open one is of another kind, so
    // the topics appear only with the help window. A topic without a list item is left out, and
    // the others keep their numbers.
    if (auto* help = dynamic_cast<windows::cWinHelp*>(app.PanelDialog()); help && help->GetList())
        for (int32_t i = 0; i < help->GetTopicCount(); ++i)
            if (cGZWin* item = help->GetList()->GetItem(i)) out.emplace_back("helptopic" + std::to_string(i), item);
}

// Options mode: "optneighborhood", "optsave", "optquit", "opttab<PAGE>",
// "opt<WORD>" by the option word of the setting a control changes,
// "opttutorial" the restore button.
void AddOptionsWindows(windows::cWinOptions& options, NamedWindows& out) {
    // Matched to the slots by position, so slots 0, 1 and 2 of the options window have to stay in
    // this order.
    const char* const commands[] = {"optneighborhood", "optsave", "optquit"};
    for (int32_t i = 0; i < 3; ++i)
        if (cGZWin* button = options.GetSlot(i)) out.emplace_back(commands[i], button);
    const auto& slots = windows::cWinOptions::SlotTable();
    // Runs over all slots, the first three included. The table is read with the same index as the
    // window's slots, so the two must stay in step.
    for (int32_t i = 0; i < windows::cWinOptions::kSlots; ++i) {
        cGZWin* control = options.GetSlot(i);
        const windows::cWinOptions::Slot& slot = slots[static_cast<size_t>(i)];
        if (control == nullptr) continue;
        // The first case that fits names the control: a tab, then an option word, then the
        // tutorial slot. Settings count from 1 and words from 0, so setting 1 takes the first
        // word, while setting 0 becomes -1 and fails the range test that guards the lookup.
        if (slot.kind == windows::cWinOptions::SlotKind::kTab)
            out.emplace_back("opttab" + std::to_string(slot.id), control);
        else if (const int32_t word = static_cast<int32_t>(slot.setting) - 1;
                 word >= 0 && word < static_cast<int32_t>(tova::cOptionsMgr::Words().size()))
            out.emplace_back("opt" + tova::cOptionsMgr::Words()[static_cast<size_t>(word)], control);
        else if (i == windows::cWinOptions::kTutorialSlot)
            out.emplace_back("opttutorial", control);
    }
}

// The sub-panels: buy mode's catalogue ("cat<N>" category buttons, "item<N>"
// the page's entries), live mode's people panel ("face<N>" the family
// buttons, and its tabs), build mode ("tool<PICTURE>" the tools, "build<N>"
// the page's items), camera mode ("cam<N>") and options mode.
void AddSubPanelWindows(cTovaApp& app, shell::cTovaSubPanels& panels, NamedWindows& out) {
    if (windows::cWinCatalog* catalog = panels.GetCatalog()) {
        // The number is the category's index, so a missing button leaves a gap in the names and
        // doesn't shift those after it.
        for (int32_t i = 0; i < windows::cWinCatalog::kCategories; ++i)
            if (cGZWin* button = catalog->GetCategoryButton(i)) out.emplace_back("cat" + std::to_string(i), button);
        // Items are numbered by their place on the page, so "item0" can be a different product
        // once the page has changed.
        const auto& items = catalog->GetPageButtons();
        for (size_t i = 0; i < items.size(); ++i) out.emplace_back("item" + std::to_string(i), items[i]);
    }
    if (windows::cWinPeople* people = panels.GetPeople())
        for (int32_t i = 0; i < windows::cWinPeople::kFamilyButtons; ++i)
            if (cGZWin* button = people->GetFamilyButton(i)) out.emplace_back("face" + std::to_string(i), button);
    // Called whether or not there is a people panel, as it is given the app and finds its windows
    // from there.
    shell::AddLiveNamedWindows(app, out);
    if (windows::cWinArch* arch = panels.GetPanels().GetArch()) {
        // The name carries the tool's picture number and not its index: if the first entry of the
        // picture table were 40, the first tool would be "tool40".
        for (int32_t i = 0; i < windows::cWinArch::kToolCount; ++i)
            if (cGZWin* button = arch->GetToolButton(i))
                out.emplace_back("tool" + std::to_string(windows::cWinArch::kToolPictures[static_cast<size_t>(i)]),
                                 button);
        // The roof tool's items are the textures its page shows, in the
        // order `print builditems` lists them (before the hidden item buttons,
        // which would take the names first).
        if (const windows::cWinRoofPanel* roof = arch->GetRoofPanel(); roof != nullptr && roof->IsVisibleUpward()) {
            // Counts only the visible buttons, so the names have no gaps: with texture 0 hidden
            // and 1 and 2 visible, those two become "build0" and "build1".
            int32_t shown = 0;
            for (int32_t i = 0; i < roof->GetTextureCount(); ++i)
                if (cGZWinBtn* button = roof->GetTextureButton(i); button != nullptr && button->IsVisibleUpward())
                    out.emplace_back("build" + std::to_string(shown++), button);
        }
        // Added even while the roof panel is shown, which then puts a second "build0" and so on
        // later in the list.
        for (int32_t i = 0; i < arch->GetItemsPerPage(); ++i)
            if (cGZWin* button = arch->GetItemButton(i)) out.emplace_back("build" + std::to_string(i), button);
        // "undo" and "redo": the panel's history buttons.
        if (cGZWin* undo = arch->GetCommandButton(windows::cWinArch::kUndo)) out.emplace_back("undo", undo);
        if (cGZWin* redo = arch->GetCommandButton(windows::cWinArch::kRedo)) out.emplace_back("redo", redo);
    }
    if (windows::cWinCamPanel* camera = panels.GetPanels().GetCamera())
        for (int32_t i = 0; i < windows::cWinCamPanel::kButtons; ++i)
            if (cGZWin* button = camera->GetButton(i)) out.emplace_back("cam" + std::to_string(i), button);
    // The options window has its own helper because its names come from a table of slots and not
    // from a plain index.
    if (windows::cWinOptions* options = panels.GetPanels().GetOptions()) AddOptionsWindows(*options, out);
}

// The neighbourhood screen's "lot<N>" and "tool<NAME>".
void AddNeighborhoodWindows(cWinNeighborhood& screen, NamedWindows& out) {
    // Lots are named from 1 while the buttons count from 0, so button 0 is "lot1".
    for (int32_t i = 0; i < cWinNeighborhood::kLotCount; ++i)
        if (cGZWin* lot = screen.LotButton(i)) out.emplace_back("lot" + std::to_string(i + 1), lot);
    // Shares the prefix "tool" with build mode, but is followed by a tool's name where build mode
    // has a picture number.
    for (int32_t i = 0; i < cWinNeighborhood::kToolCount; ++i)
        if (cGZWin* tool = screen.ToolButton(i)) out.emplace_back(std::string("tool") + cWinNeighborhood::ToolName(i), tool);
}

}  // namespace

NamedWindows ScriptNamedWindows() {
    NamedWindows out;
    cTovaApp* app = cTovaApp::Get();
    // Before the app exists the answer is an empty list, not an error.
    if (!app) return out;
    if (app->MainView()) out.emplace_back("mainview", app->MainView());
    if (app->MemView()) out.emplace_back("memview", app->MemView());
    AddViewControlWindows(*app, out);
    if (shell::cTovaSubPanels* panels = app->SubPanels()) AddSubPanelWindows(*app, *panels, out);
    // The inset belongs to the game view, so both are tested before it is added.
    if (shell::cDDDTovaView* view = app->GameView(); view != nullptr && view->GetPictureInPicture() != nullptr)
        out.emplace_back("pip", view->GetPictureInPicture());
    if (cWinNeighborhood* screen = app->NeighborhoodScreen()) AddNeighborhoodWindows(*screen, out);
    // The family dialog on top, while one is open.
    for (auto& named : family_screens::NamedWindows()) out.push_back(named);
    return out;
}

std::vector<PieMenuEntry> ScriptPieMenuEntries() {
    cTovaApp* app = cTovaApp::Get();
    // Each step from the app to the people panel may be missing; any gap gives a null panel and no
    // pie entries.
    windows::cWinPeople* people = app != nullptr && app->SubPanels() ? app->SubPanels()->GetPeople() : nullptr;
    std::vector<PieMenuEntry> entries = people != nullptr ? shell::PieMenuEntries(*people) : std::vector<PieMenuEntry>{};
    // The popup menu's rows are added after the pie menu's entries and don't depend on the people
    // panel being there.
    if (const cGZWinPopupMenu* menu = cTovaPopupMenuHost::Showing()) {
        const cRZRect& a = menu->GetScreenArea();
        // The point is the middle of the row: with left 100, right 180, top 50 and row tops at 4
        // and 20, row 0 gets x 140 and y 50 + 12 = 62. Row tops count from the menu's own top. The
        // last row asks for the top of the row after it, so RowTop has to answer for an index
        // equal to the row count.
        for (int32_t row = 0; row < menu->GetRowCount(); ++row)
            entries.push_back({"menu" + std::to_string(row), (a.left + a.right) / 2,
                               a.top + (menu->RowTop(row) + menu->RowTop(row + 1)) / 2});
    }
    return entries;
}

}  // namespace shell
