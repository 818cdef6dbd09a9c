/*
 * Plays the cells of a loaded score against a beat clock. A load hands the score to Bind, which
 * builds one cell player per place. Start then registers with the driver, whose ticks are meant to
 * reach BeatUpdate. Each due beat may first run Decide, which weighs the playing cells against
 * Target and Ceiling and picks places through ChooseCell and Eligibility, and is then passed to
 * every cell player. Position, counts, volume and fade are shared state under one process-wide
 * lock. Locked methods call each other freely, so that lock has to be re-entrant.
 */
#include "sound/cFreshPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "framework/cGZFrameWork.h"
#include "framework/cRZCallbackTimer.h"
#include "framework/cRZLock.h"
#include "sound/SoundReport.h"
#include "sound/cFreshDriver.h"
#include "sound/cGZSnd3D.h"

namespace {

// The chance of a cell of each probability class, out of 32768, before it
// is shared among the eligible cells.
constexpr int64_t kClassChance[21] = {0,     600,    1500,   3000,   7500,   12000,    15000,
                                      18000, 21000,  25500,  32767,  36000,  45000,    58000,
                                      67500, 90000,  120000, 210000, 300000, 40000000, 40000000};

// Scores may hold any 32-bit number, so sums are made in 64 bits and saturate here instead of
// wrapping round.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

cFreshPlayer::cFreshPlayer() = default;
cFreshPlayer::cFreshPlayer(uint32_t seed) : mRandom(seed) {}

// Runs when the last reference goes; Shutdown stops the cells and the fade timer while the members
// they use still exist.
cFreshPlayer::~cFreshPlayer() { Shutdown(); }

uint32_t cFreshPlayer::AddRef() { return ++mRefCount; }

// The count starts at 1 for the creator. The new count is kept in a local because the object may
// be gone when it is returned.
uint32_t cFreshPlayer::Release() {
    const uint32_t left = --mRefCount;
    if (left == 0) delete this;
    return left;
}

cIFreshPlayer* cFreshPlayer::QueryInterface(uint32_t id) {
    // An unknown id gives null and takes no reference; a match hands the caller a reference of its
    // own to release.
    if (id != kInterfaceId) return nullptr;
    AddRef();
    return this;
}

cFreshCellPlayer* cFreshPlayer::CellPlayer(int32_t row, int32_t column) {
    return const_cast<cFreshCellPlayer*>(CellPlayerAt(row, column));
}

const cFreshCellPlayer* cFreshPlayer::CellPlayerAt(int32_t row, int32_t column) const {
    // Null before a load and for a place off the grid. Loops over mRows and mColumns rely on
    // mpCells being set, since both sizes keep their old values after Shutdown.
    if (!mpCells || row < 0 || row >= mRows || column < 0 || column >= mColumns) return nullptr;
    return &mpCells[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

// --- loading -----------------------------------------------------------------

bool cFreshPlayer::Load(const std::string& path, cFreshDriver* driver, cIFreshObserver* observer) {
    // The folder keeps its trailing slash, as LoadFrom simply joins the two parts: "a/b.fsc"
    // becomes "a/" and "b.fsc".
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return LoadFrom("", path, driver, observer);
    return LoadFrom(path.substr(0, slash + 1), path.substr(slash + 1), driver, observer);
}

bool cFreshPlayer::LoadFrom(const std::string& folder, const std::string& file, cFreshDriver* driver,
                            cIFreshObserver* observer) {
    auto score = std::make_unique<cFreshScore>();
    const bool read = score->Read((folder + file).c_str());
    // A damaged score plays cells out of place, or never beats, or does not
    // play at all: the player is told why once.
    if (!score->Damage().empty()) tova::ReportDamagedSoundFile(folder + file, score->Damage());
    // Damage and failure are separate: a score can be reported as damaged and still be bound and
    // played. A failed read leaves whatever the player had loaded before.
    if (!read) return false;
    // Bind takes ownership of the raw pointer, so the score is released to it.
    return Bind(score.release(), folder, driver, observer);
}

bool cFreshPlayer::Bind(cFreshScore* score, const std::string& folder, cFreshDriver* driver,
                        cIFreshObserver* observer) {
    cRZLock lock(cFreshDriver::Lock());
    // The old score goes first, so a null score leaves the player stopped and unloaded.
    Shutdown();
    if (!score) return false;
    mpScore.reset(score);
    mFolder = folder;
    mpDriver = driver;
    mpObserver = observer;
    const cFreshScoreHeader& h = score->header;
    // The header keeps the file's own numbers; the limits are applied to the player's copies,
    // which size the grid and index it.
    mVolume = std::clamp(h.volume, 0, 1024);
    mRowRadius = std::clamp(h.rowRadius, 0, kMaxSide);
    mColumnRadius = std::clamp(h.columnRadius, 0, kMaxSide);
    mTempo = h.tempo;
    mRows = std::clamp(h.rows, 1, kMaxSide);
    mColumns = std::clamp(h.columns, 1, kMaxSide);
    // Row and column 1, or 0 on a grid one place wide. Start replaces both with the score's stored
    // position.
    mRow = std::min(1, mRows - 1);
    mColumn = std::min(1, mColumns - 1);
    // Only the score's own cells: a full grid is a quarter megabyte of
    // players, fresh for every score loaded.
    mpCells = std::make_unique<cFreshCellPlayer[]>(static_cast<size_t>(mRows) * static_cast<size_t>(mColumns));
    // The cell players must be bound and mbLoaded set before RefreshCounts, which asks each one in
    // range whether it is busy and counts nothing on an unloaded player.
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) CellPlayer(r, c)->Bind(this, r, c);
    mbLoaded = true;
    RefreshCounts();
    return true;
}

void cFreshPlayer::Shutdown() {
    cRZLock lock(cFreshDriver::Lock());
    // Stopping comes before the resets, because StopUnlocked walks the cell players to silence the
    // busy ones. The cell players then go before the score whose cells they were started with.
    if (mbPlaying) StopUnlocked();
    StopFadeUnlocked();
    mpCells.reset();
    mpScore.reset();
    mbLoaded = false;
    mLastPlayedRow = mLastPlayedColumn = mLastFinishedRow = mLastFinishedColumn = -1;
}

// --- position and range ------------------------------------------------------

int32_t cFreshPlayer::Position(int32_t p, int32_t size, int32_t radius) const {
    // Scales 0..1000 to a place. With quantise on, it snaps to the middle of a block 2 * radius +
    // 1 wide: size 12, radius 1 and position 500 give 6, the third block of three, and so 7.
    int64_t v = int64_t{std::clamp(p, 0, 1000)} * size / 1000;
    if (mpScore->header.quantise) v = radius + (2 * int64_t{radius} + 1) * (v / (2 * int64_t{radius} + 1));
    // Keeps the whole range on the grid where it fits. On a grid too narrow for it the radius
    // wins, and the next clamp brings the result back: size 3 with radius 2 gives 0, then 2, and
    // stays at 2.
    v = std::max<int64_t>(std::min<int64_t>(v, size - radius - 1), radius);
    v = std::clamp<int64_t>(v, 0, size - 1);
    return static_cast<int32_t>(v);
}

void cFreshPlayer::SetRow(int32_t position) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbLoaded) return;
    // The position is kept in the score so that Start can apply it again. The place depends on the
    // radius at the time of this call; a later SetRadii does not move it.
    mpScore->rowPosition = std::clamp(position, 0, 1000);
    mRow = Position(position, mRows, mRowRadius);
    RefreshCounts();
}

