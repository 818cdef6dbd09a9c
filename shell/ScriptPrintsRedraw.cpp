/*
 * Answers two queries on drawing: which rectangles the main view drew anew, and a hash of the
 * screen's pixels from a given row down. The first takes the view's own record and puts it in a
 * fixed order; the second locks the root window's draw buffer and reads it directly. Both give
 * text that a script can compare between two moments.
 */
#include "shell/ScriptPrintsRedraw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "shell/cDDDTovaView.h"
#include "shell/cTovaApp.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

namespace {

std::string DescribeRedrawn(cDDDTovaView& view) {
    cDDDTovaView::Redrawn redrawn = view.TakeRedrawn();
    if (redrawn.whole)
        return "whole";
    std::vector<cRZRect>& rects = redrawn.rects;
    const auto order = [](const cRZRect& a, const cRZRect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    };
    // Sorting makes the text independent of drawing order and brings equal rectangles together,
    // which the duplicate removal below needs, as it drops only neighbours.
    std::sort(rects.begin(), rects.end(), order);
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
    std::string text;
    for (const cRZRect& r : rects)
        text += (text.empty() ? "" : ", ") + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                std::to_string(r.right) + " " + std::to_string(r.bottom);
    return text.empty() ? "none" : text;
}

std::string DescribeScreen(int32_t firstRow, const cRZRect& arrow) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr != nullptr ? mgr->GetRootWin() : nullptr;
    cGZBuffer* screen = root != nullptr ? root->GetDrawBuffer() : nullptr;
    // A failed lock returns before any pixel is read; after a successful one no path leaves before
    // the unlock.
    if (screen == nullptr || !screen->Lock(64))
        return "none";
    const uint16_t* bits = screen->GetBits();
    // The pitch is in bytes and the pixels are 16 bits wide, so a pitch of 1600 steps 800 pixels a
    // row.
    const ptrdiff_t pitch = screen->GetPitch() / 2;
    uint64_t hash = 14695981039346656037ull;
    // A negative row starts at the top, and one past the bottom reads no pixel, leaving the hash
    // at its starting value.
    for (int32_t y = std::max(firstRow, 0); y < screen->Height(); ++y)
        for (int32_t x = 0; x < screen->Width(); ++x)
            if (x < arrow.left || x >= arrow.right || y < arrow.top || y >= arrow.bottom)
                hash = (hash ^ bits[y * pitch + x]) * 1099511628211ull;
    screen->Unlock(64);
    char text[24];
    // Zero padding keeps the text at 16 digits, which fit the buffer with the closing null.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::optional<std::string> DescribeRedrawPrint(cTovaApp& app, const std::string& name) {
    cDDDTovaView* view = app.GameView();
    if (name == "redrawn")
        return view != nullptr ? DescribeRedrawn(*view) : std::string("none");
    // The lot view's arrow over the selected person spins while the game is
    // paused: its pixels are left out.
    const tova::HouseViewer* viewer = app.Context() != nullptr ? app.Context()->houseViewer : nullptr;
    if (name.rfind("screenpicture ", 0) != 0)
        return std::nullopt;
    // The number starts after the 14 characters of the prefix, and a word that is not a number
    // reads as row 0.
    return DescribeScreen(std::atoi(name.c_str() + 14),
                          viewer != nullptr ? viewer->HeadArrowRect() : cRZRect{});
}

} // namespace shell
