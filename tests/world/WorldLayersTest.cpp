/*
 * Saves the layers of a 64-tile world into a resource file, loads them into another world and
 * compares the cells. The version number passed to the save decides which layer ids are written;
 * the one passed to the load decides which are read, whatever else the file holds. A load is all
 * or nothing: when a layer is refused, the world must stay as it was, which is checked by copying
 * its cells before and after. Layers a file does not have are cleared, so the tests first dirty
 * the target world to prove that nothing of the previous lot remains.
 */
#include <gtest/gtest.h>

#include "support/ScratchDir.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "resfile/IFFResFile2.h"
#include "resfile/MemResFile.h"
#include "world/ArryResource.h"
#include "world/cRotatableWorld.h"

namespace {

// A resource file whose writes of one id fail.
struct FailingFile : MemResFile {
    // -1 matches none of the layer ids, so by default every write goes through.
    ResId failId = -1;
    // Set this together with failId: with 0 the write would be skipped but still reported as a
    // success.
    int code = 0;
    int WriteResource(MemHandle h) override {
        ResId id = 0;
        // Returns before the base class is reached, so bytes stored earlier under this id are left
        // alone.
        if (GetId(h, id) == 0 && id == failId) return mError = code;
        return MemResFile::WriteResource(h);
    }
};

std::vector<ResId> StoredIds(MemResFile& file) {
    std::vector<ResId> ids;
    // Resource indexes start at 1, so the count itself is a valid index.
    for (int i = 1; i <= file.CountResources(kArryType); ++i) {
        MemHandle h = file.GetIndexedResource(kArryType, i, nullptr);
        ResId id = 0;
        file.GetId(h, id);
        ids.push_back(id);
    }
    // Sorted so that the comparison does not depend on the order in which the layers were written.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string LabelOf(MemResFile& file, ResId id) {
    std::string label;
    file.GetLabel(file.GetResource(kArryType, id, nullptr), label);
    return label;
}

std::vector<uint8_t> Stored(MemResFile& file, ResId id) {
    std::vector<uint8_t> bytes;
    file.GetStored(kArryType, id, bytes);
    return bytes;
}

// Works whether or not the id is present, and deletes first so that the id is not held twice. The
// tests use it to put back a removed layer and to add a highlights layer that was never saved.
void Replace(MemResFile& file, ResId id, const std::vector<uint8_t>& bytes) {
    if (MemHandle h = file.GetResource(kArryType, id, nullptr)) file.DeleteResource(h);
    // An empty vector is passed on as size 0, and its data() may then be null.
    file.AddStored(kArryType, id, bytes.data(), static_cast<int32_t>(bytes.size()));
}

void Remove(MemResFile& file, ResId id) {
    if (MemHandle h = file.GetResource(kArryType, id, nullptr)) file.DeleteResource(h);
}

// A world whose every saved layer holds something recognisable.
void Furnish(cFixedWorld& w) {
    // The terrain comes first and the marked cells after it, so nothing here can overwrite a mark.
    w.RandomTerrain();
    w.Ground().At(5, 6) = 3;
    // Grass and target grass get different values, so a load that swaps them or copies one over
    // the other is noticed.
    w.Grass().At(7, 8) = -20;
    w.TargetGrass().At(7, 8) = 40;
    for (int level = 1; level <= 2; ++level) {
        // The level is part of each value, 21 and 22 for the floors or 0x09 and 0x0A for the
        // flags, so that storeys read in the wrong order do not compare equal.
        w.Floors(level)->At(10, 11) = static_cast<uint8_t>(20 + level);
        w.Objects(level)->At(12, 13) = static_cast<uint16_t>(3000 + level);
        w.Flags(level)->At(14, 15) = static_cast<uint8_t>(0x08 | level);
        WallInfo wall;
        wall.flags = kWallSide1;
        wall.style[0] = 1;
        wall.pattern[0] = static_cast<int32_t>(40 + level);
        w.SetWallInfo(TileLocation::At(16, 17, level), wall);
    }
    w.GetPoolLayer()->At(20, 21) = 4;
    w.GetWaterLayer()->At(22, 23) = 1;
}

bool Same(const _c2DArray& a, const _c2DArray& b) {
    // The sizes are compared first because memcmp would otherwise read past the end of the smaller
    // array.
    return a.CellAreaBytes() == b.CellAreaBytes() && std::memcmp(a.Data(), b.Data(), a.CellAreaBytes()) == 0;
}

// The cells of every layer the house file holds.
std::vector<std::vector<uint8_t>> Snapshot(cFixedWorld& w) {
    std::vector<const _c2DArray*> layers = {&w.Altitude(),    &w.Ground(),        &w.Grass(),
                                            &w.TargetGrass(), w.GetPoolLayer(), w.GetWaterLayer()};
    for (int level = 1; level <= 2; ++level) {
        layers.insert(layers.end(), {w.Floors(level), w.Walls(level), w.Objects(level), w.Flags(level)});
    }
    std::vector<std::vector<uint8_t>> cells;
    // Copies the bytes, so a snapshot keeps its content when the world is changed later.
    for (const _c2DArray* a : layers) cells.emplace_back(a->Data(), a->Data() + a->CellAreaBytes());
    return cells;
}

}  // namespace

