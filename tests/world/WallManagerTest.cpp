/*
 * Builds small wall layouts on tiles and checks the posts and walls the manager derives from them.
 * A test writes sides and diagonals into the world, calls Update or Rebuild, and reads the lists
 * piece by piece or as one text from a describing function. Turning, lowering, cutaway and
 * settling act on pieces that are already built, so several tests hold a pointer or reference
 * across such a call and read the new state through it. The last test compares two worlds, one
 * rebuilt after display changes and one built from nothing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "world/cFixedWorld.h"
#include "support/RecordingViewer.h"
#include "world/walls/WallManager.h"
#include "world/TileAt.h"

namespace {

using tova_test::T;

class WallManagerTest : public ::testing::Test {
protected:
    cFixedWorld world{24};
    WallManager& walls() { return world.GetWallManager(); }

    // Reads the tile first and adds to it, so sides set earlier on the same tile survive; the
    // corner tiles of a room depend on this. The side must be a single flag, because it also
    // selects the style slot. Just the face on this tile gets the paper.
    void AddSide(int x, int y, int32_t side, int style = 1, int paper = 0) {
        WallInfo info = world.GetWallInfo(T(x, y));
        info.flags |= side;
        info.style[WallSideIndex(side)] = style;
        info.SetPattern(side, 0, paper);
        world.SetWallInfo(T(x, y), info);
    }
    void AddDiagonal(int x, int y, int32_t diagonal, int style, int frontPaper, int backPaper) {
        WallInfo info = world.GetWallInfo(T(x, y));
        info.flags |= diagonal;
        info.style[WallSideIndex(diagonal)] = style;
        const auto kinds = DiagonalFaceKinds(diagonal);  // 32: 1, 3; 16: 2, 4
        // A diagonal has two faces in one tile, and the order of the kinds depends on which way it
        // runs. For 32 the front paper goes to kind 1 and the back to kind 3; for 16 the front
        // goes to kind 4 and the back to kind 2.
        info.SetPattern(diagonal, diagonal == kWallDiag32 ? kinds[0] : kinds[1], frontPaper);
        info.SetPattern(diagonal, diagonal == kWallDiag32 ? kinds[1] : kinds[0], backPaper);
        world.SetWallInfo(T(x, y), info);
    }
    // A closed room over tiles x0..x1, y0..y1.
    void AddRoom(int x0, int y0, int x1, int y1) {
        // Sides 4 and 8 lie on the far edge of their tile, so the outline reaches one point past
        // the last tile: a room over tiles 5..7 has its corners at points 5 and 8.
        for (int x = x0; x <= x1; ++x) {
            AddSide(x, y0, kWallSide2, 1, 3);
            AddSide(x, y1, kWallSide8, 1, 3);
        }
        for (int y = y0; y <= y1; ++y) {
            AddSide(x0, y, kWallSide1, 1, 3);
            AddSide(x1, y, kWallSide4, 1, 3);
        }
    }

    // Every piece of a level, one line each, in list order.
    std::string Describe(int level = 1) {
        // The int casts make coordinates and masks print as digits even where a field is a byte
        // type, which a stream would write as a character. Walls without a post at an end are
        // marked open, so a lost post changes the text too.
        std::ostringstream out;
        for (const auto& p : walls().Posts(level))
            out << "post " << int(p->point.x) << "," << int(p->point.y) << " " << int(p->mask) << "\n";
        for (const auto& w : walls().Walls(level)) {
            out << "wall " << int(w->start.x) << "," << int(w->start.y) << "-" << int(w->end.x) << ","
                << int(w->end.y) << " d" << w->direction << " f" << w->frontFace << " :";
            for (const WallEntry& e : w->entries) out << " " << int(e.style) << "/" << int(e.front) << "/" << int(e.back);
            out << (w->startPost ? "" : " open-start") << (w->endPost ? "" : " open-end") << "\n";
        }
        return out.str();
    }
};

TEST_F(WallManagerTest, ClosedSquareIsFourPostsAndFourWalls) {
    AddRoom(5, 5, 7, 7);
    walls().Update();
    ASSERT_EQ(walls().Posts(1).size(), 4u);
    ASSERT_EQ(walls().Walls(1).size(), 4u);
    for (const auto& w : walls().Walls(1)) {
        EXPECT_EQ(w->entries.size(), 3u);
        ASSERT_NE(w->startPost, nullptr);
        ASSERT_NE(w->endPost, nullptr);
        EXPECT_EQ(w->startPost->point, w->start);
        EXPECT_EQ(w->endPost->point, w->end);
    }
    // Posts are listed from the back of the view to the front. Unturned, that puts the corner with
    // the smallest coordinates first and the opposite one last.
    EXPECT_EQ(walls().Posts(1).front()->point, T(5, 5));
    EXPECT_EQ(walls().Posts(1).back()->point, T(8, 8));
    EXPECT_TRUE(walls().Walls(2).empty());
    EXPECT_FALSE(walls().RebuildRequested(1));
}

TEST_F(WallManagerTest, StraightWallThroughAPointIsOneWall) {
    for (int x = 5; x <= 8; ++x) AddSide(x, 5, kWallSide2, 1, 4);
    walls().Update();
    // The start post has bit 8 for the wall leaving towards larger x, and the end post has bit 2
    // for the wall arriving from smaller x. The entries read style/front/back; the back stays 0
    // because AddSide papered one face.
    EXPECT_EQ(Describe(), "post 5,5 8\npost 9,5 2\nwall 5,5-9,5 d3 f0 : 1/4/0 1/4/0 1/4/0 1/4/0\n");
    EXPECT_EQ(walls().FindPost(T(7, 5)), nullptr);  // no post where nothing meets
}

TEST_F(WallManagerTest, TJunctionSplitsTheThroughWall) {
    for (int x = 5; x <= 8; ++x) AddSide(x, 5, kWallSide2);
    AddSide(7, 5, kWallSide1);
    AddSide(7, 6, kWallSide1);
    walls().Update();
    WallPost* junction = walls().FindPost(T(7, 5));
    ASSERT_NE(junction, nullptr);
    // Slot i belongs to mask bit 1 << i. Bits 2 and 8 are the two halves of the through wall and
    // bit 4 is the run towards larger y. Nothing arrives from smaller y, so bit 1 is clear and
    // slot 0 stays null.
    EXPECT_EQ(junction->mask, 2 | 4 | 8);
    EXPECT_EQ(walls().Walls(1).size(), 3u);
    EXPECT_NE(junction->slots[1], nullptr);
    EXPECT_NE(junction->slots[2], nullptr);
    EXPECT_NE(junction->slots[3], nullptr);
    EXPECT_EQ(junction->slots[0], nullptr);
}

TEST_F(WallManagerTest, FourQuarterTurnsGiveBackTheSameModel) {
    AddRoom(5, 5, 7, 7);
    // The two faces get different papers, so a face swap that is not taken back after four turns
    // shows up in the text.
    AddDiagonal(10, 10, kWallDiag32, 1, 7, 9);
    AddDiagonal(11, 11, kWallDiag32, 1, 7, 9);
    for (int x = 12; x <= 14; ++x) AddSide(x, 4, kWallSide2, 2);  // a fence
    walls().Update();
    const std::string start = Describe();
    for (int r = 1; r <= 4; ++r) {
        walls().SetRotation(r);
        for (const auto& w : walls().Walls(1)) {
            // Walls keep to four directions whatever the rotation, since a run whose turned end
            // would come first is reversed. The next check states the same rule through the
            // points: the end may not lie behind the start.
            EXPECT_TRUE(w->direction == 1 || w->direction == 3 || w->direction == 5 || w->direction == 6)
                << "rotation " << r << " direction " << w->direction;
            EXPECT_FALSE(PointIsBehind(w->end, w->start));
        }
        for (size_t i = 1; i < walls().Posts(1).size(); ++i)
            EXPECT_TRUE(PointIsBehind(walls().Posts(1)[i - 1]->point, walls().Posts(1)[i]->point));
    }
    EXPECT_EQ(Describe(), start);
}

TEST_F(WallManagerTest, AReversedDiagonalRunSwapsFaceKinds) {
    AddDiagonal(10, 10, kWallDiag32, 1, 7, 9);
    AddDiagonal(11, 11, kWallDiag32, 1, 7, 9);
    walls().Update();
    ASSERT_EQ(walls().Walls(1).size(), 1u);
    // The reference is taken before the turn and read after it, so SetRotation has to change the
    // wall in place instead of building a new list.
    const Wall& w = *walls().Walls(1)[0];
    EXPECT_EQ(w.direction, 5);
    EXPECT_EQ(w.entries[0].front, 7);
    EXPECT_EQ(w.entries[0].back, 9);
    walls().SetRotation(1);
    EXPECT_EQ(w.direction, 6);  // turned end lies before the turned start: reversed
    // Reversing the run exchanges its two sides as seen along it, so the papers must change places
    // as well, or each would show on the wrong face.
    EXPECT_EQ(w.entries[0].front, 9);
    EXPECT_EQ(w.entries[0].back, 7);
    EXPECT_EQ(w.startPost->point, w.start);
}

TEST_F(WallManagerTest, MirrorSettlingFillsDefaults) {
    for (int x = 5; x <= 6; ++x) AddSide(x, 5, kWallSide2, 255, 0);
    for (int x = 5; x <= 6; ++x) AddSide(x, 9, kWallSide2, 13, 0);
    walls().Update();
    walls().SettleMirror();
    const auto& list = walls().Walls(1);
    ASSERT_EQ(list.size(), 2u);
    // The unsettled style 255 becomes the plain style 1. Style 13 is kept, and its empty papers
    // turn into 250 on both faces.
    EXPECT_EQ(list[0]->entries[0].style, 1);
    EXPECT_EQ(list[1]->entries[0].style, 13);
    EXPECT_EQ(list[1]->entries[0].front, 250);
    EXPECT_EQ(list[1]->entries[1].back, 250);
}

TEST_F(WallManagerTest, InvalidMasksAndOpenEndsAreSafe) {
    // A side run through a point that a diagonal also reaches ({2, 8, 16}:
    // invalid), and the diagonal's run that ends there without a post.
    for (int x = 5; x <= 8; ++x) AddSide(x, 5, kWallSide2);
    // This diagonal runs from point (6,4) to (7,5), so it ends in the middle of the side run.
    AddDiagonal(6, 4, kWallDiag32, 1, 1, 1);
    walls().Update();
    EXPECT_EQ(walls().FindPost(T(7, 5)), nullptr);
    bool sawOpenEnd = false;
    for (const auto& w : walls().Walls(1)) {
        EXPECT_LE(w->entries.size(), 64u);
        if (w->endPost == nullptr) sawOpenEnd = true;
    }
    EXPECT_TRUE(sawOpenEnd);
    // No expectation follows these calls; they just have to get through walls whose end post is
    // null.
    walls().SetRotation(2);
    walls().SettleMirror();
    walls().SetRotation(0);
}

TEST_F(WallManagerTest, RefreshKeepsPiecesAndRereadsPapers) {
    for (int x = 5; x <= 6; ++x) AddSide(x, 5, kWallSide2, 1, 4);
    walls().Update();
    walls().SetRotation(3);
    // The address identifies the piece: a refresh must reread papers into the existing wall,
    // whereas a rebuild would be free to replace it.
    const Wall* before = walls().Walls(1)[0].get();
    // Tiles are written in world coordinates even while the view is turned, so after the turn back
    // the new paper 6 must appear in the first entry and 4 in the second.
    AddSide(5, 5, kWallSide2, 1, 6);
    walls().RequestRefresh(1);
    walls().Update();
    ASSERT_EQ(walls().Walls(1)[0].get(), before);
    EXPECT_EQ(walls().GetRotation(), 3);
    walls().SetRotation(0);
    EXPECT_EQ(Describe(), "post 5,5 8\npost 7,5 2\nwall 5,5-7,5 d3 f0 : 1/6/0 1/4/0\n");
    EXPECT_EQ(walls().Walls(1)[0]->saved.size(), 2u);
}


}  // namespace

namespace {

TEST(WallPieceTable, FortySevenDrawableMasks) {
    int drawable = 0;
    // The counter is an int because a byte would wrap at 255 and the loop would not end. 255 as a
    // result means that no piece exists for the mask.
    for (int mask = 0; mask < 256; ++mask)
        if (PostPieceOf(static_cast<uint8_t>(mask)) != 255) ++drawable;
    EXPECT_EQ(drawable, 47);
    // Without diagonal bits the piece number equals the mask. Masks with diagonals continue from
    // 16, and the full diagonal mask 240 takes the last number, 46, which agrees with a count of
    // 47.
    for (int mask = 0; mask < 16; ++mask) EXPECT_EQ(PostPieceOf(static_cast<uint8_t>(mask)), mask);
    const std::pair<int, int> named[] = {{16, 16}, {20, 17}, {41, 23}, {67, 29}, {134, 37}, {224, 45}, {240, 46}};
    for (const auto& [mask, piece] : named) EXPECT_EQ(PostPieceOf(static_cast<uint8_t>(mask)), piece) << mask;
    EXPECT_EQ(PostPieceOf(72), 255);
}

TEST(WallCaps, TableRowsAndSharedValues) {
    WallCapRecord a, b;
    ASSERT_TRUE(ChooseWallCap(4, a));
    ASSERT_TRUE(ChooseWallCap(6, b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(ChooseWallCap(8, a));
    ASSERT_TRUE(ChooseWallCap(9, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.slot, 3);
    EXPECT_EQ(a.face, 2);
    ASSERT_TRUE(ChooseWallCap(48, a));
    EXPECT_EQ(a.face, 16);
    EXPECT_EQ(a.stripWidth, 2);
    EXPECT_FALSE(ChooseWallCap(3, a));
    EXPECT_FALSE(ChooseWallCap(0, a));
}

TEST_F(WallManagerTest, WallsDownLowersPlainWallsAndKeepsFences) {
    for (int x = 5; x <= 6; ++x) AddSide(x, 5, kWallSide2, 1);
    for (int x = 5; x <= 6; ++x) AddSide(x, 9, kWallSide2, 2);   // fence
    for (int x = 5; x <= 6; ++x) AddSide(x, 12, kWallSide2, 3);  // door style
    walls().Update();
    walls().SetWallsDown(1, true);
    std::vector<int> flags;
    for (const auto& w : walls().Walls(1)) flags.push_back(w->entries[0].flags);
    // One value per wall, in list order by y: the plain wall is lowered (1), the fence stands (0),
    // and the door style is lowered with a further bit (1 + 8).
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 9}));
    const WallPost* post = walls().FindPost(T(5, 5));
    ASSERT_NE(post, nullptr);
    // Lowered and standing share out the bits of the post's mask. This post has the single bit 8,
    // which moves from one to the other and back below.
    EXPECT_EQ(post->lowered, 8);
    EXPECT_EQ(post->standing, 0);
    walls().SetWallsDown(1, false);
    for (const auto& w : walls().Walls(1))
        for (const WallEntry& e : w->entries) EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(post->standing, 8);
}

TEST_F(WallManagerTest, HalfCutawayCapsTheEntryNextToTheStandingHalf) {
    for (int x = 5; x <= 8; ++x) AddSide(x, 5, kWallSide2, 1);
    walls().Update();
    // One word per row y, with bit x standing for the tile in that column.
    uint64_t set[64] = {};
    for (int y = 4; y <= 5; ++y) set[y] = (1ull << 5) | (1ull << 6);  // the tiles on both sides of x 5..6
    walls().ApplyCutaway(1, set);
    const Wall& w = *walls().Walls(1)[0];
    ASSERT_EQ(w.entries.size(), 4u);
    EXPECT_EQ(w.entries[0].flags, 1);
    EXPECT_EQ(w.entries[1].flags, 1 | 4);  // lowered earlier in a direction-3 run: cap 4
    EXPECT_EQ(w.entries[2].flags, 0);
    EXPECT_EQ(w.entries[3].flags, 0);
    const WallPost* start = walls().FindPost(T(5, 5));
    EXPECT_EQ(start->lowered, 8);  // nothing stands beside it there
}

TEST_F(WallManagerTest, ChangedCutawayRedrawsOnlyChangedTiles) {
    tova_test::RecordingViewer view;
    walls().SetView(&view);
    for (int x = 5; x <= 8; ++x) AddSide(x, 5, kWallSide2, 1);
    walls().Update();
    EXPECT_EQ(view.redrawAll, 1);
    uint64_t set[64] = {};
    for (int y = 4; y <= 5; ++y) set[y] = (1ull << 5) | (1ull << 6);
    walls().ApplyCutaway(1, set);
    walls().Update();
    // Drops what the first cutaway reported, so the list holds just the tiles touched by the
    // difference between the two sets.
    view.redrawnTiles.clear();
    for (int y = 4; y <= 5; ++y) set[y] |= 1ull << 7;  // one entry more
    walls().ApplyCutaway(1, set);
    // Entry 1 loses its cap and entry 2 is lowered and capped: two tiles.
    std::vector<TileLocation> expected{T(6, 5), T(7, 5)};
    EXPECT_EQ(view.redrawnTiles, expected);
    // The view is a local while the world is a fixture member that outlives it, so the manager
    // must let go of the pointer here.
    walls().SetView(nullptr);
}

}  // namespace

namespace {

// Two rooms and a diagonal on a lot of its own.
void BuildKeptPiecesLot(cFixedWorld& world) {
    auto side = [&](int x, int y, int32_t s, int paper) {
        WallInfo info = world.GetWallInfo(T(x, y));
        info.flags |= s;
        info.style[WallSideIndex(s)] = 1;
        info.SetPattern(s, 0, paper);
        world.SetWallInfo(T(x, y), info);
    };
    for (int i = 3; i <= 6; ++i) {
        // Each side of the room gets its own paper, so a mix-up of sides or faces changes the
        // description.
        side(i, 3, kWallSide2, 4);
        side(i, 6, kWallSide8, 5);
        side(3, i, kWallSide1, 6);
        side(6, i, kWallSide4, 7);
    }
    for (int i = 10; i <= 12; ++i) side(i, 10, kWallSide2, 255);
    WallInfo diagonal = world.GetWallInfo(T(4, 4));
    diagonal.flags |= kWallDiag32;
    diagonal.style[WallSideIndex(kWallDiag32)] = 12;
    world.SetWallInfo(T(4, 4), diagonal);
}

// Every piece of both storeys with its display state, in list order.
std::string DescribeKeptPieces(WallManager& walls) {
    // Prints the display state as well as the shape, because leftovers such as lowered bits or
    // settled papers are what the comparison is after.
    std::ostringstream out;
    for (int level = 1; level <= 2; ++level) {
        for (const auto& p : walls.Posts(level))
            out << "post " << int(p->point.x) << "," << int(p->point.y) << " r" << p->rotation << " " << int(p->mask)
                << " " << int(p->lowered) << " " << int(p->standing) << " " << int(p->doors) << " "
                << int(p->capped) << " " << p->capExists[0] << p->capExists[1] << "\n";
        for (const auto& w : walls.Walls(level)) {
            out << "wall " << int(w->start.x) << "," << int(w->start.y) << "-" << int(w->end.x) << ","
                << int(w->end.y) << " r" << w->rotation << " d" << w->direction << " rooms " << w->rooms[0] << ","
                << w->rooms[1] << " saved " << w->saved.size() << " :";
            for (const WallEntry& e : w->entries)
                out << " " << int(e.flags) << "/" << int(e.style) << "/" << int(e.front) << "/" << int(e.back);
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace

TEST(WallManagerKeptPieces, ARebuildFromTheSameLayersIsARebuildFromNothing) {
    cFixedWorld world{24};
    BuildKeptPiecesLot(world);
    WallManager& walls = world.GetWallManager();
    walls.Rebuild(0);
    // The display changes the pieces, then the view turns.
    walls.SetWallsDown(1, true);
    walls.SettleMirror();
    walls.Update();
    walls.SetRotation(1);
    // Nothing on the tiles has changed, yet the pieces were lowered, settled and turned. The
    // result must carry the rotation but none of the other changes, just like a world that was
    // turned before its first build.
    walls.Rebuild(0);

    cFixedWorld fresh{24};
    BuildKeptPiecesLot(fresh);
    fresh.GetWallManager().SetRotation(1);
    fresh.GetWallManager().Rebuild(0);
    const std::string before = DescribeKeptPieces(walls);
    EXPECT_EQ(before, DescribeKeptPieces(fresh.GetWallManager()));

    // A changed wall is built anew.
    for (cFixedWorld* w : {&world, &fresh}) {
        WallInfo info = w->GetWallInfo(T(15, 15));
        info.flags |= kWallSide1;
        info.style[0] = 1;
        w->SetWallInfo(T(15, 15), info);
        w->GetWallManager().Rebuild(1);
    }
    const std::string after = DescribeKeptPieces(walls);
    EXPECT_EQ(after, DescribeKeptPieces(fresh.GetWallManager()));
    // Without this check the comparison above would also pass if both rebuilds had missed the new
    // wall.
    EXPECT_NE(after, before) << "the new wall is listed";
}
