/*
 * Compiles the text of a lot source into a house file. CompileLot goes through the text line by
 * line and applies each statement at once to a cFixedWorld in memory, so the order of the lines
 * counts and the size has to come before any statement that draws on the world. Lines that
 * ParseLotExtra takes are gathered in a LotExtras instead. Nothing is written until the whole text
 * has been accepted; then the wall faces are settled, the pool deck is computed, and the file is
 * saved through SaveLotLayers or, when there are extras, WriteWholeLot.
 */
#include "tools/contentc/LotSources.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/FileSystem.h"
#include "tools/contentc/HouseSources.h"
#include "world/LotFile.h"
#include "world/cFixedWorld.h"
#include "world/tools/cPoolTool.h"
#include "world/undo/WallUndoable.h"

namespace {

constexpr int32_t kHouseFileVersion = 53;

// The whole word has to be a decimal number: strtol stops at the first character it can't use, so
// "12x" leaves end on the 'x' and fails. A number too big for a long comes back clamped without an
// error, which leaves range checks to the caller.
bool ToInt(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

// What a wall statement lays: its style and wallpaper, on which storey.
struct WallLook {
    int32_t style = 0, paper = 0, level = 1;
};

// Reads the tile's wall record, changes one side and writes it back, so walls on the tile's other
// sides stay. The flag is added with |=, while style and paper are overwritten; that is how a
// later run over the same edge takes the place of an earlier one.
void SetSide(cFixedWorld& world, int32_t x, int32_t y, int32_t side, const WallLook& look) {
    const TileLocation tile = TileLocation::At(x, y, look.level);
    WallInfo info = world.GetWallInfo(tile);
    info.flags |= side;
    info.style[WallSideIndex(side)] = look.style;
    info.SetPattern(side, 0, look.paper);
    world.SetWallInfo(tile, info);
}

// A wall along a grid line between two points; false when it is neither
// horizontal nor vertical or leaves the grid.
bool AddRun(cFixedWorld& world, long x0, long y0, long x1, long y1, const WallLook& look) {
    const int32_t n = world.GetSize();
    // Sorting the ends lets a run be given in either direction, and the loops below only count
    // upwards.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Grid points go from 0 to n inclusive, one more than there are tiles. The last two tests turn
    // down a slanted run and one of no length.
    if (x0 < 0 || y0 < 0 || x1 > n || y1 > n || (x0 != x1 && y0 != y1) || (x0 == x1 && y0 == y1)) return false;
    if (y0 == y1) {
        for (long x = x0; x < x1; ++x) {
            if (x >= n) return false;
            // A horizontal line is stored as side 2 of the tiles in row y0. The last line has no
            // such row, so it becomes side 8 of the row before: with size 24, a run at y 24 goes
            // on the tiles of row 23.
            if (y0 < n) SetSide(world, x, y0, kWallSide2, look);
            else SetSide(world, x, y0 - 1, kWallSide8, look);
        }
    } else {
        for (long y = y0; y < y1; ++y) {
            if (y >= n) return false;
            // The same for columns: side 1 of column x0, or side 4 of the last column when the
            // line is the lot's far edge.
            if (x0 < n) SetSide(world, x0, y, kWallSide1, look);
            else SetSide(world, x0 - 1, y, kWallSide4, look);
        }
    }
    return true;
}

bool AddDiagonalRun(cFixedWorld& world, long x0, long y0, long x1, long y1, const WallLook& look) {
    const int32_t n = world.GetSize();
    const long dx = x1 - x0, dy = y1 - y0;
    // Equal lengths on both axes make the run exactly diagonal; with dx not 0, dy can't be 0
    // either.
    if (dx == 0 || std::labs(dx) != std::labs(dy)) return false;
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 > n || y0 > n || x1 > n || y1 > n) return false;
    const long sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    // The two directions of one diagonal give the same kind: 2 2 to 5 5 and 5 5 to 2 2 both have
    // equal signs and take kWallDiag32, while 2 5 to 5 2 takes kWallDiag16.
    const int32_t diagonal = sx == sy ? kWallDiag32 : kWallDiag16;
    for (long i = 0; i < std::labs(dx); ++i) {
        const long px = x0 + i * sx, py = y0 + i * sy;
        // The tile crossed by a step is named by its lower corner, whichever way the run goes: the
        // step from (5,2) to (4,3) crosses tile (4,2).
        const TileLocation tile = TileLocation::At(std::min(px, px + sx), std::min(py, py + sy), look.level);
        WallInfo info = world.GetWallInfo(tile);
        info.flags |= diagonal;
        info.style[WallSideIndex(diagonal)] = look.style;
        for (int32_t kind : DiagonalFaceKinds(diagonal)) info.SetPattern(diagonal, kind, look.paper);
        world.SetWallInfo(tile, info);
    }
    return true;
}

}  // namespace