// Each row adds to the one before: 6 and 7 by version 22, the upper storey at 23, the pool's 9 by
// 38 and the water's 10 by 53. Upper storey ids are the lower ones plus 100, as in 2 and 102. Id
// 11 is missing throughout because a fresh world has no highlights.
TEST(WorldLayers, SavedIdsFollowTheVersion) {
    struct Case {
        int32_t version;
        std::vector<ResId> ids;
    };
    const Case cases[] = {
        {16, {0, 1, 2, 3, 4, 8}},
        {22, {0, 1, 2, 3, 4, 6, 7, 8}},
        {23, {0, 1, 2, 3, 4, 6, 7, 8, 101, 102, 103, 108}},
        {38, {0, 1, 2, 3, 4, 6, 7, 8, 9, 101, 102, 103, 108}},
        {53, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 101, 102, 103, 108}},
    };
    for (const Case& c : cases) {
        cFixedWorld world(64);
        MemResFile file;
        ASSERT_EQ(world.SaveLayers(file, c.version), 0) << c.version;
        EXPECT_EQ(StoredIds(file), c.ids) << c.version;
        // StoredIds looks at one resource type only; this makes sure the save wrote no other.
        EXPECT_EQ(file.CountTypes(), 1);
    }
    cFixedWorld world(64);
    MemResFile file;
    ASSERT_EQ(world.SaveLayers(file, 53), 0);
    EXPECT_EQ(LabelOf(file, 0), "altitude");
    EXPECT_EQ(LabelOf(file, 102), "walls2");
    EXPECT_EQ(LabelOf(file, 7), "target grass");
}

TEST(WorldLayers, RoundTripAtTheCurrentVersion) {
    cFixedWorld saved(64);
    Furnish(saved);
    MemResFile store;
    ASSERT_EQ(saved.SaveLayers(store, 53), 0);
    cFixedWorld loaded(64);
    // A value that differs from kNoLight, so the check after the load can tell a reset from a
    // table that was never touched.
    loaded.LightTable(1)->At(3, 3).offset[0] = 5;
    ASSERT_EQ(loaded.LoadLayers(store, 53), 0);
    EXPECT_TRUE(Same(saved.Altitude(), loaded.Altitude()));
    EXPECT_TRUE(Same(saved.Ground(), loaded.Ground()));
    EXPECT_TRUE(Same(saved.Grass(), loaded.Grass()));
    EXPECT_TRUE(Same(saved.TargetGrass(), loaded.TargetGrass()));
    EXPECT_TRUE(Same(*saved.GetPoolLayer(), *loaded.GetPoolLayer()));
    EXPECT_TRUE(Same(*saved.GetWaterLayer(), *loaded.GetWaterLayer()));
    for (int level = 1; level <= 2; ++level) {
        EXPECT_TRUE(Same(*saved.Floors(level), *loaded.Floors(level)));
        EXPECT_TRUE(Same(*saved.Walls(level), *loaded.Walls(level)));
        EXPECT_TRUE(Same(*saved.Objects(level), *loaded.Objects(level)));
        EXPECT_TRUE(Same(*saved.Flags(level), *loaded.Flags(level)));
    }
    EXPECT_EQ(loaded.LightTable(1)->At(3, 3).offset[0], kNoLight) << "light tables are reset";
    // rfind with position 0 tests for a prefix: it gives 0 when the name begins with "altitude"
    // and npos otherwise.
    EXPECT_EQ(loaded.Altitude().GetName().rfind("altitude", 0), 0u) << "layers named again";
}

