/*
 * Runs whole scores through cFreshPlayer: how it maps a position to a range of cells, which cells
 * it lets in, and how its beats start, finish and hand over clips. A test fills a cFreshScore,
 * Load gives it to a new player, and after Start the calls to sink.Advance drive the driver's tick
 * and through it the beats, fades and captured sound. Results are read from the player's counters,
 * from the captured samples and from the observer, which writes a line such as "start 0 1 c1.wav"
 * with row, column and clip. Choices are random but fixed by the seed, so tests of chance use many
 * seeds or wide bounds.
 */
#include "sound/cFreshPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "FreshFixture.h"
#include "sound/SoundReport.h"
#include "framework/cGZFrameWork.h"

using namespace sound_test;

namespace {

// One row of cells, each a clip of its own.
void Row(cFreshScore& score, const std::vector<int32_t>& classes, int32_t group = 0) {
    // The index in classes is the column, and the clip is named after it, so c1.wav in an observer
    // line means column 1. Other header fields keep their defaults unless the test sets them.
    score.header.rows = 1;
    score.header.columns = int32_t(classes.size());
    for (size_t c = 0; c < classes.size(); ++c)
        score.SetCell(0, int32_t(c), std::make_unique<cFreshCell>(cFreshCell{
                                         .probabilityClass = classes[c], .group = group,
                                         .name = "c" + std::to_string(c) + ".wav"}));
}

}  // namespace

TEST_F(FreshTest, PositionsScaleQuantiseAndKeepTheRangeInsideTheGrid) {
    struct Case {
        int32_t quantise, position, row;
    };
    // Positions run from 0 to 1000 over ten cells: unquantised, 300 gives cell 3. The centre stays
    // between 2 and 7, which leaves two cells on either side, so -50 ends at 2 and 5000 at 7.
    // Quantised, 500 goes to 7 and not to the cell in the middle.
    for (const Case c : {Case{1, 1000, 7}, Case{1, 0, 2}, Case{1, 500, 7}, Case{1, 200, 2}, Case{0, 1000, 7},
                         Case{0, 300, 3}, Case{0, -50, 2}, Case{0, 5000, 7}}) {
        cFreshScore score;
        score.header.rows = 10;
        score.header.columns = 10;
        score.header.quantise = c.quantise;
        Load(score);
        player->SetRow(c.position);
        EXPECT_EQ(player->GetRow(), c.row) << c.quantise << " " << c.position;
        player->SetColumn(c.position);
        EXPECT_EQ(player->GetColumn(), c.row) << c.quantise << " " << c.position;
    }
    int32_t r = 0, k = 0;
    player->SetRadii(1, 3);
    player->GetRadii(r, k);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(k, 3);
    // The last case left quantising off, so 300 is row 3 and a row radius of 1 spans rows 2 to 4:
    // row 2 is in range, row 1 is not.
    player->SetRow(300);
    EXPECT_TRUE(player->InRange(2, 10 - 3));
    EXPECT_FALSE(player->InRange(1, 3));
}

TEST_F(FreshTest, AClassTwentyCellAlwaysWinsOverLowerClasses) {
    // Class 20 returns 100 where class 19 returns at most small weights, so the result must hold
    // for each seed and not just on a lucky draw.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        cFreshScore score;
        Row(score, {19, 20, 19, 5});
        Load(score, seed);
        player->SetColumn(400);
        int32_t r = -1, c = -1;
        ASSERT_TRUE(player->ChooseCell(0, r, c)) << seed;
        EXPECT_EQ(c, 1) << seed;
        EXPECT_EQ(player->Eligibility(0, 1, 0), 100);
    }
}

