/*
 * Fills the window with the installed lot view's frame or, without one, with a picture of its own:
 * two background bands, the lot's plan when a world is supplied, and the caption. PlanIn turns a
 * rectangle and a lot size into a cell size and an origin. DrawPlan and TileCentre both rely on
 * it, so a change there moves the drawn tiles and the reported points together. DrawPlan works in
 * buffer coordinates from mBufferArea, TileCentre in window coordinates from 0, 0.
 */
#include "shell/cShellFlatView.h"

#include <algorithm>

#include "gamedata/LotInterfaces.h"
#include "shell/iLotView.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

bool cShellFlatView::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    const cRZRect& area = mBufferArea;
    if (shell::iLotView* view = shell::GetLotView()) {
        view->DrawFrame(*buffer);
        return true;
    }
    // Sky over a lawn, the horizon at a third of the height.
    const int32_t horizon = area.top + (area.bottom - area.top) / 3;
    buffer->FillRect(MakeColor(120, 160, 210), {area.left, area.top, area.right, horizon});
    buffer->FillRect(MakeColor(72, 140, 64), {area.left, horizon, area.right, area.bottom});
    if (tova::iLotWorld* world = mWorld ? mWorld() : nullptr) DrawPlan(*buffer, *world);
    if (!mpFont || mCaption.empty()) return true;
    const uint32_t saved = mpFont->GetColor();
    mpFont->SetColor(MakeColor(255, 255, 255));
    const auto length = static_cast<int32_t>(mCaption.size());
    const int32_t x = area.left + (area.right - area.left - mpFont->GetTextWidth(mCaption.c_str(), length)) / 2;
    mpFont->DrawText(*buffer, x, area.top + 16, mCaption.c_str(), length, &area, -1, -1);
    mpFont->SetColor(saved);
    return true;
}

cShellFlatView::Plan cShellFlatView::PlanIn(const cRZRect& area, int32_t size) {
    Plan plan;
    // A size outside 1 to 128 leaves plan.size at 0, which both callers test before they use the
    // rest.
    if (size <= 0 || size > 128) return plan;
    plan.size = size;
    // The smaller quotient keeps the cells square and the whole lot in view: 800 by 600 with size
    // 64 gives min(760 / 64, 540 / 64) = 8. The plan then starts at left 144, top 64.
    plan.cell = std::max(1, std::min((area.right - area.left - 40) / size, (area.bottom - area.top - 60) / size));
    plan.left = area.left + (area.right - area.left - plan.cell * size) / 2;
    plan.top = area.top + 40 + (area.bottom - area.top - 40 - plan.cell * size) / 2;
    return plan;
}

bool cShellFlatView::TileCentre(int32_t tileX, int32_t tileY, int32_t& x, int32_t& y) const {
    tova::iLotWorld* world = mWorld ? mWorld() : nullptr;
    if (world == nullptr) return false;
    const Plan plan = PlanIn({0, 0, Width(), Height()}, world->GetSize());
    if (plan.size == 0 || tileX < 0 || tileY < 0 || tileX >= plan.size || tileY >= plan.size) return false;
    x = plan.left + tileX * plan.cell + plan.cell / 2;
    y = plan.top + tileY * plan.cell + plan.cell / 2;
    return true;
}

void cShellFlatView::DrawPlan(cGZBuffer& buffer, tova::iLotWorld& world) {
    const cRZRect& area = mBufferArea;
    const Plan plan = PlanIn(area, world.GetSize());
    if (plan.size == 0) return;
    const int32_t size = plan.size, cell = plan.cell, left = plan.left, top = plan.top;
    const uint32_t grass[2] = {MakeColor(86, 152, 70), MakeColor(78, 142, 64)};
    const uint32_t floor = MakeColor(206, 184, 142), wall = MakeColor(40, 36, 44),
                   object = MakeColor(164, 70, 48);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const tova::TileLocation tile = tova::TileLocation::At(x, y, 1);
            const int32_t l = left + x * cell, t = top + y * cell;
            // Neighbouring tiles differ in the parity of x + y, so bare ground comes out as a
            // chequerboard.
            uint32_t colour = grass[(x + y) & 1];
            if (world.HasFloor(tile)) colour = floor;
            buffer.FillRect(colour, {l, t, l + cell, t + cell}, &area);
            if (world.GetObjectIdAt(tile) != 0) {
                const int32_t inset = std::max(1, cell / 5);
                buffer.FillRect(object, {l + inset, t + inset, l + cell - inset, t + cell - inset}, &area);
            }
        }
    // Walls over the tiles, on the sides each tile names.
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // The low four bits add up, each a strip 2 pixels wide inside the tile's own square: 1
            // left, 2 top, 4 right, 8 bottom. A value of 3 draws the top left corner.
            const int32_t sides = world.GetWallSides(tova::TileLocation::At(x, y, 1)).flags;
            if (sides == 0) continue;
            const int32_t l = left + x * cell, t = top + y * cell, r = l + cell, b = t + cell;
            if (sides & 1) buffer.FillRect(wall, {l, t, l + 2, b}, &area);
            if (sides & 2) buffer.FillRect(wall, {l, t, r, t + 2}, &area);
            if (sides & 4) buffer.FillRect(wall, {r - 2, t, r, b}, &area);
            if (sides & 8) buffer.FillRect(wall, {l, b - 2, r, b}, &area);
            if (sides & tova::kLotWallDiagonal16) buffer.DrawLine(l, b, r, t, wall, 2);
            if (sides & tova::kLotWallDiagonal32) buffer.DrawLine(l, t, r, b, wall, 2);
        }
}
