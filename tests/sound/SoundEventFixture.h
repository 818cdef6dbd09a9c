// The sound event layer on the offline sound service with manual clocks and
// a fake game state: a bank assembled from source into the test's SoundData
// folder (with the outdoor ambience score), and every debug line written
// down.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "SoundFixture.h"
#include "sound/cBoxX.h"
#include "sound/cFreshScore.h"
#include "sound/cHitEngine.h"
#include "sound/cSoundGameProvider.h"
#include "sound/cTrack.h"
#include "sound/iSoundGameState.h"
#include "tools/contentc/BankSources.h"

namespace sound_test {

// A game where a position in sixteenths projects to the screen at a
// sixteenth of its value; objects, person data and flagged tiles by hand.
class FakeSoundGameState : public iSoundGameState {
public:
    struct Thing {
        int32_t x = 0, y = 0, level = 1;
        std::map<int32_t, int32_t> data;  // a person when not empty
        float motive3 = 0;
        int32_t roomTiles = -1;
    };

    int32_t Zoom() const override { return zoom; }
    int32_t ZoomShift() const override { return zoomShift; }
    int32_t ViewLevel() const override { return viewLevel; }
    void ViewRect(int32_t& l, int32_t& t, int32_t& w, int32_t& h) const override {
        l = left;
        t = top;
        w = width;
        h = height;
    }
    int32_t SimulationSpeed() const override { return speed; }
    int32_t Hour() const override { return hour; }
    bool ObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) const override {
        const auto it = things.find(id);
        if (it == things.end()) return false;
        x = it->second.x;
        y = it->second.y;
        level = it->second.level;
        return true;
    }
    void Project(int32_t x, int32_t y, int32_t, int32_t& sx, int32_t& sy) const override {
        sx = x / 16;
        sy = y / 16;
    }
    void TileAt(int32_t, int32_t, int32_t, int32_t& tx, int32_t& ty) const override {
        tx = startX;
        ty = startY;
    }
    void LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const override {
        minX = minY = 0;
        maxX = maxY = lotLast;
    }
    uint8_t TileFlags(int32_t tx, int32_t ty, int32_t) const override {
        return allFlagged || flagged.count({tx, ty}) ? 4 : 0;
    }
    bool PersonData(int32_t id, int32_t index, int32_t& value) const override {
        const auto it = things.find(id);
        if (it == things.end() || it->second.data.empty()) return false;
        const auto word = it->second.data.find(index);
        value = word == it->second.data.end() ? 0 : word->second;
        return true;
    }
    bool Motive(int32_t id, int32_t index, float& value) const override {
        const auto it = things.find(id);
        if (it == things.end() || it->second.data.empty() || index != 3) return false;
        value = it->second.motive3;
        return true;
    }
    bool RoomTileCount(int32_t id, int32_t& tiles) const override {
        const auto it = things.find(id);
        if (it == things.end() || it->second.roomTiles < 0) return false;
        tiles = it->second.roomTiles;
        return true;
    }

    // Puts a thing where it projects to the screen point.
    void PlaceAtScreen(int32_t id, int32_t sx, int32_t sy, int32_t level = 1) {
        things[id].x = sx * 16;
        things[id].y = sy * 16;
        things[id].level = level;
    }

    int32_t zoom = 3, zoomShift = 0, viewLevel = 1;
    int32_t left = 0, top = 0, width = 640, height = 480;
    int32_t speed = 500, hour = 12;
    int32_t startX = 0, startY = 20, lotLast = 63;
    bool allFlagged = false;
    std::set<std::pair<int32_t, int32_t>> flagged;
    std::map<int32_t, Thing> things;
};

// Installs the fake game state for the test's run.
class GameStateTest : public SoundTest {
protected:
    GameStateTest() { cSoundGameProvider::SetGameState(&game); }
    ~GameStateTest() override { cSoundGameProvider::SetGameState(nullptr); }
    FakeSoundGameState game;
};

// The bank every event-layer test starts from: one-note tracks, plain and
// positional, and the events that name them.
inline const char* kEventBank = R"(bank events
patch 1 Beep SoundData\beep.wav
track 10 Plain 1024 0 0 1 0 one_note 1
track 11 Placed 1024 2 0 1 20 one_note 1
track 12 Quiet 1024 2 0 1 0 one_note 1
track 515 ModeMusic 1024 0 0 2 0 one_note 1
track 519 ModeSwitch 1024 0 0 2 0 one_note 1
track 2985 Night 1024 0 0 1 0 one_note 1
track 516 ModeList 1024 0 0 2 0 one_note 1
track 517 NhoodMusic 1024 0 0 2 0 one_note 1
track 2957 NhoodAmbience 1024 0 0 1 0 one_note 1
track 1551 NhoodExtra 1024 0 0 1 0 one_note 1
track 13 Asker 1024 0 0 1 0 asker 1
track 1911 StepInRoom 1024 2 0 1 20 one_note 1
equate Start 1
equate Plain 10
equate Placed 11
event take Start Plain
event fixed Start Plain 7
event nothing 0
event placed Start Placed
event footstep_grass Start Placed
event footstep_wood Start Placed
event footstep_x Start Plain
event missing_event Start 12
program one_note 1
NoteOnByte 0
WaitSamp
End
program asker 2
GetSrcParam 3 1 2
Loadb 4 100
Wait 4
End
)";

// The bank, its one-note sample and an empty ambience score in the test's
// SoundData folder.
class EventBankTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        cBoxX::ResetModes();
        WriteBankFiles();
    }

    std::string Root() const { return dir.Path().string() + "/"; }
    void WriteBankFiles() {
        std::filesystem::create_directories(dir / "SoundData" / "Outdoors");
        WriteWav("SoundData/beep.wav", platform::PcmFormat::Make(1, 22050, 16), Tone(2205, 1, 22050));
        BankImage image;
        std::string error;
        ASSERT_TRUE(AssembleBank("events.bank", kEventBank, image, error)) << error;
        ASSERT_TRUE(WriteBank(image, dir.Path().string(), error)) << error;
        cFreshScore score;
        score.header.rows = 8;
        score.header.columns = 8;
        std::ofstream((dir / "SoundData" / "Outdoors" / "vux_amb.fsc").string()) << WriteFreshScore(score, 7);
    }
};

class BoxXTest : public EventBankTest {
protected:
    void SetUp() override {
        EventBankTest::SetUp();
        box.SetSeed(3);
        box.SetDebugSink([this](const std::string& text) { debug += text; });
        ASSERT_TRUE(box.Init(Root(), Root(), Root()));
    }
    void TearDown() override { box.Shutdown(); }
    int32_t Run(int32_t code, int32_t id = 0, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        cBoxX::Command command{code, id, p1, p2, p3};
        return box.ProcessCommand(command);
    }
    cTrack* Track(uint32_t id) const { return dynamic_cast<cTrack*>(box.Engine()->GetObject(id)); }
    // A second bank folder, added after start-up, with the tracks of the
    // source (its first line names the bank).
    void AddBank(const std::string& source) {
        BankImage image;
        std::string error;
        ASSERT_TRUE(AssembleBank("added.bank", source, image, error)) << error;
        const std::filesystem::path root = dir / "added";
        ASSERT_TRUE(WriteBank(image, root.string(), error)) << error;
        box.AddBankFolder((root / "SoundData").string() + "/");
    }

    cBoxX box{service.get(), &callbacks};
    std::string debug;
};

}  // namespace sound_test