TEST_F(FreshTest, EligibilityWeighsGroupsConflictsClassesAndTheLastFinishedCell) {
    cFreshScore score;
    Row(score, {10, 10, 0, 19});
    score.Cell(0, 0)->group = 5;
    score.Cell(0, 1)->group = 5;
    score.Cell(0, 3)->conflicts = {{0, 1}};
    Load(score);
    player->SetColumn(500);
    // Four cells less the one of class 0, which can never be drawn.
    EXPECT_EQ(player->EligibleCount(), 3);
    EXPECT_EQ(player->Eligibility(0, 2, 0), 0);  // class 0
    EXPECT_EQ(player->Eligibility(0, 1, 5), 2);  // the wanted group
    EXPECT_EQ(player->Eligibility(0, 3, 0), 1);  // class 19 beats every draw

    // A sounding member of a group keeps the others of it out; a conflict
    // keeps out the cell that names it.
    player->StartCellAt(0, 1);
    EXPECT_TRUE(player->CellPlayer(0, 1)->IsBusy());
    EXPECT_EQ(player->Eligibility(0, 0, 5), 0);
    EXPECT_EQ(player->Eligibility(0, 3, 0), 0);
    EXPECT_EQ(player->Eligibility(0, 1, 5), 0);  // busy itself
    // Recount after the direct start. Nothing is left: column 0 is kept out by its group, 1 is
    // busy, 2 has class 0, and 3 names the sounding cell as a conflict.
    player->RefreshCounts();
    EXPECT_EQ(player->EligibleCount(), 0);
    // Once it finishes it no longer sounds for them.
    player->CellPlayer(0, 1)->MarkFinishing();
    EXPECT_EQ(player->Eligibility(0, 0, 5), 2);
    EXPECT_EQ(player->Eligibility(0, 3, 0), 1);
    EXPECT_EQ(player->FinishingCount(), 1);

    // The cell last finished by place is not chosen again.
    player->FinishCellAt(0, 1);
    EXPECT_FALSE(player->CellPlayer(0, 1)->IsBusy());
    EXPECT_EQ(player->Eligibility(0, 1, 5), 0);
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"start 0 1 c1.wav", "finish 0 1 c1.wav", "stop 0 1 c1.wav"}));
}

TEST_F(FreshTest, TheProbabilityTableSharesAClassChanceAmongTheEligibleCells) {
    // Class 10 (32767 of 32768) among four eligible cells: about a quarter.
    cFreshScore score;
    Row(score, {10, 10, 10, 10});
    Load(score, 7);
    player->SetColumn(500);
    player->SetRadii(0, 4);
    ASSERT_EQ(player->EligibleCount(), 4);
    int hits = 0;
    // Eligibility draws a random number on each call and gives 1 for a hit here, so the sum counts
    // hits. About 4000 / 4 = 1000 are expected, and the bounds lie 200 to either side.
    for (int i = 0; i < 4000; ++i) hits += player->Eligibility(0, 0, 0);
    EXPECT_GT(hits, 800);
    EXPECT_LT(hits, 1200);
    // Alone, class 1 (600) comes about once in 55 draws.
    cFreshScore lone;
    Row(lone, {1});
    Load(lone, 7);
    ASSERT_EQ(player->EligibleCount(), 1);
    hits = 0;
    // A chance of 600 in 32768 is about 1 in 54.6, which makes some 201 hits in 11000 draws. With
    // one eligible cell the class chance is not divided.
    for (int i = 0; i < 11000; ++i) hits += player->Eligibility(0, 0, 0);
    EXPECT_GT(hits, 120);
    EXPECT_LT(hits, 280);
}

TEST_F(FreshTest, TheBeatClockFollowsTheTempoAndSetTempoKeepsTheCount) {
    cFreshScore score;
    Row(score, {0});
    score.header.tempo = 120;
    Load(score);
    ASSERT_TRUE(player->Start());
    EXPECT_TRUE(driver.HasTimer());
    // The counter starts at 7, so the first bar line comes soon after the start. Bars have eight
    // beats: a counter of 8 is beat 8, 9 is beat 1, and 10 is beat 2.
    EXPECT_EQ(player->BeatCounter(), 7);
    EXPECT_EQ(player->CurrentBeat(), 7);
    sink.Advance(1000);  // beats at 100, 500 and 1000 ms
    EXPECT_EQ(player->BeatCounter(), 10);
    EXPECT_EQ(player->CurrentBeat(), 2);
    player->SetTempo(60);
    EXPECT_EQ(player->BeatCounter(), 10);
    sink.Advance(100);  // the restarted clock beats at once
    EXPECT_EQ(player->BeatCounter(), 11);
    // At a tempo of 60 beats are 1000 ms apart, counted from the restart and not from the beat at
    // 100 ms. This brings the clock to 900 ms, one step short of the next beat.
    sink.Advance(800);
    EXPECT_EQ(player->BeatCounter(), 11);
    sink.Advance(100);
    EXPECT_EQ(player->BeatCounter(), 12);
    // Paused, it stands still.
    player->SetPauseValue(1);
    sink.Advance(3000);
    EXPECT_EQ(player->BeatCounter(), 12);
    player->SetPauseValue(0);
    player->Stop();
    EXPECT_FALSE(driver.HasTimer());
    EXPECT_EQ(driver.PlayerCount(), 0u);
}

