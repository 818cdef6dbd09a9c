// The sound event layer: event mapping, the commands, positional levels,
// the timer's restarts on a manual clock and the mended faults.
#include <gtest/gtest.h>

#include "SoundEventFixture.h"
#include "support/Eventually.h"
#include "sound/cFreshPlayer.h"
#include "platform/Clock.h"
#include "sound/cHitControlGroup.h"
#include "sound/cGZSnd.h"
#include "sound/cSampleChannel.h"
#include "sound/cTrackPlayer.h"

#include <cmath>
#include <map>

using namespace sound_test;

namespace {

// A mapping's zero argument is filled from the caller, any other value stands. The second dispatch
// finds track 10 already started and must still replace its local 1, 42 by 7.
TEST_F(BoxXTest, MappingArgumentsMergeWithTheCallers) {
    ASSERT_TRUE(box.DispatchMappedEvent("take", 42, 0, 0));
    EXPECT_EQ(Track(10)->GetLocal(1), 42) << "p1 0 passes the caller's argument";
    ASSERT_TRUE(box.DispatchMappedEvent("fixed", 42, 0, 0));
    EXPECT_EQ(Track(10)->GetLocal(1), 7) << "p1 7 ignores it";
    EXPECT_TRUE(box.Engine()->IsActive(Track(10)));
}

// True says that the name has a mapping, not that anything sounds; an unknown name answers false
// in the next test.
TEST_F(BoxXTest, CodeZeroPlaysNothingAndAnswersTrue) {
    EXPECT_TRUE(box.DispatchMappedEvent("nothing", 1, 0, 0));
    EXPECT_EQ(box.Engine()->ActiveCount(), 0u);
}

TEST_F(BoxXTest, UnknownEventsAreQuietUntilAskedOtherwise) {
    EXPECT_FALSE(box.DispatchMappedEvent("no_such", 0, 0, 0));
    EXPECT_EQ(box.Engine()->ActiveCount(), 0u);
    // With quiet switched off, an unknown name starts the sound mapped to missing_event, yet the
    // answer stays false, so callers can still tell that the name was not found.
    Run(cBoxX::kMissingQuiet, 0);
    EXPECT_FALSE(box.DispatchMappedEvent("no_such", 0, 0, 0));
    EXPECT_TRUE(box.Engine()->IsActive(Track(12))) << "missing_event played";
}

TEST_F(BoxXTest, TheFirstMappingOfANameWins) {
    // Names are compared without case, so "TAKE" collides with the bank's "take" and is refused.
    // The second of the six values is the object id: 10 afterwards shows that the refused call did
    // not overwrite it.
    EXPECT_FALSE(box.AddMapping("TAKE", {1, 11, 0, 0, 0, 0}));
    EXPECT_TRUE(box.AddMapping("New_One", {1, 11, 0, 0, 0, 0}));
    ASSERT_NE(box.FindMapping("new_one"), nullptr);
    EXPECT_EQ((*box.FindMapping("take"))[1], 10);
}

TEST_F(BoxXTest, TraceWritesEachMappedEvent) {
    Run(cBoxX::kTraceOn);
    box.DispatchMappedEvent("take", 0, 0, 0);
    EXPECT_EQ(debug, "Box-X Mapped Event (0) :                             take\n");
    Run(cBoxX::kTraceOff);
    // The sink's text piles up in one string, so it is emptied before checking that a further
    // event writes nothing.
    debug.clear();
    box.DispatchMappedEvent("take", 0, 0, 0);
    EXPECT_EQ(debug, "");
}

TEST_F(BoxXTest, ASourceAtTheScreenCentreIsFullAndCentred) {
    game.PlaceAtScreen(5, 320, 240);
    ASSERT_TRUE(box.DispatchMappedEvent("placed", 5, 0, 0));
    // Variable 19 of a positional track carries its volume, 1024 being full, and variable 20 its
    // pan, 512 being the centre. The caller's argument 5 is the source, and it is remembered for
    // the track.
    EXPECT_EQ(Track(11)->GetVar(19), 1024);
    EXPECT_EQ(Track(11)->GetVar(20), 512);
    EXPECT_EQ(box.SourcesOf(11), std::vector<int32_t>{5});
}

TEST(BoxXLevels, TwoSourcesCombine) {
    // The volume is the largest one, not a sum. The pan is (800 * 500 + 200 * 540) / 1000 = 508.
    // With no sources there is no weight to divide by, so the result is silence at the centre.
    const cBoxX::Levels combined = cBoxX::CombineLevels({{800, 500}, {200, 540}});
    EXPECT_EQ(combined.volume, 800);
    EXPECT_EQ(combined.pan, 508);
    const cBoxX::Levels none = cBoxX::CombineLevels({});
    EXPECT_EQ(none.volume, 0);
    EXPECT_EQ(none.pan, 512);
}

// One positional sound started for two placed objects: the first heard at
// volume 800 from a little left of centre (pan 500), the second at 200 from
// the right (pan 540) on another level; the sound takes the loudest volume
// and the pan weighted by volume.
TEST_F(BoxXTest, TwoPlacedSourcesOfOneSoundCombine) {
    game.PlaceAtScreen(5, 195, 13);      // 131 px above the top band: 1024 * 469 / 600
    game.PlaceAtScreen(6, 612, 884, 2);  // 404 px below the view: 1024 * 196 / 600, then 3/5
    cBoxX::Levels first, second;
    cBoxX::SourceLevels(5, Track(11), first);
    cBoxX::SourceLevels(6, Track(11), second);
    ASSERT_EQ(first.volume, 800);
    ASSERT_EQ(first.pan, 500);
    ASSERT_EQ(second.volume, 200);
    ASSERT_EQ(second.pan, 540);

    // Each start adds its source to the track's list and sets the levels from the whole list, so
    // the second start must not simply overwrite 800 with its own 200.
    ASSERT_TRUE(box.DispatchMappedEvent("placed", 5, 0, 0));
    ASSERT_TRUE(box.DispatchMappedEvent("placed", 6, 0, 0));
    EXPECT_EQ(box.SourcesOf(11), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Track(11)->GetVar(19), 800);
    EXPECT_EQ(Track(11)->GetVar(20), 508);
    Run(cBoxX::kNotify);
    EXPECT_EQ(Track(11)->GetVar(19), 800) << "the per-frame update combines them the same way";
    EXPECT_EQ(Track(11)->GetVar(20), 508);
    // Quieting source 5 takes it out of the list and recomputes at once, with no update in
    // between.
    Run(cBoxX::kQuiet, 5);
    EXPECT_EQ(Track(11)->GetVar(19), 200) << "the source left alone decides";
    EXPECT_EQ(Track(11)->GetVar(20), 540);
}

// A track's definition counts from its first start: attenuation 0 (track 12)
// is heard at full volume wherever its source stands, 20 (track 11) fades
// with the distance off the view.
TEST_F(BoxXTest, TheFirstStartUsesTheTracksOwnAttenuation) {
    // x 2000 lies 1360 pixels beyond the right edge of a 640-pixel view, further than the 600 over
    // which attenuation 20 fades to nothing.
    game.PlaceAtScreen(5, 2000, 240);
    Run(cBoxX::kStart, 12, 5);
    EXPECT_EQ(Track(12)->GetVar(19), 1024);
    // Attenuation 0 switches off the panning too, although the source is far to the right.
    EXPECT_EQ(Track(12)->GetVar(20), 512);
    Run(cBoxX::kStart, 11, 5);
    EXPECT_EQ(Track(11)->GetVar(19), 0);
}

TEST_F(BoxXTest, PositionalLevelsFollowTheView) {
    cISoundObject* placed = Track(11);  // attenuation 20
    struct Case {
        const char* what;
        int32_t sx, sy, level, zoom, width;
        int32_t volume, pan;
    };
    // The numbers fit a fade over 600 pixels. At x 1 the source is 127 short of 128, and 1024 *
    // 473 / 600 = 807. Another level keeps three fifths, 1024 * 3 / 5 = 614. With width 0, x 320
    // is 320 pixels outside, and 1024 * 280 / 600 = 477. The pan moves about 0.096 per pixel from
    // the centre: 319 pixels left give 482, 1680 right give 673.
    const Case cases[] = {
        {"centre", 320, 240, 1, 3, 640, 1024, 512},
        {"zoom 2", 320, 240, 1, 2, 640, 744, 512},
        {"other level", 320, 240, 2, 3, 640, 614, 512},
        {"left edge", 1, 240, 1, 3, 640, 807, 482},
        {"far off", 2000, 240, 1, 3, 640, 0, 673},
        {"no width", 320, 240, 1, 3, 0, 477, 512},
    };
    for (const Case& c : cases) {
        game.PlaceAtScreen(5, c.sx, c.sy, c.level);
        game.zoom = c.zoom;
        game.width = c.width;
        cBoxX::Levels levels;
        cBoxX::SourceLevels(5, placed, levels);
        EXPECT_EQ(levels.volume, c.volume) << c.what;
        EXPECT_EQ(levels.pan, c.pan) << c.what;
    }
    cBoxX::Levels everywhere;
    // Source 0 stands for no place at all and is heard at full volume.
    cBoxX::SourceLevels(0, placed, everywhere);
    EXPECT_EQ(everywhere.volume, 1024);
    // SourceLevels writes nothing when it finds no position, so the caller's starting values
    // survive. The odd values 77 and 300 make an accidental write visible.
    cBoxX::Levels unknown{77, 300};
    cBoxX::SourceLevels(99, placed, unknown);
    EXPECT_EQ(unknown.volume, 77) << "a source with no position leaves the levels";
    EXPECT_EQ(unknown.pan, 300);
    game.PlaceAtScreen(5, 0, 240);
    cBoxX::SourceLevels(5, placed, unknown);
    EXPECT_EQ(unknown.volume, 77) << "x 0 is no position";
}

TEST_F(BoxXTest, MusicLevelSetsControlGroupTwo) {
    Run(cBoxX::kSetMusicLevel, 0);
    EXPECT_EQ(box.Engine()->GetControlGroup(2)->Level(), 0);
    Run(cBoxX::kSetMusicLevel, 10);
    EXPECT_EQ(box.Engine()->GetControlGroup(2)->Level(), 1024);
    Run(cBoxX::kSetFxLevel, 4);
    // The scale from 0 to 10 is not linear: an even one would give 409 for 4.
    EXPECT_EQ(box.Engine()->GetControlGroup(1)->Level(), 590);
    // The answer is written into the command itself, so the test keeps its own command object to
    // read it from afterwards.
    cBoxX::Command get{cBoxX::kGetFxLevel, 0, 0, 0, 0};
    EXPECT_EQ(box.ProcessCommand(get), 0);
    EXPECT_EQ(get.id, 4) << "the level comes back in the id field";
    get = {cBoxX::kGetMusicLevel, 0, 0, 0, 0};
    box.ProcessCommand(get);
    EXPECT_EQ(get.id, 10);
}

TEST_F(BoxXTest, SpeedClassesGoToGlobal100) {
    // Speeds up to 800 are class 0, 801 to 960 class 1, and anything above class 2. Each speed
    // must differ from the one before it, because an unchanged speed is not written again and the
    // 9 planted below would stay.
    const std::pair<int32_t, int32_t> cases[] = {{800, 0}, {801, 1}, {960, 1}, {961, 2}, {0, 0}};
    for (const auto& [speed, expected] : cases) {
        game.speed = speed;
        box.Engine()->SetGlobal(cBoxX::kSpeedGlobal, 9);
        Run(48);
        EXPECT_EQ(box.Engine()->GetGlobal(cBoxX::kSpeedGlobal), expected) << speed;
    }
    box.Engine()->SetGlobal(cBoxX::kSpeedGlobal, 9);
    Run(48);
    EXPECT_EQ(box.Engine()->GetGlobal(cBoxX::kSpeedGlobal), 9) << "read again only when the speed changes";
}

TEST_F(BoxXTest, TimerRestartsAfter5000UpdatesAndAfterTenCommands) {
    // One advance by kUpdateMs runs one update. The 5000th is still only counted; the next one
    // restarts the timer and sets the count back to 0, while the tick count goes on to 5001.
    for (uint32_t i = 0; i < cBoxX::kRestartUpdates; ++i) callbacks.Advance(cBoxX::kUpdateMs);
    EXPECT_EQ(box.UpdateCount(), 5000u);
    EXPECT_EQ(box.TimerRestarts(), 0u);
    callbacks.Advance(cBoxX::kUpdateMs);
    EXPECT_EQ(box.TimerRestarts(), 1u);
    EXPECT_EQ(box.UpdateCount(), 0u);
    EXPECT_EQ(box.TickCount(), 5001u);
    EXPECT_TRUE(box.IsTimerRunning());

    for (int i = 0; i < 10; ++i) Run(48);
    EXPECT_EQ(box.TimerRestarts(), 1u);
    Run(48);
    EXPECT_EQ(box.TimerRestarts(), 2u) << "the eleventh command since the update";
    callbacks.Advance(cBoxX::kUpdateMs);
    // After the update this is the first command of a new count, so it is far from the eleventh
    // that would restart the timer.
    Run(48);
    EXPECT_EQ(box.TimerRestarts(), 2u) << "an update clears the count";
}

// Voices: seventeen looping tracks of control group 3 (600..616), the last
// with priority, and one more with priority (617), in a bank folder added
// after start-up.
TEST_F(BoxXTest, TheVoiceLimitRefusesAndMakesRoom) {
    std::string source = "bank voices\n";
    for (int id = 600; id <= 617; ++id)
        source += "track " + std::to_string(id) + " Voice" + std::to_string(id) + " 1024 0 " +
                  (id >= 616 ? "1" : "0") + " 3 0 hold 0\n";
    // The program loops without an end, so a started voice stays active until something stops it
    // and the counts below depend on starts and stops alone.
    source += "program hold 1\nLoadb 4 100\nSetLoop\nWait 4\nLoop\n";
    AddBank(source);
    ASSERT_NE(Track(617), nullptr) << "banks added after start-up load at once";

    // This starts 600 to 615. The sixteenth start finds 15 voices, which is not yet past the
    // limit, so it passes; track 10 then finds 16 and is refused.
    for (int32_t id = 600; id < 616; ++id) Run(cBoxX::kStart, id);
    ASSERT_EQ(box.Engine()->ActiveCount(), 16u);
    Run(cBoxX::kStart, 10);
    EXPECT_FALSE(box.Engine()->IsActive(Track(10))) << "past 15 voices a start without priority is refused";
    Run(cBoxX::kStart, 616);
    EXPECT_TRUE(box.Engine()->IsActive(Track(616))) << "priority passes";
    EXPECT_EQ(box.Engine()->ActiveCount(), 17u) << "at 16 nothing is stopped yet";

    Run(cBoxX::kStart, 617);
    EXPECT_TRUE(box.Engine()->IsActive(Track(617)));
    EXPECT_EQ(box.Engine()->ActiveCount(), 18u) << "at the threshold no voice makes room";
    // Killing 617 brings the count back to 17 and lets the same track be started afresh under the
    // new global value.
    box.Engine()->GetObject(617)->Kill();
    box.Engine()->SetGlobal(124, 1000);
    Run(cBoxX::kStart, 617);
    // 17 voices, less the one stopped, plus the new one, make 17 again. With 617 killed before,
    // 616 was the last in the list.
    EXPECT_EQ(box.Engine()->ActiveCount(), 17u) << "below the threshold the last voice made room";
    EXPECT_FALSE(Track(616)->IsRunning()) << "the last one in the list";
    EXPECT_TRUE(Track(615)->IsRunning());
}

TEST_F(BoxXTest, KillAllStopsEverythingAndTheTimer) {
    game.PlaceAtScreen(5, 320, 240);
    box.DispatchMappedEvent("placed", 5, 0, 0);
    callbacks.Advance(cBoxX::kUpdateMs);
    Run(cBoxX::kKillAll);
    EXPECT_EQ(debug, "\ncBoxX::kKillAll\n");
    EXPECT_EQ(box.InstanceCount(), 0u);
    EXPECT_FALSE(Track(11)->IsRunning());
    EXPECT_EQ(box.KillMark(), 1u);
    EXPECT_FALSE(box.IsTimerRunning());
    // Twelve commands without an update are more than the ten after which the timer would
    // otherwise be restarted, so only the kill mark can hold it back.
    for (int i = 0; i < 12; ++i) Run(48);
    EXPECT_FALSE(box.IsTimerRunning()) << "the kill mark keeps the timer stopped";
}

TEST_F(BoxXTest, InstanceDumpText) {
    game.PlaceAtScreen(5, 320, 240);
    game.PlaceAtScreen(6, 300, 240);
    box.DispatchMappedEvent("placed", 5, 0, 0);
    box.DispatchMappedEvent("placed", 6, 0, 0);
    Run(cBoxX::kDumpInstances);
    EXPECT_EQ(debug, "\nInstance Map Contents:5 6 \nEnd of Instance Map Contents\n");
}

TEST_F(BoxXTest, QuietAndStopSourcesActOnOneSource) {
    game.PlaceAtScreen(5, 320, 240);
    game.PlaceAtScreen(6, 300, 240);
    box.DispatchMappedEvent("placed", 5, 0, 0);
    box.DispatchMappedEvent("placed", 6, 0, 0);
    // Quiet removes the source from each list and stops a track only when its list is empty.
    // StopSources stops the track but leaves the list alone.
    Run(cBoxX::kQuiet, 5);
    EXPECT_EQ(box.SourcesOf(11), std::vector<int32_t>{6});
    EXPECT_TRUE(Track(11)->IsRunning()) << "source 6 still hears it";
    Run(cBoxX::kStopSources, 6);
    EXPECT_EQ(box.SourcesOf(11), std::vector<int32_t>{6}) << "entries kept";
    EXPECT_FALSE(Track(11)->IsRunning());
    // The track was stopped just above, so it is started again to give the last Quiet something to
    // stop.
    box.DispatchMappedEvent("placed", 6, 0, 0);
    Run(cBoxX::kQuiet, 6);
    EXPECT_FALSE(Track(11)->IsRunning()) << "the last source gone stops it";
}

TEST_F(BoxXTest, NightAmbienceAndTheHourTable) {
    Run(cBoxX::kSetMode, 3);  // arms mode changes
    Run(cBoxX::kSetMode, 0);
    ASSERT_EQ(box.GetMode(), 0);
    game.hour = 22;
    Run(cBoxX::kNotify);
    EXPECT_TRUE(box.Engine()->IsActive(Track(2985)));
    game.hour = 12;
    Run(cBoxX::kNotify);
    EXPECT_FALSE(Track(2985)->IsRunning());
    ASSERT_TRUE(box.ScorePlayer()->IsLoaded());
    for (int32_t hour = 0; hour < 24; ++hour) {
        game.hour = hour;
        Run(cBoxX::kNotify);
        // The table value becomes a position from 0 to 1000 in whole numbers: hour 5 has value 1
        // and gives 1000 / 14 = 71, hour 16 has 10 and gives 714.
        EXPECT_EQ(box.ScorePlayer()->Score()->columnPosition, cBoxX::kHourValues[size_t(hour)] * 1000 / 14) << hour;
    }
    EXPECT_EQ(cBoxX::kHourValues[5], 1);
    EXPECT_EQ(cBoxX::kHourValues[16], 10);
    game.allFlagged = true;
    Run(cBoxX::kNotify);
    EXPECT_EQ(box.ScorePlayer()->Score()->rowPosition, 1000);
}

TEST_F(BoxXTest, ModesWaitForTheFirstMode3) {
    // Until mode 3 has been set once, any other mode is dropped without a trace, and the mode
    // stays at its initial value. Tests that need another mode therefore set 3 first.
    Run(cBoxX::kSetMode, 1);
    EXPECT_EQ(box.GetMode(), cBoxX::kInitialMode);
    Run(cBoxX::kSetMode, 3);
    EXPECT_EQ(box.GetMode(), 3);
    Run(cBoxX::kSetMode, 0);
    EXPECT_TRUE(box.Engine()->IsActive(Track(519))) << "mode 0 starts the mode switch";
    // Track 519 receives 515, the id of the mode music, as its argument.
    EXPECT_EQ(Track(519)->GetLocal(1), 515);
}

// Each mode change from the one before: what starts (with its argument),
// what is killed or stopped, and the outdoor score.
TEST_F(BoxXTest, ModeChangesStartAndStopTheirMusic) {
    // Local 1 shows the argument a track was started with. Several modes share one track and
    // differ only in it: 516 gets 221 in mode 1 and 222 in mode 2.
    Run(cBoxX::kSetMode, 3);
    EXPECT_TRUE(Track(517)->IsRunning());
    EXPECT_EQ(Track(517)->GetLocal(1), 223);
    EXPECT_TRUE(Track(2957)->IsRunning());
    EXPECT_TRUE(box.ScorePlayer()->IsPlaying());
    EXPECT_EQ(box.ScorePlayer()->Score()->rowPosition, 1000);
    EXPECT_EQ(box.ScorePlayer()->Score()->columnPosition, 500);

    Run(cBoxX::kSetMode, 1);
    EXPECT_FALSE(Track(2957)->IsRunning()) << "leaving mode 3 kills its ambience";
    EXPECT_EQ(Track(516)->GetLocal(1), 221);
    EXPECT_FALSE(box.ScorePlayer()->IsPlaying());
    Run(cBoxX::kSetMode, 2);
    EXPECT_EQ(Track(516)->GetLocal(1), 222);

    // The mode music is started by hand so that its ending can be seen. The order of modes matters
    // from here on, since what mode 0 does depends on the one it follows: from mode 3 it starts
    // track 519, from mode 2 it does not.
    Track(515)->StartAndActivate(0, 0, 0);
    Run(cBoxX::kSetMode, 0);
    EXPECT_FALSE(Track(515)->IsRunning()) << "from a music mode, mode 0 only ends the mode music";
    EXPECT_FALSE(Track(519)->IsRunning());
    EXPECT_TRUE(box.ScorePlayer()->IsPlaying());
    Run(cBoxX::kSetMode, 4);
    EXPECT_TRUE(Track(519)->IsRunning());
    EXPECT_EQ(Track(519)->GetLocal(1), 515);

    // Both tracks are started by hand to give mode 8 something to stop. Track 517 is killed so
    // that, if it runs after the return to mode 3, only that change can have started it.
    Track(2957)->StartAndActivate(0, 0, 0);
    Track(1551)->StartAndActivate(0, 0, 0);
    Track(517)->Kill();
    Run(cBoxX::kSetMode, 8);
    EXPECT_FALSE(Track(2957)->IsRunning());
    EXPECT_FALSE(Track(1551)->IsRunning());
    Run(cBoxX::kSetMode, 3);
    EXPECT_FALSE(Track(517)->IsRunning()) << "no neighbourhood music straight after mode 8";
    EXPECT_TRUE(Track(2957)->IsRunning());
    Run(cBoxX::kSetMode, 6);
    EXPECT_TRUE(Track(517)->IsRunning());
    EXPECT_EQ(box.GetMode(), 6);
    Run(cBoxX::kSetMode, 6);
    EXPECT_EQ(box.GetMode(), 6);
}

TEST_F(BoxXTest, APersonsVoiceIsPlacedAndItsExtraTakesTheMood) {
    game.PlaceAtScreen(5, 320, 240);
    game.things[5].data[15] = 70;
    // The voice tracks must be in a bank before the command runs, or it is skipped as for any
    // missing object. The voice has attenuation 20 and follows its source's place; the extra has
    // 0.
    AddBank("bank voice\ntrack 1906 Voice 1024 2 0 3 20 one_note 1\ntrack 1907 VoiceExtra 1024 0 0 3 0 one_note 1\n"
            "program one_note 1\nNoteOnByte 0\nWaitSamp\nEnd\n");
    // The id is left 0: the command picks the track itself from the person given as source.
    Run(cBoxX::kPersonVoice, 0, 5);
    ASSERT_TRUE(Track(1906)->IsRunning());
    EXPECT_EQ(Track(1906)->GetVar(19), 1024);
    EXPECT_EQ(Track(1906)->GetVar(20), 512);
    EXPECT_EQ(box.SourcesOf(1906), std::vector<int32_t>{5});
    EXPECT_TRUE(Track(1907)->IsRunning());
    // Word 15 was set to 70, and 70 / 10 = 7.
    EXPECT_EQ(Track(1907)->GetLocal(1), 7) << "the person's word 15 in tenths";
}

TEST_F(BoxXTest, SoundOffMutesAndRefusesStarts) {
    box.DispatchMappedEvent("take", 0, 0, 0);
    Run(cBoxX::kSoundOn, 0);
    EXPECT_FALSE(box.IsSoundOn());
    EXPECT_TRUE(box.Engine()->IsMuted());
    // The track is killed first, so that if it runs after the next dispatch, only that dispatch
    // can have started it. A mute alone would silence it but still let it run.
    Track(10)->Kill();
    box.DispatchMappedEvent("take", 0, 0, 0);
    EXPECT_FALSE(Track(10)->IsRunning()) << "nothing starts while the sound is off";
    Run(cBoxX::kSoundOn, 1);
    EXPECT_FALSE(box.Engine()->IsMuted());
    box.DispatchMappedEvent("take", 0, 0, 0);
    EXPECT_TRUE(Track(10)->IsRunning());
}

TEST_F(BoxXTest, ASourceParameterAboveTwentyStopsTheTrack) {
    std::vector<std::string> errors;
    box.Engine()->SetErrorSink([&](cISoundObject*, const char* message) { errors.push_back(message); });
    game.hour = 9;
    // The first argument is the source and the second selects which of its values the program
    // reads into local 3. The program runs in Update, so neither the value nor an error shows
    // before that call.
    box.Engine()->GetObject(13)->StartAndActivate(5, 4, 0);
    box.Engine()->Update();
    EXPECT_EQ(Track(13)->GetLocal(3), 9) << "parameter 4 is the hour";
    EXPECT_TRUE(errors.empty());
    box.Engine()->GetObject(13)->Kill();
    // 21 is the first number past the allowed range. The error goes to the sink, and the start
    // itself is not what reports it.
    box.Engine()->GetObject(13)->StartAndActivate(5, 21, 0);
    box.Engine()->Update();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Illegal source parameter request"), std::string::npos);
}

// Commands naming an object the banks do not have are skipped.
TEST_F(BoxXTest, CommandsOnMissingObjectsAreSkipped) {
    // Answer 0 means the command was accepted and had nothing to do, unlike the 1 of a refused
    // command. The instance count below shows that no source is recorded for an object that does
    // not exist.
    for (int32_t code = 1; code <= 19; ++code) EXPECT_EQ(Run(code, 3333, 1, 2, 3), 0) << code;
    EXPECT_EQ(Run(cBoxX::kRestartForSource, 3333, 5), 0);
    EXPECT_EQ(Run(cBoxX::kPersonVoice, 0, 5), 0);
    EXPECT_EQ(box.InstanceCount(), 0u);
}

TEST_F(BoxXTest, ReinitialiseKeepsTheMusicRoot) {
    // The fixture's box is already running, so it is shut down and started with a music root that
    // differs from the other two. Reinitialising takes no paths and must reuse all the remembered
    // ones; a mix-up would show in the roots checked below.
    box.Shutdown();
    const std::string music = Root() + "music/";
    ASSERT_TRUE(box.Init(Root(), Root(), music));
    Run(cBoxX::kReinitialise);
    EXPECT_TRUE(box.IsInitialised());
    EXPECT_EQ(cSoundGameProvider::MusicRoot(), music);
    EXPECT_EQ(cSoundGameProvider::SecondRoot(), Root());
    EXPECT_NE(box.FindMapping("take"), nullptr) << "banks loaded again";
}

TEST_F(BoxXTest, ProcessingOffRefusesAllButCode34) {
    // The switch itself is still obeyed while processing is off, or nothing could turn it on
    // again. Other commands answer 1, and events answer false because they go through the same
    // gate.
    Run(cBoxX::kEnableProcessing, 0);
    EXPECT_EQ(Run(cBoxX::kStart, 10), 1);
    EXPECT_FALSE(box.DispatchMappedEvent("take", 0, 0, 0));
    EXPECT_EQ(Run(cBoxX::kEnableProcessing, 1), 0);
    EXPECT_TRUE(box.DispatchMappedEvent("take", 0, 0, 0));
}

TEST_F(BoxXTest, PauseSparesTheModeMusic) {
    // Track 515 is the mode music and track 10 an ordinary sound. Both run before the pause, so
    // the difference comes from the pause alone.
    box.Engine()->GetObject(515)->StartAndActivate(0, 0, 0);
    box.DispatchMappedEvent("take", 0, 0, 0);
    Run(cBoxX::kPauseAll);
    EXPECT_TRUE(box.IsPaused());
    EXPECT_TRUE(Track(10)->IsPaused());
    EXPECT_FALSE(Track(515)->IsPaused());
    Run(cBoxX::kResumeAll);
    EXPECT_FALSE(box.IsPaused());
    EXPECT_FALSE(Track(10)->IsPaused());
}

TEST_F(EventBankTest, FoldersAddedBeforeStartUpLoadWithIt) {
    BankImage image;
    std::string error;
    ASSERT_TRUE(AssembleBank("late.bank", "bank late\ntrack 700 Late 1024 0 0 1 0 one_note 0\nequate Start 1\n"
                                          "event late_one Start 700\nprogram one_note 1\nEnd\n",
                             image, error))
        << error;
    ASSERT_TRUE(WriteBank(image, (dir / "late").string(), error)) << error;
    cBoxX box(service.get(), &callbacks);
    // WriteBank puts its files under SoundData in the folder it is given, so that inner folder is
    // the one to add. Before Init there is no engine to load into, and the path waits until
    // start-up.
    box.AddBankFolder((dir / "late" / "SoundData").string() + "/");
    EXPECT_EQ(box.FindMapping("late_one"), nullptr) << "queued, not loaded";
    ASSERT_TRUE(box.Init(Root(), Root(), Root()));
    EXPECT_NE(box.Engine()->GetObject(700), nullptr);
    ASSERT_NE(box.FindMapping("late_one"), nullptr);
    EXPECT_NE(box.FindMapping("take"), nullptr) << "the sound root's own banks too";
    box.Shutdown();
    // Shutdown drops the mappings with the engine, so a lookup afterwards gives null.
    EXPECT_EQ(box.FindMapping("late_one"), nullptr);
}

TEST(BoxXAlone, WithoutASoundSystemEveryCommandIsRefused) {
    cBoxX box(nullptr, nullptr);
    cBoxX::Command command{cBoxX::kStart, 10, 0, 0, 0};
    EXPECT_EQ(box.ProcessCommand(command), 1);
    EXPECT_FALSE(box.DispatchMappedEvent("take", 0, 0, 0));
}

}  // namespace