void cFreshPlayer::SetColumn(int32_t position) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbLoaded) return;
    mpScore->columnPosition = std::clamp(position, 0, 1000);
    mColumn = Position(position, mColumns, mColumnRadius);
    RefreshCounts();
}

void cFreshPlayer::SetRadii(int32_t row, int32_t column) {
    cRZLock lock(cFreshDriver::Lock());
    mRowRadius = std::clamp(row, 0, kMaxSide);
    mColumnRadius = std::clamp(column, 0, kMaxSide);
    if (mbLoaded) RefreshCounts();
}

void cFreshPlayer::GetRadii(int32_t& row, int32_t& column) const {
    row = mRowRadius;
    column = mColumnRadius;
}

bool cFreshPlayer::InRange(int32_t row, int32_t column) const {
    // A radius of 0 leaves just the current row or column; a radius of 2 spans five places.
    return std::abs(row - mRow) <= mRowRadius && std::abs(column - mColumn) <= mColumnRadius;
}

// --- eligibility and choice --------------------------------------------------

// Whether a place cannot start now: no cell, busy, out of range, the last
// cell finished, another cell of its group or a conflict sounding.
bool cFreshPlayer::Blocked(int32_t row, int32_t column) const {
    // Needs a loaded score and the lock. An empty place counts as blocked, which lets callers use
    // Cell's result without a null check once this returns false.
    const cFreshCell* cell = mpScore->Cell(row, column);
    const cFreshCellPlayer* player = CellPlayerAt(row, column);
    if (!cell || !player || player->IsBusy() || !InRange(row, column)) return true;
    if (row == mLastFinishedRow && column == mLastFinishedColumn) return true;
    // A finishing cell no longer counts as sounding, so its group can be replaced while it still
    // fades from the count.
    const auto sounding = [this](int32_t r, int32_t c) {
        const cFreshCellPlayer* other = CellPlayerAt(r, c);
        return other && other->IsBusy() && !other->IsFinishing();
    };
    // Group 0 means no group, so such cells do not exclude each other.
    if (cell->group != 0)
        for (int32_t r = 0; r < mRows; ++r)
            for (int32_t c = 0; c < mColumns; ++c) {
                const cFreshCell* other = mpScore->Cell(r, c);
                if ((r != row || c != column) && other && other->group == cell->group && sounding(r, c)) return true;
            }
    // Just this cell's own list is read: a conflict that only the other cell names does not block
    // this one.
    for (const auto& [r, c] : cell->conflicts)
        if (sounding(r, c)) return true;
    return false;
}