TEST_F(FreshTest, ATempoOfZeroNeverBeats) {
    cFreshScore score;
    Row(score, {20});
    score.header.tempo = 0;
    Load(score);
    ASSERT_TRUE(player->Start());
    // Cells are chosen on beats, so even a class 20 cell is never started when the counter stands
    // still at 7.
    sink.Advance(5000);
    EXPECT_EQ(player->BeatCounter(), 7);
    EXPECT_TRUE(observer.lines.empty());
}

// On a busy machine every tick that brings a beat comes late. Here another
// score keeps the driver's tick and this one starts 50 ms after it, so each
// of its beats is 50 ms late: a bar-synchronised cell is still heard from
// its bar's first beat on, and only the late override holds it back.
TEST_F(FreshTest, ABarSynchronisedCellIsHeardWhenEveryBeatComesLate) {
    cFreshScore clock;
    Row(clock, {0});
    clock.header.tempo = 0;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Load reads it.
    std::ofstream((dir / "clock.fsc").string()) << WriteFreshScore(clock, 7);
    for (const bool lateOverride : {false, true}) {
        SCOPED_TRACE(lateOverride ? "the late override" : "late ticks");
        cFreshScore score;
        score.header.rows = 1;
        score.header.columns = 1;
        score.SetCell(0, 0, std::make_unique<cFreshCell>(cFreshCell{
                                .probabilityClass = 10, .counted = false, .barSync = true, .name = "s.wav"}));
        Load(score, 1, 3.0);
        cFreshPlayer* other = new cFreshPlayer(2);
        ASSERT_TRUE(other->Load((dir / "clock.fsc").string(), &driver, nullptr));
        // This player must start first and the 50 ms must pass before the other one starts;
        // started together, the two would share their beat times and no beat would be late.
        ASSERT_TRUE(other->Start());
        sink.Advance(50);
        player->SetLateOverride(lateOverride);
        ASSERT_TRUE(player->Start());
        // Marks where the captured samples end now, so that the peak below covers only what this
        // turn adds.
        const size_t from = Left().size();
        sink.Advance(2000);  // beats 7 (the cell starts), 8 and 1
        const std::vector<int16_t> left = Left();
        int peak = 0;
        for (size_t i = from; i < left.size(); ++i) peak = std::max(peak, std::abs(int(left[i])));
        if (lateOverride) {
            EXPECT_EQ(peak, 0) << "held back";
            // The cell was chosen and its clip loaded on the earlier beats; kLoaded shows that
            // only its start at beat 1 was held back.
            EXPECT_EQ(player->CellPlayer(0, 0)->GetState(), cFreshCellPlayer::kLoaded);
        } else {
            EXPECT_GT(peak, 1000) << "the cell is heard";
            EXPECT_EQ(player->CellPlayer(0, 0)->GetState(), cFreshCellPlayer::kPlaying);
        }
        // Both players stop in each turn, so the next turn sets up the driver's tick again with
        // the clock score in front.
        player->Stop();
        other->Stop();
        other->Release();
    }
}

TEST_F(FreshTest, FadeToZeroStepsFiftyEveryTwoHundredMsAndStopsThePlayer) {
    cFreshScore score;
    Row(score, {0});
    score.header.volume = 1000;
    Load(score);
    EXPECT_FALSE(player->FadeTo(2000, 0, 1));  // not playing
    ASSERT_TRUE(player->Start());
    EXPECT_FALSE(player->FadeTo(2000, 1000, 1));  // not below the volume
    ASSERT_TRUE(player->FadeTo(2000, 0, 1));
    EXPECT_FALSE(player->FadeTo(2000, 0, 1));  // already fading
    // The fade takes twenty steps: (0 - 1000) / 20 = -50 each. With 2000 as the time they come 200
    // ms apart, so zero is reached after 4000 ms. The player keeps playing up to step 19 and stops
    // with the last one, because the third argument is 1.
    for (int step = 1; step <= 20; ++step) {
        sink.Advance(200);
        ASSERT_EQ(player->GetVolume(), 1000 - 50 * step) << step;
        ASSERT_EQ(player->IsPlaying(), step < 20) << step;
    }
    EXPECT_FALSE(player->IsFading());
    EXPECT_FALSE(driver.HasTimer());
}