namespace {

// On the program's own timer thread: commands, restarts and a kill-all
// while updates run must never wait for each other for good.
TEST_F(EventBankTest, CommandsAndUpdatesShareTheLockOnTheRealTimerThread) {
    // Without a callback service the box runs its updates on its own thread, so the calls below
    // really compete with them.
    cBoxX live(service.get(), nullptr);
    live.SetDebugSink([](const std::string&) {});
    ASSERT_TRUE(live.Init(Root(), Root(), Root()));
    game.PlaceAtScreen(5, 320, 240);
    for (int i = 0; i < 300; ++i) {
        live.DispatchMappedEvent(i % 2 ? "placed" : "take", 5, 0, 0);
        // A short sleep after every fiftieth command lets updates in between, while the bursts
        // pass the ten commands that make the box restart its timer.
        if (i % 50 == 0) platform::SleepMs(2);
    }
    EXPECT_GT(live.TimerRestarts(), 0u);
    // The tick comes from another thread at no fixed moment, so the test polls for it instead of
    // checking once.
    ASSERT_TRUE(support::Eventually([&] { return live.TickCount() != 0; }));
    cBoxX::Command kill{cBoxX::kKillAll, 0, 0, 0, 0};
    EXPECT_EQ(live.ProcessCommand(kill), 0);
    EXPECT_FALSE(live.IsTimerRunning());
    // Kill-all leaves the timer stopped for good as far as ordinary commands go; reinitialising is
    // what brings it back.
    cBoxX::Command again{cBoxX::kReinitialise, 0, 0, 0, 0};
    EXPECT_EQ(live.ProcessCommand(again), 0);
    EXPECT_TRUE(live.IsTimerRunning());
    EXPECT_TRUE(live.Shutdown());
    EXPECT_FALSE(live.IsInitialised());
}

}  // namespace

