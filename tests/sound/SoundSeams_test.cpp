// The sound player where the game reaches it: the start-up's sound step, a
// live object's play-sound and stop-sounds primitives, and interface sounds.
#include <gtest/gtest.h>

#include "../simulation/PrimitiveFixture.h"
#include "SoundEventFixture.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/StartupServices.h"
#include "gamedata/iSoundStartup.h"
#include "simulation/cSimulator.h"
#include "sound/LotSoundGameState.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundPlayer.h"

using namespace sound_test;

namespace {

// Drives the sound player through the routes the game uses: loading a GlobalContext creates and
// installs it, an object's primitives start and stop tracks through the installed player, and
// LotSoundGameState answers questions from the current context. These routes meet in process-wide
// pointers for the sound start-up, the player, the game state and the context. Whatever a test
// installs there is its own local or member, so it must be taken out again before that object
// dies. Here destroying the context is what clears the installed player, and the start-up is
// cleared by hand afterwards.
TEST_F(EventBankTest, TheStartUpMakesInstallsAndReleasesThePlayer) {
    std::filesystem::create_directories(dir / "GameData");
    std::ofstream((dir / "GameData" / "lotpos.txt").string()) << "0 0\n";
    tova::SoundStartup sounds(service.get(), &callbacks);
    tova::SetSoundStartup(&sounds);
    tova::StartupServices services;
    auto context = std::make_unique<tova::GlobalContext>();
    context->dataRoot = Root();
    context->startup = &services;
    context->pixelLayout = tova::kPixelLayout565;
    ASSERT_TRUE(context->LoadGameData(7, 640, 480, Root(), Root(), ""));
    ASSERT_NE(context->soundPlayer, nullptr);
    EXPECT_TRUE(context->soundPlayer->IsInitialised());
    EXPECT_EQ(tova::GetSoundPlayer(), context->soundPlayer);
    EXPECT_TRUE(tova::GetSoundPlayer()->TryPlay("take", 3));
    context.reset();
    EXPECT_EQ(tova::GetSoundPlayer(), nullptr);
    tova::SetSoundStartup(nullptr);
}

// Relies on no sound start-up being installed, which is why the test above sets it back to null;
// the services then return a null player instead of failing.
TEST(SoundStartupNone, WithoutASoundStartUpThereIsNoPlayer) {
    tova::StartupServices services;
    EXPECT_EQ(services.CreateSoundPlayer(7, "a", "b"), nullptr);
}

// A live object on a fake lot playing and stopping sounds through the
// installed player (the event layer traces what it maps).
class SoundPrimitives : public tova_test::PrimitiveFixture {
protected:
    // Bank files are written and the fake game state is installed before the player's Init, and
    // the player becomes the global one only once it reports itself initialised.
    void SetUp() override {
        PrimitiveFixture::SetUp();
        ASSERT_TRUE(bank.service->Init());
        std::filesystem::create_directories(dir / "SoundData" / "Outdoors");
        // Creates a zero-length file for the bank's sample name; the test here looks at track
        // state, not at mixed audio.
        std::ofstream(dir / "SoundData" / "beep.wav", std::ios::binary);
        BankImage image;
        std::string error;
        ASSERT_TRUE(AssembleBank("events.bank", kEventBank, image, error)) << error;
        ASSERT_TRUE(WriteBank(image, dir.Path().string(), error)) << error;
        cSoundGameProvider::SetGameState(&game);
        player.Init(1, dir.Path().string() + "/", dir.Path().string() + "/");
        ASSERT_TRUE(player.IsInitialised());
        tova::SetSoundPlayer(&player);
    }
    // Uninstalls the player before shutting it down, so nothing can reach a closed player through
    // the global pointer. The game state is cleared as well because the fake is a member of this
    // fixture.
    void TearDown() override {
        tova::SetSoundPlayer(nullptr);
        player.Shutdown();
        cSoundGameProvider::SetGameState(nullptr);
    }
    // Gives null when the engine's object under this id is not a cTrack.
    cTrack* Track(uint32_t id) const { return dynamic_cast<cTrack*>(player.Layer()->Engine()->GetObject(id)); }