bool CompileLot(const std::string& name, const std::string& text, const std::string& root, std::string& error) {
    std::istringstream in(text);
    std::string line, output;
    int number = 0;
    std::unique_ptr<cFixedWorld> world;
    LotExtras extras;
    auto fail = [&](const std::string& message) {
        error = name + ":" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& verb = w[0];
        if (verb == "lot" && w.size() == 2) {
            output = w[1];
            continue;
        }
        std::string extraError;
        // True means the line was taken, even if its values were bad; extraError tells the two
        // apart. A taken line skips the number conversion and the size check below, so it may
        // stand before the size.
        if (ParseLotExtra(verb, w, line, number, extras, extraError)) {
            if (!extraError.empty()) return fail(extraError);
            continue;
        }
        std::vector<long> v;
        for (size_t i = 1; i < w.size(); ++i) {
            long value = 0;
            if (!ToInt(w[i], value)) return fail("not a number: " + w[i]);
            v.push_back(value);
        }
        if (verb == "size") {
            if (world) return fail("the size is given once");
            if (v.size() != 1 || v[0] < kMinWorldSize || v[0] > kMaxWorldSize) return fail("size takes 4 to 64");
            world = std::make_unique<cFixedWorld>(static_cast<int32_t>(v[0]));
            continue;
        }
        if (!world) return fail("the size comes before " + verb);
        const int32_t n = world->GetSize();
        // Checks the first four values as an inclusive rectangle of tiles, hence < n where the
        // corner rectangle of altitude allows n. The count is tested first, which keeps v[0] to
        // v[3] from being read when they are absent.
        auto tileRect = [&](size_t count) {
            return v.size() >= count && v[0] >= 0 && v[1] >= 0 && v[2] >= v[0] && v[3] >= v[1] && v[2] < n && v[3] < n;
        };
        if (verb == "ground" && v.size() == 1 && v[0] >= 0 && v[0] <= 255) {
            // Corners run to n inclusive: a lot of size 24 has 25 by 25 of them.
            for (int32_t x = 0; x <= n; ++x)
                for (int32_t y = 0; y <= n; ++y) world->SetCornerHeight(x, y, static_cast<uint8_t>(v[0]));
        } else if (verb == "altitude" && v.size() == 5 && v[0] >= 0 && v[1] >= 0 && v[2] >= v[0] && v[3] >= v[1] &&
                   v[2] <= n && v[3] <= n && v[4] >= 0 && v[4] <= 255) {
            // Corner heights of the corners x0..x1, y0..y1 (a lot of size n has n + 1 a side).
            for (long x = v[0]; x <= v[2]; ++x)
                for (long y = v[1]; y <= v[3]; ++y)
                    world->SetCornerHeight(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<uint8_t>(v[4]));
        } else if (verb == "grass" && v.size() == 5 && tileRect(5) && v[4] >= -128 && v[4] <= 127) {
            for (long x = v[0]; x <= v[2]; ++x)
                for (long y = v[1]; y <= v[3]; ++y) world->Grass().At(x, y) = static_cast<int8_t>(v[4]);
        } else if (verb == "highlight" && v.size() == 5 && tileRect(5) && v[4] >= 0 && v[4] <= 2) {
            // 1 green, 2 red, 0 none: the ground's highlight of those tiles.
            for (long x = v[0]; x <= v[2]; ++x)
                for (long y = v[1]; y <= v[3]; ++y) world->Highlights().At(x, y) = static_cast<uint8_t>(v[4]);
        } else if (verb == "margin" && v.size() == 1 && v[0] >= 1 && v[0] * 2 < n) {
            // MarkOutsideArea is given one less than the margin, so margin 1 passes 0 for all four
            // sides. The test v[0] * 2 < n limits a lot of size 24 to a margin of 11.
            const int32_t m = static_cast<int32_t>(v[0]) - 1;
            world->MarkOutsideArea(m, m, m, m);
        } else if ((verb == "wall" || verb == "box" || verb == "diagonal") && (v.size() == 6 || v.size() == 7) &&
                   v[4] >= 0 && v[4] <= 255 && v[5] >= 0 && v[5] <= 255) {
            const WallLook look{static_cast<int32_t>(v[4]), static_cast<int32_t>(v[5]),
                                v.size() == 7 ? static_cast<int32_t>(v[6]) : 1};
            if (look.level != 1 && look.level != 2) return fail("walls stand on level 1 or 2");
            bool ok = false;
            if (verb == "wall") {
                ok = AddRun(*world, v[0], v[1], v[2], v[3], look);
            } else if (verb == "diagonal") {
                ok = AddDiagonalRun(*world, v[0], v[1], v[2], v[3], look);
            } else {
                // Unlike a wall, a box needs its corners in rising order. Its four sides are
                // ordinary runs with the same look.
                ok = v[0] < v[2] && v[1] < v[3] && AddRun(*world, v[0], v[1], v[2], v[1], look) &&
                     AddRun(*world, v[0], v[3], v[2], v[3], look) && AddRun(*world, v[0], v[1], v[0], v[3], look) &&
                     AddRun(*world, v[2], v[1], v[2], v[3], look);
            }
            if (!ok) return fail("the " + verb + " does not lie on the lot's grid lines");
        } else if (verb == "floor" && (v.size() == 5 || v.size() == 6) && tileRect(5) && v[4] >= 0 && v[4] <= 255) {
            const long level = v.size() == 6 ? v[5] : 1;
            if (level != 1 && level != 2) return fail("floors lie on level 1 or 2");
            for (long x = v[0]; x <= v[2]; ++x)
                for (long y = v[1]; y <= v[3]; ++y) world->Floors(static_cast<int32_t>(level))->At(x, y) = static_cast<uint8_t>(v[4]);
        } else if ((verb == "pool" || verb == "water") && v.size() == 4 && tileRect(4)) {
            // The source names the last tile, while the rectangle takes the coordinate after it:
            // pool 3 3 5 6 ends at 6 and 7 and covers 3 by 4 tiles.
            const TileRect rect{TileLocation::At(v[0], v[1], 1), static_cast<int32_t>(v[2] + 1), static_cast<int32_t>(v[3] + 1)};
            if (verb == "pool") world->GetPoolLayer()->AddPoolRect(rect);
            else world->GetWaterLayer()->AddWaterRect(rect);
        } else {
            // The branches above test their values together with the keyword, so a known statement
            // with a value out of range ends up here too.
            return fail("unknown statement or wrong values: " + line);
        }
    }
    if (!world) return fail("a lot needs its size");
    if (output.empty()) return fail("a lot needs its output name ('lot PATH')");
    // Written as the wall tool leaves its walls, so the first edit on the
    // lot rewrites only what it draws.
    SettleWallFaces(*world, 1);
    SettleWallFaces(*world, 2);
    // Pools carry the deck the pool tool would lay round them, so that the
    // first pool dug keeps the old pool's deck as the lot shows it.
    cPoolTool::ComputeDeck(*world, *world->GetPoolLayer());
    // The path holds at least the '/' added here, so find_last_of finds one and the folder part
    // can be cut off.
    const std::string path = root + "/" + output;
    const size_t slash = path.find_last_of('/');
    platform::CreateDirectories(path.substr(0, slash));
    if (extras.Any()) return WriteWholeLot(name, *world, extras, root, path, error);
    std::string saveError;
    if (SaveLotLayers(*world, path, kHouseFileVersion, saveError) != 0) {
        // The source itself was fine by now, so this message names the file without a line number.
        error = name + ": cannot write " + path + (saveError.empty() ? "" : ": " + saveError);
        return false;
    }
    return true;
}