// A person's step (track 1911) in a room of at most 15 tiles rings in it:
// the step's own note sends to the mixer's room whole (127 of 127), the
// garden's clips started after it at 20 (the score's indoor damping); in a
// larger room or outdoors (no room) nothing is sent. Heard: the 100 ms step in a
// small room leaves a tail in the half second after it, the same step in a
// large room none.
TEST_F(BoxXTest, AStepInASmallRoomRingsInIt) {
    const struct {
        int32_t tiles;  // -1: outdoors
        int32_t send;     // the step's own, of 127
        int32_t damping;  // the garden's clips'
    } cases[] = {{6, 127, 20}, {15, 127, 20}, {16, 0, 0}, {40, 0, 0}, {-1, 0, 0}};
    game.PlaceAtScreen(7, 320, 240);
    ASSERT_TRUE(service->SetReverbEnvironment(4));
    std::map<int32_t, double> tails;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiles);
        game.things[7].roomTiles = c.tiles;
        // Captured sound is dropped before each step, so index 0 of the left channel is the start
        // of this step and the window below can be given in fixed sample numbers.
        sink.ClearCaptured();
        EXPECT_EQ(Run(1, 1911, 7), 0);
        // The program's note is played by the update, so the channel and its voice can be looked
        // at only after it.
        box.Engine()->Update();
        const auto* step = dynamic_cast<cTrackPlayer*>(box.Engine()->GetObject(1911));
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->Channel(), nullptr);
        auto* sound = dynamic_cast<cGZSnd*>(step->Channel()->GetSound());
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->GetVoice(0), nullptr) << "the step plays";
        // The send is a fraction of 127: 127 gives 1.0, the whole signal, and 0 gives none.
        EXPECT_FLOAT_EQ(sound->GetVoice(0)->GetReverbSend(), float(c.send) / 127.0f);
        EXPECT_EQ(box.ScorePlayer()->GetIndoorDamping(), c.damping);
        // 700 ms are 15435 samples, enough for the window that ends at sample 13230.
        sink.Advance(700);
        const std::vector<int16_t> left = Left();
        ASSERT_GE(left.size(), 22050u * 6 / 10);
        // The 100 ms after the step's 100 ms, to half a second.
        double sum = 0;
        for (size_t i = 22050 * 2 / 10; i < 22050 * 6 / 10; ++i) sum += double(left[i]) * left[i];
        const double rms = std::sqrt(sum / (22050 * 4 / 10)) / 32768.0;
        // The level is in decibels below full scale. A wholly silent window has no logarithm, so
        // it counts as -1000, which passes any upper limit.
        tails[c.tiles] = rms > 0 ? 20 * std::log10(rms) : -1000.0;
        box.Engine()->GetObject(1911)->Kill();
        // The room falls silent before the next step.
        sink.Advance(4000);
    }
    EXPECT_GT(tails[6], -70) << "a small room's tail is heard";
    EXPECT_GT(tails[15], -70);
    // The limit is relative to the small room's tail, so it holds whatever that tail's exact level
    // is.
    for (int32_t tiles : {16, 40, -1}) EXPECT_LT(tails[tiles], tails[6] - 30) << tiles << " tiles: no tail";
}