TEST_F(FreshTest, FadeToWithoutStopStopsItsFaderAtTheTarget) {
    cFreshScore score;
    Row(score, {0});
    Load(score);
    ASSERT_TRUE(player->Start());
    ASSERT_TRUE(player->FadeTo(1000, 500, 0));
    sink.Advance(20 * 100);
    EXPECT_EQ(player->GetVolume(), 504);  // twenty steps of (500 - 1024) / 20 = -26
    // Another step of -26 would give 478, below the target, so the last step lands on 500 exactly
    // and ends the fader.
    sink.Advance(100);
    EXPECT_EQ(player->GetVolume(), 500);
    EXPECT_FALSE(player->IsFading());
    sink.Advance(1000);
    EXPECT_EQ(player->GetVolume(), 500);
    EXPECT_TRUE(player->IsPlaying());
    // StopFade ends a fade where it stands.
    ASSERT_TRUE(player->FadeTo(1000, 0, 1));
    // 250 ms lets two of the 100 ms steps through, so the fade is stopped partway. Neither the
    // volume nor the stop asked for at the end may follow afterwards.
    sink.Advance(250);
    player->StopFade();
    const int32_t held = player->GetVolume();
    sink.Advance(2000);
    EXPECT_EQ(player->GetVolume(), held);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(FreshTest, ACellOutOfRangeIsFinishedFirstAtADecisionBeat) {
    cFreshScore score;
    Row(score, std::vector<int32_t>(10, 20));
    score.header.quantise = 1;
    score.header.rowRadius = 0;
    score.header.columnRadius = 1;
    score.header.busyCeiling = 2;
    score.header.tempo = 600;
    score.header.beatsPerBar = 4;
    // A length of 1000 beats, 100 s at this tempo, keeps cells from running out by themselves, so
    // a finish below can only come from the player's decision.
    for (int32_t c = 0; c < 10; ++c) score.Cell(0, c)->beats = 1000;
    Load(score, 3, 2.0);
    player->SetColumn(0);
    ASSERT_EQ(player->GetColumn(), 1);
    ASSERT_TRUE(player->Start());
    // A tempo of 600 gives one beat per 100 ms step. The loop waits up to ten bars until the
    // ceiling of two is filled from columns 0 to 2, the range around column 1.
    for (int i = 0; i < 40 && player->PlayingCount() < 2; ++i) sink.Advance(100);
    ASSERT_EQ(player->PlayingCount(), 2);
    EXPECT_EQ(observer.Count("finish"), 0u);
    player->SetColumn(1000);
    ASSERT_EQ(player->GetColumn(), 8);
    // Eight beats are two bars, enough to meet a decision beat. The loop leaves at the first
    // finish, so that exactly one can be checked.
    for (int i = 0; i < 8 && observer.Count("finish") == 0; ++i) sink.Advance(100);
    ASSERT_EQ(observer.Count("finish"), 1u);
    const std::string finished = *std::find_if(observer.lines.begin(), observer.lines.end(),
                                               [](const std::string& l) { return l.starts_with("finish"); });
    // "finish 0 " is nine characters long, so the column starts at index 9, and stoi stops at the
    // space behind it.
    const int32_t column = std::stoi(finished.substr(9));
    EXPECT_LE(column, 2) << finished;
    player->Stop();
    EXPECT_EQ(player->PlayingCount(), 0);
    EXPECT_EQ(cGZSnd::LiveCount(), 1u);  // the primary sound
}

// The garden's birds as the hour moves the column: the day's cell of the old
// column plays on to the bar's first beat, where the new column's begins,
// and fades out under it: every tenth of a second after the move is heard.
TEST_F(FreshTest, AMovedColumnHandsItsCellOverWithoutASilentMoment) {
    cFreshScore score;
    // Both cells share group 1, which lets one sound at a time. The handover works because a
    // finishing cell no longer counts for its group: the new one can start while the old one still
    // fades.
    Row(score, {20, 20}, 1);
    score.header.quantise = 1;
    // With both radii 0 the range is a single cell, so moving the column puts the playing cell out
    // of range at once.
    score.header.rowRadius = score.header.columnRadius = 0;
    score.header.targetBase = 2;
    score.header.busyCeiling = 3;
    for (int32_t c = 0; c < 2; ++c) {
        cFreshCell& cell = *score.Cell(0, c);
        cell.counted = true;
        cell.beats = 16;
        cell.fadeIn = 1;
        cell.fadeOut = 1500;
    }
    Load(score, 5, 0.3);
    player->SetColumn(0);
    ASSERT_TRUE(player->Start());
    // Waits up to 10 s for the first cell, then long enough for its 2000 ms fade-in, so that the
    // silence check starts from full volume.
    for (int i = 0; i < 100 && player->PlayingCount() == 0; ++i) sink.Advance(100);
    ASSERT_EQ(player->CellPlayer(0, 0)->GetState(), cFreshCellPlayer::kPlaying);
    sink.Advance(2500);  // faded in
    // Moved between the bar's decision beats (3 and 8 of its 8 beats) and
    // at one, a bar apart.
    for (const int32_t to : {1000, 0}) {
        sink.Advance(100 + 500 * uint32_t(to == 0));
        observer.lines.clear();
        // Clearing here makes sample 0 the moment of the move, which is what the time in the
        // failure message counts from.
        sink.ClearCaptured();
        player->SetColumn(to);
        const int32_t from = to == 0 ? 1 : 0;
        for (int step = 0; step < 80; ++step) sink.Advance(100);
        const std::vector<int16_t> heard = Left();
        // A tenth of a second is 2205 samples. The 80 steps may fall short by one block, and an
        // incomplete block at the end is not examined.
        const size_t block = 22050 / 10;
        ASSERT_GE(heard.size(), block * 79);
        for (size_t at = 0; at + block <= heard.size(); at += block) {
            int32_t peak = 0;
            for (size_t i = at; i < at + block; ++i) peak = std::max(peak, std::abs(int32_t(heard[i])));
            ASSERT_GT(peak, 300) << "silent " << at * 1000 / 22050 << " ms after the move to column " << player->GetColumn();
        }
        const std::string name = "c" + std::to_string(from) + ".wav", next = "c" + std::to_string(1 - from) + ".wav";
        // The order is the point: the new cell starts between the old one's finish and its stop,
        // so the two overlap during the 1500 ms fade-out.
        EXPECT_EQ(observer.lines,
                  (std::vector<std::string>{"finish 0 " + std::to_string(from) + " " + name,
                                            "start 0 " + std::to_string(1 - from) + " " + next,
                                            "stop 0 " + std::to_string(from) + " " + name}));
        EXPECT_EQ(player->CellPlayer(0, 1 - from)->GetState(), cFreshCellPlayer::kPlaying);
    }
    player->Stop();
}

TEST_F(FreshTest, ASeedFixesARunAndTheCeilingBoundsIt) {
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        cFreshScore score;
        Row(score, {8, 12, 15, 6, 9});
        score.header.busyCeiling = 2;
        score.header.targetBase = 2;
        score.header.tempo = 240;
        // Single clips of 0.4 s end quickly and free their places, so 30 s hold many choices to
        // compare.
        for (int32_t c = 0; c < 5; ++c) score.Cell(0, c)->counted = false;
        Load(score, 99, 0.4);
        player->SetColumn(500);
        ASSERT_TRUE(player->Start());
        // Drops what the previous run's Stop added after its lines were copied, so both runs are
        // compared over the same stretch.
        observer.lines.clear();
        for (int i = 0; i < 300; ++i) {
            sink.Advance(100);
            // Finishing cells still count as busy but not against the ceiling, so they are taken
            // off before the comparison with 2.
            ASSERT_LE(player->BusyCount() - player->FinishingCount(), 2);
        }
        run = observer.lines;
        player->Stop();
    }
    // Without a minimum length two empty runs would pass as equal.
    EXPECT_GT(runs[0].size(), 4u);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(FreshTest, HoldDensityAndReferencesOfThePlayer) {
    cFreshScore score;
    Row(score, {20, 20});
    Load(score);
    player->SetHold(true);
    ASSERT_TRUE(player->Start());
    EXPECT_FALSE(player->Start());
    // Beats go on during the hold; what is missing is any start, although both cells are class 20.
    // A density of 0 has the same effect below by lowering the ceiling to 0.
    sink.Advance(3000);
    EXPECT_TRUE(observer.lines.empty());
    player->SetHold(false);
    player->SetDensity(0);
    EXPECT_EQ(player->Ceiling(), 0);
    sink.Advance(3000);
    EXPECT_TRUE(observer.lines.empty());
    player->SetDensity(100);
    sink.Advance(4000);
    EXPECT_FALSE(observer.lines.empty());

    cIFreshPlayer* same = player->QueryInterface(cIFreshPlayer::kInterfaceId);
    EXPECT_EQ(same, player);
    EXPECT_EQ(player->QueryInterface(1), nullptr);
    // QueryInterface added a reference, so giving it back leaves one, the player's own.
    EXPECT_EQ(same->Release(), 1u);
    // The last reference shuts the player down: its clips go.
    player->Release();
    // The object is gone with its last reference, so the member must not keep pointing to it.
    player = nullptr;
    EXPECT_EQ(cGZSnd::LiveCount(), 1u);
    EXPECT_FALSE(driver.HasTimer());
}

namespace {

// Throws on its first ClipStarted and then lets the later ones pass: throws goes from 1 to 0 with
// the throw, and the test against 0 fails from then on. The other callbacks keep the base class's
// behaviour.
class ThrowingObserver : public cIFreshObserver {
public:
    void ClipStarted(const std::string&, int32_t, int32_t) override {
        if (throws-- > 0) throw std::runtime_error("observer");
    }
    int throws = 1;
};

}  // namespace

TEST_F(FreshTest, AThrowingPlayerIsReportedOnceAndLaterTicksAreSkipped) {
    // The crash record lives outside the player, so one left from before would make the ticks skip
    // from the start.
    ClearCallbackCrash();
    cFreshScore score;
    Row(score, {20});
    std::ofstream((dir / "t.fsc").string()) << WriteFreshScore(score, 7);
    ThrowingObserver throwing;
    player = new cFreshPlayer(1);
    ASSERT_TRUE(player->Load((dir / "t.fsc").string(), &driver, &throwing));
    ASSERT_TRUE(player->Start());
    sink.Advance(100);
    ASSERT_NE(GetCallbackCrash(), nullptr);
    EXPECT_STREQ(GetCallbackCrash(), "cFreshPlayer");
    // While the record stands, ticks are skipped and the counter must not move, even over 2000 ms.
    // Clearing it lets the same player go on, since the observer no longer throws.
    const int64_t beats = player->BeatCounter();
    sink.Advance(2000);
    EXPECT_EQ(player->BeatCounter(), beats);
    ClearCallbackCrash();
    sink.Advance(600);
    EXPECT_GT(player->BeatCounter(), beats);
    // The observer is a local variable, so the player is stopped before it goes out of scope.
    player->Stop();
}

namespace sound_test {

// The player hears of a damaged score once however often it is loaded.
TEST_F(FreshTest, ADamagedScoreIsToldOnce) {
    cFreshScore score;
    score.header.rows = 1;
    score.header.columns = 2;
    score.header.tempo = 0;
    score.SetCell(0, 0, Cell("birds.wav", 20));
    std::ofstream((dir / "still.fsc").string()) << WriteFreshScore(score, 7);
    // Taking the report also empties it, so this drops anything told by earlier loads.
    tova::TakeSoundReport();
    for (int i = 0; i < 2; ++i) {
        // Each turn uses a new player and releases it, so what has been told must be remembered
        // outside the player.
        cFreshPlayer* still = new cFreshPlayer(1);
        EXPECT_TRUE(still->LoadFrom(dir.Path().string() + "/", "still.fsc", &driver, &observer));
        still->Release();
    }
    EXPECT_EQ(tova::TakeSoundReport(), "The sound file \"" + dir.Path().string() +
                                           "/still.fsc\" is damaged: its tempo of 0 beats a minute never beats. ");
    EXPECT_EQ(tova::TakeSoundReport(), "") << "told once";
    // The same score under another path is reported again: the memory goes by file, not by the
    // kind of damage.
    Load(score);
    EXPECT_EQ(tova::TakeSoundReport(), "The sound file \"" + (dir / "score.fsc").string() +
                                           "\" is damaged: its tempo of 0 beats a minute never beats. ")
        << "another file is told of on its own";
}

}  // namespace sound_test