// 0: not eligible. A cell of class 20 answers 100 (101 for the wanted
// group), a cell of the wanted group 2, any other cell 1 when a random
// draw falls below its class's chance shared among the eligible cells.
int32_t cFreshPlayer::Eligibility(int32_t row, int32_t column, int32_t group) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbLoaded || Blocked(row, column)) return 0;
    const cFreshCell* cell = mpScore->Cell(row, column);
    const int32_t cls = cell->Class();
    if (cls == 0) return 0;
    // Class 20 needs no draw and outranks the rest, so ChooseCell takes such a cell whenever one
    // is free.
    if (cls == 20) return group != 0 && group == cell->group ? 101 : 100;
    if (group != 0 && group == cell->group) return 2;
    // Class 10 with 5 eligible cells passes on a draw below 32767 / 5 = 6553, about one time in
    // five. A count of 0 is taken as 10, which avoids a division by zero. Only cells that get this
    // far use up a random number, so the order of visits is part of what a seed fixes.
    const int64_t count = mEligibleCount == 0 ? 10 : mEligibleCount;
    return mRandom.Next(32768) < kClassChance[cls] / count ? 1 : 0;
}

bool cFreshPlayer::ChooseCell(int32_t group, int32_t& row, int32_t& column) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbLoaded) return false;
    // The range is cut to the grid, and the random start is clamped into the cut range, so every
    // place in range is visited exactly once.
    const int32_t firstRow = std::max(0, mRow - mRowRadius), lastRow = std::min(mRows - 1, mRow + mRowRadius);
    const int32_t firstColumn = std::max(0, mColumn - mColumnRadius);
    const int32_t lastColumn = std::min(mColumns - 1, mColumn + mColumnRadius);
    const int32_t startRow = std::clamp(
        mRow + static_cast<int32_t>(mRandom.Next(256) % uint32_t(2 * mRowRadius + 1)) - mRowRadius, firstRow, lastRow);
    const int32_t startColumn =
        std::clamp(mColumn + static_cast<int32_t>(mRandom.Next(256) % uint32_t(2 * mColumnRadius + 1)) - mColumnRadius,
                   firstColumn, lastColumn);
    // From the start to the range's end, then from its beginning up to the start.
    const auto order = [](int32_t start, int32_t first, int32_t last) {
        std::vector<int32_t> out;
        for (int32_t i = start; i <= last; ++i) out.push_back(i);
        for (int32_t i = first; i < start; ++i) out.push_back(i);
        return out;
    };
    // Only a strictly higher answer replaces the best, so among equals the first one visited wins;
    // the random start keeps that from being the same corner each time. On failure row and column
    // are left as they were.
    int32_t best = 0;
    for (int32_t r : order(startRow, firstRow, lastRow))
        for (int32_t c : order(startColumn, firstColumn, lastColumn)) {
            const int32_t e = Eligibility(r, c, group);
            if (e > best) {
                best = e;
                row = r;
                column = c;
            }
        }
    return best > 0;
}

