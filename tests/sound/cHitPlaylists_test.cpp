/*
 * Builds playlists from folders on disk and checks the hit lists and patches that appear in the
 * engine. A playlist is a hit list whose entries are the ids of further hit lists, one for each
 * group folder, and those hold the ids of patches made from the sound files. The tests go down the
 * same way, from the playlist's ids to a group's ids to a patch's path. List ids and patch ids are
 * counted apart, so 1 can be both a group and a patch.
 */
#include "sound/cHitPlaylists.h"

#include "TrackFixture.h"
#include "platform/FileDoor.h"
#include "sound/cHitList.h"
#include "sound/cSamplePatch.h"

using namespace sound_test;

namespace {

class PlaylistTest : public TrackTest {
protected:
    // A list that does not exist and one that is empty both give an empty result; a test that
    // needs the difference asks the engine for the list itself.
    std::vector<uint32_t> Ids(uint32_t list) {
        cHitList* hitList = engine.GetHitList(list);
        if (!hitList) return {};
        return {hitList->Available().begin(), hitList->Available().end()};
    }
    // Stays empty when the id has no object or the object is not a sample patch.
    std::string PatchPath(uint32_t id) {
        std::string path;
        if (auto* patch = dynamic_cast<cSamplePatch*>(engine.GetObject(id))) patch->GetName(path);
        return path;
    }
    std::string Root() const { return (dir / "root").string(); }
    std::string Music() const { return (dir / "music").string(); }
};

}  // namespace

TEST_F(PlaylistTest, EachSubfolderIsAGroupOfPatchesAndEveryEntryPlaysOnceBeforeRepeats) {
    WriteText("root/Music/Stations/Rock/g1/a.wav", "x");
    WriteText("root/Music/Stations/Rock/g1/b.wav", "x");
    WriteText("root/Music/Stations/Rock/g2/c.lnk", "x");
    WriteText("root/Music/Stations/Rock/loose.wav", "x");  // not in a group
    ASSERT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Stations\\Rock", 233));
    cHitList* playlist = engine.GetHitList(233);
    ASSERT_NE(playlist, nullptr);
    EXPECT_EQ(playlist->KeepOut(), 1000000u);
    EXPECT_TRUE(playlist->IsFixed());
    EXPECT_EQ(Ids(233), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Ids(1), (std::vector<uint32_t>{1, 2}));
    // Patch ids run on from group to group: g1 took 1 and 2, so the file in g2 gets 3.
    EXPECT_EQ(Ids(2), (std::vector<uint32_t>{3}));
    EXPECT_EQ(PatchPath(1), Root() + "/Music/Stations/Rock/g1/a.wav");
    EXPECT_EQ(PatchPath(3), Root() + "/Music/Stations/Rock/g2/c.lnk");  // a shortcut keeps its path
}

TEST_F(PlaylistTest, AnEmptyFolderFallsBackToTheMusicRoot) {
    // The folder exists but holds nothing, so the same relative path is tried under the music
    // root, and the patch's path starts there.
    std::filesystem::create_directories(dir / "root/Music/Modes/Buy");
    WriteText("music/Music/Modes/Buy/tune.wav", "x");
    ASSERT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Modes\\Buy", 221));
    ASSERT_EQ(Ids(221), (std::vector<uint32_t>{1}));
    EXPECT_EQ(PatchPath(Ids(1).at(0)), Music() + "/Music/Modes/Buy/tune.wav");
}

TEST_F(PlaylistTest, AFolderOfFilesOnlyIsItsOwnGroup) {
    WriteText("root/SoundData/TVStations/TV_Romance/a.wav", "x");
    WriteText("root/SoundData/TVStations/TV_Romance/b.wav", "x");
    ASSERT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "SoundData\\TVStations\\TV_Romance", 528));
    // With no subfolders, the folder itself becomes the one group, list 1, and both files go into
    // it.
    ASSERT_EQ(Ids(528), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Ids(1), (std::vector<uint32_t>{1, 2}));
}

// A folder by a sound file's name stands where the sound was: it is told
// by its path, and is neither a group of tracks nor a track.
TEST_F(PlaylistTest, AFolderNamedAsASoundIsToldNotPlayed) {
    std::filesystem::create_directories(dir / "root/Music/Modes/NhoodUS/nhoodus.wav");
    WriteText("root/Music/Stations/Rock/g1/a.wav", "x");
    // The upper-case extension still counts as a sound file's name.
    std::filesystem::create_directories(dir / "root/Music/Stations/Rock/g1/b.MP3");
    std::filesystem::create_directories(dir / "root/Music/Stations/Rock/c.wav");
    // Empties what earlier calls may have left, so the comparison at the end sees just what these
    // two builds told.
    platform::TakeRefusals();
    ASSERT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Modes\\NhoodUS", 223));
    ASSERT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Stations\\Rock", 233));
    EXPECT_TRUE(Ids(223).empty());
    ASSERT_EQ(Ids(233).size(), 1u);
    EXPECT_EQ(engine.ObjectCount(), 1u);
    EXPECT_EQ(PatchPath(1), Root() + "/Music/Stations/Rock/g1/a.wav");
    EXPECT_EQ(platform::TakeRefusals(),
              (std::vector<std::string>{Root() + "/Music/Modes/NhoodUS/nhoodus.wav is a folder, not a file",
                                        Root() + "/Music/Stations/Rock/c.wav is a folder, not a file",
                                        Root() + "/Music/Stations/Rock/g1/b.MP3 is a folder, not a file"}));
}

TEST_F(PlaylistTest, NothingIsBuiltFromEmptyFoldersOrAnEmptyName) {
    // A folder that is not there is no failure: the build succeeds and registers nothing.
    EXPECT_TRUE(cHitPlaylists::Build(engine, Root(), Music(), "SoundData\\TVStations\\TV_Action", 529));
    EXPECT_TRUE(Ids(529).empty());
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_FALSE(cHitPlaylists::Build(engine, Root(), Music(), "", 530));
    // The empty name is refused before a list is made for it.
    EXPECT_EQ(engine.GetHitList(530), nullptr);
}

TEST_F(PlaylistTest, NoFreeListIdRefusesThePlaylist) {
    // Takes each id from 1 to 2047, so none is left for a playlist or for its groups.
    for (uint32_t id = 1; id < 2048; ++id) engine.NewHitList(id);
    WriteText("root/Music/Modes/Build/g/a.wav", "x");
    EXPECT_FALSE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Modes\\Build", 0));
    EXPECT_FALSE(cHitPlaylists::Build(engine, Root(), Music(), "Music\\Modes\\Build", 222));
    // The refused builds leave no patches behind.
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(PlaylistTest, TheTableFollowsTheLanguageAndBuildsTheStarterFolders) {
    // Entry 6 is the one compared, as its folder changes with the language number.
    EXPECT_EQ(cHitPlaylists::FolderTable(1)[6].folder, "Music\\Modes\\NhoodUS");
    EXPECT_EQ(cHitPlaylists::FolderTable(2)[6].folder, "Music\\Modes\\Nhood");
    // Reads the data folder next to the binary directory, not files written by the test, so that
    // folder must be in place.
    const std::string data = std::string(TOVA_BIN_DIR) + "/../data";
    const std::vector<cHitPlaylist> built = cHitPlaylists::BuildAll(engine, data, data, 1);
    ASSERT_EQ(built.size(), 11u);
    EXPECT_EQ(built[0].objectId, 260u);
    // Each starter folder has to come out as exactly one group.
    for (const cHitPlaylist& playlist : built) EXPECT_EQ(Ids(playlist.hitListId).size(), 1u) << playlist.hitListId;
}