    tova_test::ScratchDir dir;
    cSoundServiceHost bank;
    FakeSoundGameState game;
    // Declared after bank and game: it takes its service and callbacks from bank, and as the last
    // member it is destroyed first, while both still exist.
    tova::cSoundPlayer player{bank.service.get(), &bank.callbacks};
};

// The object's FWAV resource 5 holds the zero-terminated name "placed", and the first operand word
// of PlaySound selects it. The bank maps that event to track 11. Screen point (320, 240) is the
// middle of the fake's 640 by 480 view, stored as position (5120, 3840). Stopping goes by object,
// and this one is the track's only source, so the track ends.
TEST_F(SoundPrimitives, PlaySoundAndStopSoundsReachThePlayer) {
    own.Add(TypeCode("FWAV"), 5, {'p', 'l', 'a', 'c', 'e', 'd', 0});
    auto* me = Obj();
    game.PlaceAtScreen(me->GetId(), 320, 240);
    EXPECT_EQ(Prim(*me, "PlaySound" + tova_test::Words(5, 0, 0), 0), 1);
    ASSERT_TRUE(Track(11)->IsRunning());
    EXPECT_EQ(player.Layer()->SourcesOf(11), std::vector<int32_t>{me->GetId()});
    EXPECT_EQ(Track(11)->GetVar(19), 1024);
    EXPECT_EQ(Prim(*me, "StopSounds" + tova_test::Words(0), 0), 1);
    EXPECT_FALSE(Track(11)->IsRunning()) << "the object's sounds stopped";
}

// The game state over the lot the context makes current.
class LotSoundGameStateTest : public tova_test::PrimitiveFixture {
protected:
    // Saves the current context and puts this fixture's in its place; TearDown restores it so
    // later tests do not see a dead object. The state member is built before this runs, so it has
    // to look the context up when asked.
    void SetUp() override {
        PrimitiveFixture::SetUp();
        simulator.SetObjectModule(&module);
        context.simulator = &simulator;
        previous = tova::gGlobalContext;
        tova::gGlobalContext = &context;
    }
    void TearDown() override { tova::gGlobalContext = previous; }

    tova::cSimulator simulator;
    tova::GlobalContext context;
    tova::GlobalContext* previous = nullptr;
    LotSoundGameState state;
};

TEST_F(LotSoundGameStateTest, ReadsTheLotTheSimulatorAndTheClock) {
    auto* thing = Ground();
    thing->SetPosition(At(5, 6));
    thing->SetLevel(2);
    int32_t x = 0, y = 0, level = 0;
    ASSERT_TRUE(state.ObjectPosition(thing->GetId(), x, y, level));
    EXPECT_EQ(x, At(5, 6).x);
    EXPECT_EQ(y, At(5, 6).y);
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(state.ObjectPosition(999, x, y, level));
    // A negative id is refused just like the unknown 999 above.
    EXPECT_FALSE(state.ObjectPosition(-3, x, y, level));

    simulator.SetGlobal(tova::kSimHour, 21);
    EXPECT_EQ(state.Hour(), 21);
    simulator.SetSpeed(700);
    EXPECT_EQ(state.SimulationSpeed(), 700);

    world.flags[tova_test::Key(tova::TileLocation::At(3, 4, 1))] = 4;
    EXPECT_EQ(state.TileFlags(3, 4, 1), 4);
    // The swapped coordinates must read 0, which catches an exchange of x and y in the lookup.
    EXPECT_EQ(state.TileFlags(4, 3, 1), 0);
    // The starting values differ from the expected bounds, so an output left unwritten shows up as
    // a failure.
    int32_t minX = -1, maxX = 0, minY = -1, maxY = 0;
    state.LotBounds(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 0);
    // The upper bound is inclusive: the last tile, not the lot's size.
    EXPECT_EQ(maxX, world.size - 1);

    int32_t value = 0;
    float motive = 0;
    // The thing exists, as the position check showed, so these refusals come from its kind and not
    // from an unknown id.
    EXPECT_FALSE(state.PersonData(thing->GetId(), 58, value)) << "an object is no person";
    EXPECT_FALSE(state.Motive(thing->GetId(), 3, motive));
    EXPECT_FALSE(state.RoomTileCount(thing->GetId(), value)) << "the context has no house";
    // No person view: the whole lot at zoom 3 on level 1, an empty view.
    EXPECT_EQ(state.Zoom(), 3);
    EXPECT_EQ(state.ViewLevel(), 1);
}

}  // namespace