bool cFreshPlayer::ChooseCellToFinish(int32_t& row, int32_t& column) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbLoaded) return false;
    const uint32_t places = static_cast<uint32_t>(mRows * mColumns);
    // One random start, then every place once with a wrap. A playing cell that has fallen out of
    // range is taken here whatever its class.
    const uint32_t start = mRandom.Next(places);
    for (uint32_t i = 0; i < places; ++i) {
        const int32_t r = static_cast<int32_t>((start + i) % places) / mColumns;
        const int32_t c = static_cast<int32_t>((start + i) % places) % mColumns;
        const cFreshCellPlayer* p = CellPlayer(r, c);
        if (p->GetState() == cFreshCellPlayer::kPlaying && !p->IsFinishing() && !InRange(r, c)) {
            row = r;
            column = c;
            return true;
        }
    }
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) {
            const cFreshCellPlayer* p = CellPlayer(r, c);
            // In range, class 20 cells are spared, and a cell that is busy but not yet playing is
            // not a candidate.
            if (p->GetState() == cFreshCellPlayer::kPlaying && !p->IsFinishing() && InRange(r, c) &&
                p->GetCell()->Class() != 20)
                candidates.emplace_back(r, c);
        }
    if (candidates.empty()) return false;
    std::tie(row, column) = candidates[mRandom.Next(static_cast<uint32_t>(candidates.size()))];
    return true;
}

void cFreshPlayer::FinishCellAt(int32_t row, int32_t column) {
    cRZLock lock(cFreshDriver::Lock());
    cFreshCellPlayer* player = CellPlayer(row, column);
    if (!player) return;
    // Remembered even if the cell was idle. Blocked refuses this place until another one is
    // remembered or the player shuts down.
    mLastFinishedRow = row;
    mLastFinishedColumn = column;
    if (player->IsBusy()) player->FinishCell();
}

void cFreshPlayer::StartCellAt(int32_t row, int32_t column) {
    cRZLock lock(cFreshDriver::Lock());
    cFreshCellPlayer* player = CellPlayer(row, column);
    if (!player) return;
    // Range, group and conflicts are not checked here, unlike the choice made by Decide.
    if (player->IsBusy())
        player->FinishCell();
    else if (player->StartCell(mpScore->Cell(row, column))) {
        mLastPlayedRow = row;
        mLastPlayedColumn = column;
    }
}

// --- counts --------------------------------------------------------------------

int32_t cFreshPlayer::BusyCount() const {
    cRZLock lock(cFreshDriver::Lock());
    int32_t n = 0;
    if (mpCells)
        for (int32_t r = 0; r < mRows; ++r)
            for (int32_t c = 0; c < mColumns; ++c) n += CellPlayerAt(r, c)->IsBusy();
    return n;
}

int32_t cFreshPlayer::FinishingCount() const {
    cRZLock lock(cFreshDriver::Lock());
    int32_t n = 0;
    if (mpCells)
        for (int32_t r = 0; r < mRows; ++r)
            for (int32_t c = 0; c < mColumns; ++c) n += CellPlayerAt(r, c)->IsFinishing();
    return n;
}

int32_t cFreshPlayer::PlayingCount() const {
    cRZLock lock(cFreshDriver::Lock());
    int32_t n = 0;
    if (mpCells)
        for (int32_t r = 0; r < mRows; ++r)
            for (int32_t c = 0; c < mColumns; ++c)
                n += CellPlayerAt(r, c)->GetState() == cFreshCellPlayer::kPlaying;
    return n;
}

// The eligible count: cells of a class above 0 that could start now,
// before their random draw (which shares its chance among them).
void cFreshPlayer::RefreshCounts() {
    cRZLock lock(cFreshDriver::Lock());
    // A snapshot, not a live count: Eligibility divides by it and Target is capped by it, so
    // whatever changes position, radii or busy cells should be followed by a call here.
    mEligibleCount = 0;
    if (!mbLoaded) return;
    for (int32_t r = std::max(0, mRow - mRowRadius); r <= std::min(mRows - 1, mRow + mRowRadius); ++r)
        for (int32_t c = std::max(0, mColumn - mColumnRadius); c <= std::min(mColumns - 1, mColumn + mColumnRadius);
             ++c)
            mEligibleCount += !Blocked(r, c) && mpScore->Cell(r, c)->Class() > 0;
}