TEST(WorldLayers, OlderVersionsLoadWhatTheyHad) {
    cFixedWorld saved(64);
    Furnish(saved);
    MemResFile store;
    // The store is saved once at version 53 and holds every layer Furnish fills. The loads below
    // pass older versions, so what they leave out is decided by the version and not by a layer
    // being absent.
    ASSERT_EQ(saved.SaveLayers(store, 53), 0);
    {
        // Version 22: level 1 only; level 2 floors, walls and objects cleared.
        cFixedWorld loaded(64);
        // A leftover on a cell where the file has nothing, so it can only vanish if the whole
        // layer is cleared.
        loaded.Floors(2)->At(1, 1) = 9;
        // What the previous lot left in layers the file does not have.
        loaded.Flags(2)->At(2, 2) = 0x08;
        loaded.GetPoolLayer()->At(3, 3) = 2;
        ASSERT_EQ(loaded.LoadLayers(store, 22), 0);
        EXPECT_EQ(loaded.Flags(2)->At(2, 2), 0) << "no upper storey in the file";
        EXPECT_EQ(loaded.GetPoolLayer()->At(3, 3), kNoPool) << "no pool in the file";
        EXPECT_TRUE(Same(*saved.Floors(1), *loaded.Floors(1)));
        EXPECT_EQ(loaded.Floors(2)->At(10, 11), 0);
        EXPECT_EQ(loaded.Floors(2)->At(1, 1), 0);
        EXPECT_EQ(loaded.Walls(2)->At(16, 17).mask, 0);
        EXPECT_EQ(loaded.Objects(2)->At(12, 13), 0);
        EXPECT_EQ(loaded.Flags(1)->At(14, 15), 0) << "flags joined at 36";
        EXPECT_EQ(loaded.GetPoolLayer()->At(20, 21), kNoPool) << "pool joined at 38";
        EXPECT_EQ(loaded.GetWaterLayer()->At(22, 23), kNoPool);
    }
    {
        // Version 16: grass is generated, not loaded.
        cFixedWorld loaded(64);
        ASSERT_EQ(loaded.LoadLayers(store, 16), 0);
        // The store does hold -20 for this cell, so any other value shows that the stored grass
        // was not used. The target then starts out equal to the generated grass.
        EXPECT_NE(loaded.Grass().At(7, 8), -20);
        EXPECT_TRUE(Same(loaded.Grass(), loaded.TargetGrass()));
    }
    {
        // Version 38: pool loaded, water cleared.
        cFixedWorld loaded(64);
        // The store holds 1 for this cell and the world 0, so kNoPool afterwards means the layer
        // was neither loaded nor left alone.
        loaded.GetWaterLayer()->At(22, 23) = 0;
        ASSERT_EQ(loaded.LoadLayers(store, 38), 0);
        EXPECT_EQ(loaded.GetPoolLayer()->At(20, 21), 4);
        EXPECT_EQ(loaded.GetWaterLayer()->At(22, 23), kNoPool);
        // Both flags and the upper storey are old enough for version 38, so this cell comes from
        // the file: 0x0A.
        EXPECT_EQ(loaded.Flags(2)->At(14, 15), 0x08 | 2);
    }
}

