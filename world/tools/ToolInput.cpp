/*
 * Turns a view's mouse events into calls on the current tool. Each handler sets the screen point,
 * works out the fine world position and the picked object, and then runs the matching mouse
 * operation. A press also runs one drag update, and a release books the money the tool has
 * pending.
 */
#include "world/tools/ToolInput.h"

#include "simulation/XViewer.h"
#include "world/tools/cTool.h"

namespace {

// A viewer level of 0 is treated as level 1.
int32_t LevelOf(const XViewer& viewer) {
    const int32_t level = viewer.GetLevel();
    return level == 0 ? 1 : level;
}

// Picking is done only for tools that ask for it; the others get 0.
int32_t PickFor(cTool& tool, XViewer& viewer, const ToolMouseEvent& event, int32_t level) {
    return tool.WantsPick() != 0 ? viewer.PickTile(event.x, event.y, level, 1) : 0;
}

tova::FinePoint FineOf(const XViewer& viewer, const ToolMouseEvent& event) {
    tova::FinePoint fine;
    viewer.ScreenToWorld(fine, event.x, event.y, 1);
    return fine;
}

}  // namespace

// Only the world's tools are made current.
cTool* GetCurrentTool() { return static_cast<cTool*>(CurrentTool()); }

bool OnMouseMove(XViewer& viewer, const ToolMouseEvent& event, bool isMove) {
    const int32_t level = LevelOf(viewer);
    cTool* tool = GetCurrentTool();
    if (tool == nullptr) return false;
    tool->SetScreenPoint(event.x, event.y);
    const tova::FinePoint fine = FineOf(viewer, event);
    const int32_t picked = PickFor(*tool, viewer, event, level);
    if (isMove) {
        // The screen point is already updated when a repeated drag is dropped here, but the cost
        // readout is not refreshed.
        if (tool->WantsEveryDrag() == 0 && fine == LastDragPosition()) return false;
        tool->Drag(fine, picked, event);
    } else {
        tool->MouseMove(fine, picked, event);
    }
    tool->ShowCostReadout();
    return true;
}

bool OnMouseButton(XViewer& viewer, const ToolMouseEvent& event, int32_t which) {
    cTool* tool = GetCurrentTool();
    if (tool == nullptr) return false;
    const tova::ScreenRect area = viewer.GetViewportArea();
    // Event points are relative to the view, so only the area's size counts: in one 800 wide, x
    // may be 0 to 799. Returning true consumes the press.
    if (event.x < 0 || event.y < 0 || event.x >= area.right - area.left || event.y >= area.bottom - area.top)
        return true;
    const int32_t level = LevelOf(viewer);
    tool->SetScreenPoint(event.x, event.y);
    const int32_t picked = PickFor(*tool, viewer, event, level);
    const tova::FinePoint fine = FineOf(viewer, event);
    if (which == 1)
        tool->MouseDown(fine, picked, event);
    else
        tool->DoubleClick(fine, picked, event);
    // The first drag of a press always reaches the tool, even on the point
    // where the last gesture ended.
    LastDragPosition() = tova::FinePoint::OffLot();
    OnMouseMove(viewer, event, true);
    return true;
}

void OnMouseUp(XViewer& viewer, const ToolMouseEvent& event) {
    cTool* tool = GetCurrentTool();
    if ((event.flags & 0x800) != 0 || tool == nullptr) return;
    const int32_t level = LevelOf(viewer);
    tool->SetScreenPoint(event.x, event.y);
    const tova::FinePoint fine = FineOf(viewer, event);
    const int32_t picked = PickFor(*tool, viewer, event, level);
    tool->MouseUp(fine, picked, event);
    // Checked after MouseUp, so that money the release itself makes pending is booked as well.
    if (tool->GetPending() != 0) {
        tool->PlayBuyMoneyBack();
        tool->BookPending();
    }
    tool->ShowCostReadout();
}