int32_t cFreshPlayer::Target() const {
    if (!mbLoaded) return 0;
    const cFreshScoreHeader& h = mpScore->header;
    // A grid of one column or row divides by 1 instead of 0.
    const int64_t columnDivisor = mColumns - 1 == 0 ? 1 : mColumns - 1;
    const int64_t rowDivisor = mRows - 1 == 0 ? 1 : mRows - 1;
    // Density scales only the base; the steps add more the further the position lies along the
    // grid. Density 50 with base 6 gives 3, and column 3 of 9 with step 4 adds 4 * 4 / 8 = 2, so
    // the target is 5, or 3 if only three cells are eligible.
    const int64_t t = int64_t{mDensity} * h.targetBase / 100 + (mColumn + 1) * int64_t{h.columnTargetStep} / columnDivisor +
                      (mRow + 1) * int64_t{h.rowTargetStep} / rowDivisor;
    return Clamp32(std::min<int64_t>(mEligibleCount, t));
}

int32_t cFreshPlayer::Ceiling() const {
    if (!mbLoaded) return 0;
    // A ceiling of 8 at density 50 allows 4 active cells.
    return Clamp32(int64_t{mpScore->header.busyCeiling} * mDensity / 100);
}

// --- the beat clock --------------------------------------------------------------

int64_t cFreshPlayer::ElapsedMs() const {
    if (!mbStopwatch || !mpDriver) return 0;
    // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms.
    return static_cast<uint32_t>(mpDriver->NowMs() - mStopwatchStart);
}

void cFreshPlayer::RestartStopwatch() {
    mbStopwatch = mpDriver != nullptr;
    if (mpDriver) mStopwatchStart = mpDriver->NowMs();
}

void cFreshPlayer::BeatUpdate() {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbPlaying || mPauseValue != 0 || mTempo <= 0) return;
    const int64_t t = ElapsedMs();
    // Beats are timed from the base, not from the last beat, so tick delays do not add up. At 120
    // beats a minute the third beat after the base is due at 1500 ms. A call plays one beat at
    // most, and a clock that has fallen behind catches up over the following ticks.
    const int64_t due = (mBeatCounter - mBeatBase) * 60000 / mTempo;
    if (t < due) return;
    const int32_t beatsPerBar = mpScore->header.beatsPerBar;
    if (t >= kClockWrapMs) {
        // With counter and base equal the next beat is due at once. No beat is played in this
        // call; the next one plays the last beat of a bar.
        mBeatCounter = mBeatBase = mCurrentBeat = beatsPerBar;
        RestartStopwatch();
        return;
    }
    bool late = t - due > kLateMs || mbLateOverride;
    // A bar a bar-synchronised cell holds begins when its first beat comes,
    // however late a busy machine ran the tick: the clock starts again from
    // this beat, so the beats after it keep time with it, and the cell is
    // heard on a slow machine as on a fast one.
    if (late && !mbLateOverride && mCurrentBeat == 1 && BarHeld()) {
        RestartStopwatch();
        // The beat in hand now counts as due at 0, so at 120 beats a minute the next follows 500
        // ms after it.
        mBeatBase = mBeatCounter;
        late = false;
    }
    // Wide sums: a score may claim a bar of the largest beat count.
    const int64_t beat = mCurrentBeat;
    // In a bar of 8 the decision beats are 2 and 7; in a bar of 4 only 3. Deciding before the loop
    // lets a cell started now receive this same beat.
    if (beatsPerBar == beat + 1 || beatsPerBar == beat + 6) Decide();
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c) CellPlayer(r, c)->BeatCell(late, mCurrentBeat);
    mCurrentBeat = beat + 1 > beatsPerBar ? 1 : static_cast<int32_t>(beat + 1);
    ++mBeatCounter;
}

bool cFreshPlayer::BarHeld() const {
    // Needs the grid, which is there whenever the player is playing.
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c)
            if (CellPlayerAt(r, c)->HoldsBar()) return true;
    return false;
}