TEST(WorldLayers, MissingOrHostileLayersFailTheLoad) {
    cFixedWorld saved(64);
    Furnish(saved);
    // The ids mix layers of the whole lot with layers of both storeys. For each one the load is
    // refused twice, first with the layer absent and then with it present but of the wrong shape.
    for (int16_t id : {0, 4, 1, 102, 108, 6, 7}) {
        MemResFile store;
        ASSERT_EQ(saved.SaveLayers(store, 53), 0);
        // Taken before the layer is removed, because the second half of the loop puts these bytes
        // back with one changed.
        std::vector<uint8_t> bytes = Stored(store, id);
        Remove(store, id);
        // The lot in the world stays whole, not half the file's.
        cFixedWorld loaded(64);
        loaded.SetWallInfo(TileLocation::At(30, 31, 1), saved.GetWallInfo(TileLocation::At(16, 17, 1)));
        // Together with the wall this makes the world differ from the file and from a fresh one,
        // so neither a partial load nor a reset can pass for an untouched lot.
        loaded.GetPoolLayer()->At(2, 3) = 5;
        const auto before = Snapshot(loaded);
        EXPECT_EQ(loaded.LoadLayers(store, 53), kResNotFound) << id;
        EXPECT_EQ(Snapshot(loaded), before) << id;
        // One row fewer than the world's 64 while the length stays right, so the load has to
        // compare the shape and not just the byte count.
        bytes[4] = 63;  // rows
        Replace(store, id, bytes);
        EXPECT_EQ(loaded.LoadLayers(store, 53), kResBadData) << id;
        EXPECT_EQ(Snapshot(loaded), before) << id;
    }
    // A file without pool and water layers gives a lot without them.
    {
        MemResFile store;
        ASSERT_EQ(saved.SaveLayers(store, 53), 0);
        Remove(store, 9);
        Remove(store, 10);
        cFixedWorld loaded(64);
        // The load succeeds without the layer, but the old pool must not survive it.
        loaded.GetPoolLayer()->At(5, 5) = 2;
        EXPECT_EQ(loaded.LoadLayers(store, 53), 0);
        EXPECT_EQ(loaded.GetPoolLayer()->At(5, 5), kNoPool);
    }
    // One it holds that does not read (cut short, or empty) refuses the lot,
    // which stays as it was, instead of dropping the pool, water or
    // highlights without a word.
    for (int16_t id : {9, 10, 11})
        for (const std::vector<uint8_t>& damaged : {std::vector<uint8_t>{1, 2, 3}, std::vector<uint8_t>{}}) {
            MemResFile store;
            ASSERT_EQ(saved.SaveLayers(store, 53), 0);
            // The saved world has no highlights, so for 11 this adds the layer instead of
            // replacing it.
            Replace(store, id, damaged);
            cFixedWorld loaded(64);
            loaded.GetPoolLayer()->At(5, 5) = 2;
            const auto before = Snapshot(loaded);
            // Only a failure is asked for, not a particular code, since the two kinds of damage
            // need not report the same one.
            EXPECT_NE(loaded.LoadLayers(store, 53), 0) << id;
            EXPECT_EQ(Snapshot(loaded), before) << id;
        }
}

// Covers lot layers, both storeys and the pool and water layers, because a result dropped for any
// one of these writes would make a damaged save look complete. The file's own code has to come
// back unchanged.
TEST(WorldLayers, AFailedWriteIsReported) {
    for (int16_t id : {0, 2, 103, 7, 9, 10}) {
        cFixedWorld world(64);
        FailingFile store;
        store.failId = id;
        store.code = kFlatShortWrite;
        EXPECT_EQ(world.SaveLayers(store, 53), kFlatShortWrite) << id;
    }
}

TEST(WorldLayers, AFailedSaveOverStoredLayersKeepsThem) {
    cFixedWorld first(64);
    Furnish(first);
    FailingFile store;
    ASSERT_EQ(first.SaveLayers(store, 53), 0);
    const std::vector<uint8_t> before = Stored(store, 102);
    // An unfurnished world, so its upper walls differ from the stored ones and an overwrite would
    // show.
    cFixedWorld second(64);
    store.failId = 102;
    store.code = kFlatShortWrite;
    EXPECT_EQ(second.SaveLayers(store, 53), kFlatShortWrite);
    // Layer 102 is the one whose write failed, and the only one compared; the test says nothing
    // about layers written before it.
    EXPECT_EQ(Stored(store, 102), before);
    store.failId = -1;
    cFixedWorld loaded(64);
    ASSERT_EQ(loaded.LoadLayers(store, 53), 0);
    EXPECT_TRUE(Same(*first.Walls(2), *loaded.Walls(2)));
}