// A decision beat: make room when enough cells play, then start cells up to
// the target, never beyond the ceiling.
void cFreshPlayer::Decide() {
    // Target and ceiling are fixed for the whole decision, while the active count is taken afresh
    // before each test.
    const int32_t target = Target();
    const int32_t ceiling = Ceiling();
    const auto active = [this] { return BusyCount() - FinishingCount(); };
    const auto startOne = [this](int32_t group) {
        int32_t r = 0, c = 0;
        // Every candidate may fail its draw, so a decision can start fewer cells than there is
        // room for.
        if (!ChooseCell(group, r, c)) return;
        if (CellPlayer(r, c)->StartCell(mpScore->Cell(r, c))) {
            mLastPlayedRow = r;
            mLastPlayedColumn = c;
        }
        // One cell fewer is eligible now, so the next draw shares its chance among those left.
        RefreshCounts();
    };
    bool finished = false;
    int32_t group = 0, cls = 0;
    int32_t r = 0, c = 0;
    if (!mbHold && mpScore->header.quantise && PlayingCount() >= target && ChooseCellToFinish(r, c)) {
        cFreshCellPlayer* player = CellPlayer(r, c);
        // Group and class are read before the cell is marked, as the replacement is chosen from
        // them.
        group = player->GetCell()->group;
        cls = player->GetCell()->Class();
        player->MarkFinishing();
        finished = true;
    }
    // On hold nothing is finished or started, while the cells already playing still get their
    // beats.
    if (mbHold) return;
    // Replacements prefer the group of the cell just marked, and a class 19 cell asks for two.
    // None are made during a fade or at density 0.
    if (finished && mDensity != 0 && active() < ceiling && !mpFader) {
        startOne(group);
        if (cls == 19) startOne(group);
        if (active() < target) startOne(group);
    }
    if (active() < ceiling) {
        startOne(0);
        if (active() < target && active() < ceiling) startOne(0);
    }
}

bool cFreshPlayer::Start() {
    cRZLock lock(cFreshDriver::Lock());
    // A player that already plays is refused, so it is not registered with the driver twice.
    if (!mbLoaded || mbPlaying || !mpDriver) return false;
    StopFadeUnlocked();
    // Goes back to the score's tempo, dropping any SetTempo from an earlier run.
    mTempo = mpScore->header.tempo;
    const int32_t beatsPerBar = mpScore->header.beatsPerBar;
    // A bar of 8 begins at beat 7, a decision beat, so the first tick already chooses cells
    // instead of waiting most of a bar.
    mBeatCounter = mBeatBase = mCurrentBeat = beatsPerBar > 2 ? beatsPerBar - 1 : beatsPerBar;
    RefreshCounts();
    RestartStopwatch();
    SetColumn(mpScore->columnPosition);
    SetRow(mpScore->rowPosition);
    mpDriver->Register(this);
    mbPlaying = true;
    return true;
}

bool cFreshPlayer::Stop() {
    cRZLock lock(cFreshDriver::Lock());
    return StopUnlocked();
}

bool cFreshPlayer::StopUnlocked() {
    // The caller holds the lock. It also runs through on a player that is not playing, and returns
    // true either way.
    StopFadeUnlocked();
    if (mpDriver) mpDriver->Unregister(this);
    mbStopwatch = false;
    if (mpCells)
        for (int32_t r = 0; r < mRows; ++r)
            for (int32_t c = 0; c < mColumns; ++c)
                if (CellPlayer(r, c)->IsBusy()) CellPlayer(r, c)->StopCell();
    mbPlaying = false;
    return true;
}

void cFreshPlayer::PlayAtVolume(int32_t volume) {
    cRZLock lock(cFreshDriver::Lock());
    // Set before Start so the first cells see the new volume. If the player already plays, Start
    // refuses and only the volume changes.
    SetVolumeUnlocked(volume);
    Start();
}

void cFreshPlayer::SetTempo(int32_t bpm) {
    cRZLock lock(cFreshDriver::Lock());
    if (!mbPlaying || bpm == mTempo) return;
    mTempo = bpm;
    // Beats already played must not be timed again at the new tempo: 100 beats at 120 take 50 s,
    // but at 60 they would be due at 100 s and the player would fall silent for 50 s. Instead the
    // next beat is due at once.
    RestartStopwatch();
    mBeatBase = mBeatCounter;
}

// --- volume and fades --------------------------------------------------------------

void cFreshPlayer::SetVolume(int32_t volume) {
    cRZLock lock(cFreshDriver::Lock());
    SetVolumeUnlocked(volume);
}

void cFreshPlayer::SetVolumeUnlocked(int32_t volume) {
    if (!mbLoaded) return;
    // The field is set before the cells are told, since they read the volume from the player.
    mVolume = std::clamp(volume, 0, 1024);
    for (int32_t r = 0; r < mRows; ++r)
        for (int32_t c = 0; c < mColumns; ++c)
            if (CellPlayer(r, c)->GetState() == cFreshCellPlayer::kPlaying) CellPlayer(r, c)->SetCellVolume();
}

bool cFreshPlayer::FadeTo(uint32_t durationMs, int32_t target, int32_t stopAtEnd) {
    cRZLock lock(cFreshDriver::Lock());
    // Only fades down, and one at a time. The playing check also ensures that there is a driver to
    // take the thread from.
    if (!mbPlaying || mpFader || mVolume == 0 || target >= mVolume) return false;
    mFadeTarget = std::max(target, 0);
    // Twenty steps; a step never rounds to nothing, so every fade ends.
    mFadeStep = std::min((mFadeTarget - mVolume) / 20, -1);
    mFadeStopAtEnd = stopAtEnd;
    mpFader = new cRZCallbackTimer(mpDriver->Thread());
    mpFader->SetCallback(&FaderThunk, this);
    mpFader->SetAuxValue(100);
    mpFader->StartRepeating(std::max<uint32_t>(durationMs / 10, 1));
    return true;
}

void cFreshPlayer::FaderTick() {
    if (!mpFader) return;
    // The last step is cut at the target: 1024 in steps of -51 is at 4 after twenty ticks, and the
    // next gives 0 rather than -47. Each step starts from the current volume, so a SetVolume
    // during the fade shifts it.
    const int32_t next = std::max({0, mVolume + mFadeStep, mFadeTarget});
    SetVolumeUnlocked(next);
    if (next > mFadeTarget) return;
    // At the target: the player stops, or the volume stays there.
    if (mFadeStopAtEnd)
        StopUnlocked();
    else
        StopFadeUnlocked();
}

void cFreshPlayer::FaderThunk(void* self) {
    // Skipped when the lock is taken: whoever holds it may be stopping this
    // timer and waiting for this call.
    if (!cFreshDriver::Lock().TryEnter()) return;
    if (!GetCallbackCrash()) {
        try {
            // Exceptions are caught here so that the lock is still left and nothing is thrown into
            // the timer. A skipped tick is not made up; the fade just ends later.
            static_cast<cFreshPlayer*>(self)->FaderTick();
        } catch (...) {
            ReportCallbackCrash("Freshness Volume Fader");
        }
    }
    cFreshDriver::Lock().Leave();
}

void cFreshPlayer::StopFade() {
    cRZLock lock(cFreshDriver::Lock());
    StopFadeUnlocked();
}

void cFreshPlayer::StopFadeUnlocked() {
    if (!mpFader) return;
    cRZCallbackTimer* timer = mpFader;
    // Cleared before the timer is stopped, so a tick or a second stop that comes in between finds
    // no fade and returns.
    mpFader = nullptr;
    timer->Stop();
    timer->Release();
}

// --- settings ----------------------------------------------------------------------

void cFreshPlayer::SetDensity(int32_t density) {
    cRZLock lock(cFreshDriver::Lock());
    // Takes effect at the next decision beat through Target and Ceiling; cells already playing are
    // not stopped by it.
    mDensity = std::clamp(density, 0, 100);
}

void cFreshPlayer::SetHold(bool hold) {
    cRZLock lock(cFreshDriver::Lock());
    mbHold = hold;
}

void cFreshPlayer::SetLateOverride(bool late) {
    cRZLock lock(cFreshDriver::Lock());
    // While set, every beat is passed on as late, and a held bar no longer restarts the clock.
    mbLateOverride = late;
}

void cFreshPlayer::SetPauseValue(int32_t value) {
    cRZLock lock(cFreshDriver::Lock());
    // Any value but 0 stops the beats, yet the stopwatch runs on. Beats missed meanwhile are
    // played one per tick afterwards.
    mPauseValue = value;
}

void cFreshPlayer::SetIndoorDamping(int32_t mix) {
    cRZLock lock(cFreshDriver::Lock());
    mIndoorDamping = mix;
}

void cFreshPlayer::SetReverbMix(int32_t mix) {
    cRZLock lock(cFreshDriver::Lock());
    // Shares its field with SetIndoorDamping, which leaves current clips alone; here the mix is
    // also sent to every clip that exists now.
    mIndoorDamping = mix;
    for (int32_t r = 0; r < mRows && mpCells; ++r)
        for (int32_t c = 0; c < mColumns; ++c)
            if (cIGZSnd3D* clip = CellPlayer(r, c)->GetClip()) clip->SetReverbMix(mix);
}