// Repeats the round trip through a real file, where the layers have to survive being written out
// and read back by a separate file object.
TEST(WorldLayers, RoundTripThroughAHouseFileOnDisk) {
    tova_test::ScratchDir scratch;
    const std::string path = (scratch / "world_layers_roundtrip.iff").string();
    cFixedWorld saved(64);
    Furnish(saved);
    {
        // The scope ends the first file object before the second opens the same path, so the load
        // cannot be served from memory the save left behind.
        IFFResFile2 file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_EQ(file.Open(path), 0);
        ASSERT_EQ(saved.SaveLayers(file, 53), 0);
        // Checked, unlike the later close after reading, because a failure here would mean that
        // the saved layers may not have reached the disk.
        ASSERT_EQ(file.Close(), 0);
    }
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    cFixedWorld loaded(64);
    ASSERT_EQ(loaded.LoadLayers(file, 53), 0);
    // Closed before the comparisons, so the loaded world must own its cells and not point into the
    // file.
    file.Close();
    EXPECT_TRUE(Same(saved.Altitude(), loaded.Altitude()));
    EXPECT_TRUE(Same(*saved.Walls(2), *loaded.Walls(2)));
    EXPECT_TRUE(Same(saved.TargetGrass(), loaded.TargetGrass()));
    EXPECT_TRUE(Same(*saved.GetPoolLayer(), *loaded.GetPoolLayer()));
}

TEST(WorldLayers, HighlightsAreStoredOnlyWhenATileHasOneAndCleared) {
    cFixedWorld saved(64);
    // Two tiles with different values, so both the position and the kind of highlight have to
    // survive.
    saved.Highlights().At(5, 6) = 1;
    saved.Highlights().At(7, 8) = 2;
    MemResFile store;
    ASSERT_EQ(saved.SaveLayers(store, 53), 0);
    // The usual ids of version 53 with 11 added.
    EXPECT_EQ(StoredIds(store), (std::vector<ResId>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 101, 102, 103, 108}));
    EXPECT_EQ(LabelOf(store, 11), "highlights");
    cFixedWorld loaded(64);
    // Not highlighted in the file, so it has to be gone after the load.
    loaded.Highlights().At(1, 1) = 2;
    ASSERT_EQ(loaded.LoadLayers(store, 53), 0);
    EXPECT_TRUE(Same(saved.Highlights(), loaded.Highlights()));

    // A file without the layer leaves no highlight of the lot before.
    cFixedWorld plain(64);
    MemResFile bare;
    ASSERT_EQ(plain.SaveLayers(bare, 53), 0);
    // The same world is loaded again: it now carries the highlights of the first file, and the
    // second file has no layer to replace them with.
    ASSERT_EQ(loaded.LoadLayers(bare, 53), 0);
    EXPECT_TRUE(Same(plain.Highlights(), loaded.Highlights()));
    // A layer that does not read (cut short, or of another lot's shape)
    // refuses the load as any other layer does; the lot keeps its highlights.
    std::vector<uint8_t> otherShape = Stored(store, 11);
    // Guards the index on the next line, which needs at least five bytes.
    ASSERT_GT(otherShape.size(), 4u);
    otherShape[4] = 63;  // rows
    for (const std::vector<uint8_t>& damaged : {std::vector<uint8_t>{1, 2, 3}, otherShape}) {
        Replace(store, 11, damaged);
        cFixedWorld held(64);
        held.Highlights().At(2, 3) = 1;
        EXPECT_EQ(held.LoadLayers(store, 53), kResBadData);
        EXPECT_EQ(held.Highlights().At(2, 3), 1);
        // The file marks this cell with 1, so 0 shows that nothing of the refused layer was
        // applied.
        EXPECT_EQ(held.Highlights().At(5, 6), 0);
    }
}
