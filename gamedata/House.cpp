/*
 * Keeps one lot in memory: builds its world, objects and simulator through a factory, reads them
 * from a lot file, writes them back and turns their state into ratings. CreateWorld must come
 * first, since Load and Save refuse to work without the parts. CountSample gathers today's layout
 * samples, NewDay shifts them into the history, and ComputeRatings sums both. UpdateFigures copies
 * object and build values into the simulator, where the saved state and GetFurnishingsRating pick
 * them up. DoCommand takes broadcast commands and passes most room work on to the room manager.
 */
#include "gamedata/House.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "framework/SaturatedInt.h"
#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/RoomManager.h"
#include "gamedata/SaturatedFunds.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/ResStatus.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"

namespace tova {

namespace {

constexpr uint32_t kTypeHOUS = TypeCode("HOUS");
constexpr int16_t kCurveStrings = 505;
constexpr int16_t kCmdRefreshRooms = 133;
constexpr int16_t kCmdNewDay = 220;
constexpr int16_t kCmdTimeOfDay = 221;
constexpr int16_t kCmdRescoreLevel = 240;
constexpr int16_t kCmdRoomChanged = 241;
constexpr int16_t kCmdObjectDeleted = 243;
constexpr int16_t kCmdFamilyLeft = 259;
constexpr int16_t kCmdResetRooms = 262;
constexpr int16_t kCmdDumpRooms = 1012;
constexpr int16_t kNoRoom = static_cast<int16_t>(0xFFFB);
constexpr int32_t kSimFamilyGlobal = 9;
constexpr int32_t kSimLotFlagGlobal = 22;
constexpr int32_t kSimWorldSizeGlobal = 23;

// A rating from tuned curves and weights: a value that is not a number rates 0.
int32_t Clamp100(float value) { return SaturatedInt<int32_t>(value, 0, 100, 0); }

// Keeps the closing slash, so a file name can be appended directly: "Houses/a.iff" gives
// "Houses/". A bare file name gives an empty string, which means the working folder.
std::string LotFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// With 42 counted objects, one broken and one dirty, the default penalty is 15 + 6 = 21 and the
// rating (42 - 21) / 42, or 50. A penalty above the count clamps to 0, and a lot with no counted
// objects rates 0 as well.
int32_t HouseRatings::GetUpkeepRating() const {
  const int32_t counted = (*this)[kCountedObjects];
  if (counted == 0) return 0;
  // The penalty comes of tuned figures and may be near either end.
  const float share = static_cast<float>(int64_t{counted} - (*this)[kUpkeepPenalty]) / static_cast<float>(counted);
  return Clamp100(share * 100.0f);
}

House::House(Neighborhood* neighborhood, HousePartsFactory factory, ObjectFolder* catalogue)
    : neighborhood_(neighborhood), factory_(std::move(factory)), catalogue_(catalogue) {}

// The room manager holds pointers to the world, objects and simulator inside the parts, and the
// parts point back at it. So the back pointer is cleared first, then the rooms go, and the parts
// last.
House::~House() {
  if (parts_) parts_->SetRoomManager(nullptr);
  rooms_.reset();
  parts_.reset();
}

void House::CreateWorld() {
  if (parts_) parts_->SetRoomManager(nullptr);
  rooms_.reset();
  // An empty factory leaves the house without parts. Methods that use World, Objects or Simulator
  // must test parts_ first, as those accessors dereference it unchecked.
  parts_ = factory_ ? factory_(kDefaultSize) : nullptr;
  if (!parts_) return;
  LotServices services;
  services.world = &parts_->World();
  services.objects = &parts_->Objects();
  services.simulator = &parts_->Simulator();
  services.lights = lights_;
  rooms_ = std::make_unique<RoomManager>(services);
  parts_->SetRoomManager(rooms_.get());
  sizeCurve_.Allocate(8);
  furnishingsCurve_.Allocate(8);
  // The curve points come from the catalogue's global file, string 1 for the size curve and string
  // 2 for the furnishings. Without a catalogue, file or string the curve is simply not parsed
  // here.
  iResFile* global = catalogue_ != nullptr ? catalogue_->GetGlobalFile() : nullptr;
  StringSet strings;
  if (global != nullptr && strings.LoadFromFile(global, kCurveStrings, false) == kResOK) {
    if (const char* text = strings.GetString(1)) sizeCurve_.Parse(text);
    if (const char* text = strings.GetString(2)) furnishingsCurve_.Parse(text);
  }
}

void House::SetLights(iLotLights* lights) {
  lights_ = lights;
  if (rooms_) rooms_->SetLights(lights);
}

// A size below 4, the present size, or one the world will not take changes nothing and is not
// reported; Load finds out by comparing the size afterwards. The world is resized before the
// objects are regridded to it, and listeners hear of the change once rooms and world agree.
void House::SetWorldSize(int32_t size) {
  if (!parts_ || size < 4 || size == World().GetSize()) return;
  if (!World().Resize(size)) return;
  Objects().Regrid(size);
  World().Recompute();
  if (rooms_) rooms_->UpdateChangedRooms();
  Broadcast(cmd::kWorldSizeChanged, size);
}

// One body serves both directions, so the order of the calls is the file format. Text exists from
// version 19 and the layout history from version 38; a field added later needs a version test of
// its own.
void House::Reconstitute(ReconStream& stream, int32_t version) {
  if (version > 18) stream.SerializeString(text_);
  const bool reading = stream.IsReading();
  if (version > 37) {
    for (Day& day : history_) {
      // In the record the flagged count comes before the total, the reverse of the order in Day.
      stream.SerializeLongs(&day.flagged, 1);
      stream.SerializeLongs(&day.all, 1);
    }
    stream.SerializeLongs(&todayFlagged_, 1);
    stream.SerializeLongs(&todayAll_, 1);
  } else if (reading) {
    for (Day& day : history_) day = {tuning_.layoutHistoryFill, tuning_.layoutHistoryFill};
    todayAll_ = todayFlagged_ = 0;
  }
  if (!reading) return;
  // Counts below zero, or bytes left over, are damage the record cannot
  // be read past.
  bool counted = todayAll_ >= 0 && todayFlagged_ >= 0;
  for (const Day& day : history_) counted = counted && day.all >= 0 && day.flagged >= 0;
  if (!counted || stream.Remaining() > 0) stream.Fail();
}

void House::ResetLayoutHistory() {
  // A house begun afresh has had no one stand anywhere it should not: its
  // days are full of samples and none of them flagged.
  for (Day& day : history_) day = {tuning_.layoutHistoryFill, 0};
  todayAll_ = todayFlagged_ = 0;
}

// Needs the parts to exist. A status of kResOK is turned into kResBadData, so a refusal can never
// look like success to the caller.
int32_t House::RefuseLoad(int32_t status, std::string problem) {
  Simulator().ResetState();
  Objects().PrepareForLoad();
  text_.clear();
  ResetLayoutHistory();
  loadProblem_ = std::move(problem);
  return status != kResOK ? status : kResBadData;
}

// The order matters: the simulator's state comes first because it gives the version and the lot
// size, then the house record, then layers, patterns and objects on a world of the right size.
// Listeners are told after everything has been read.
int32_t House::Load(iResFile& file, int32_t* outVersion) {
  loadProblem_.clear();
  if (!parts_) return kResBadData;
  iLotSimulator& sim = Simulator();
  sim.ResetState();
  // A file cut short would give up only the records before the cut.
  auto* iff = dynamic_cast<IFFResFile2*>(&file);
  // This test applies to IFF files alone; another kind of resource file goes straight on to its
  // records.
  if (iff != nullptr && (iff->LostItsMap() || iff->ChainEnd() != iff->GetLength()))
    return RefuseLoad(kResBadData, "The file is cut short or its records lie over each other.");
  int32_t version = 0;
  int32_t simStatus = sim.LoadState(file, 1, &version);
  // Only the versioned record (id 1) says the version the others share.
  const bool versioned = simStatus != kResNotFound;
  // Without record 1 the state is looked for under id 0. Its own version is ignored, and the
  // remaining records are read as version 0.
  if (simStatus == kResNotFound) {
    version = 0;
    int32_t ignored = 0;
    simStatus = sim.LoadState(file, 0, &ignored);
  }
  // Every record of a lot is written at the game's version: one newer is a
  // later game's, one below 0 a damaged header, and neither is read on.
  if (versioned && version > kGameSaveVersion)
    return RefuseLoad(kResBadData, "Its clock record is of version " + std::to_string(version) +
                                       ", and this game reads versions up to " + std::to_string(kGameSaveVersion) +
                                       ".");
  if (versioned && version < 0)
    return RefuseLoad(kResBadData, "Its clock record's header is damaged (version " + std::to_string(version) + ").");
  // A record that is there but does not read whole has already written
  // part of itself over the simulator: the lot is refused, and nothing of
  // it stays behind.
  if (simStatus != kResOK && simStatus != kResNotFound)
    return RefuseLoad(kResBadData, "Its clock record does not read whole.");
  // A missing simulator record is not yet a failure, since a house record further down is enough
  // to make the file a lot.
  bool found = simStatus == kResOK;
  if (found) {
    std::string damage = sim.FindDamage();
    if (!damage.empty()) return RefuseLoad(kResBadData, std::move(damage));
  }
  const int16_t size = sim.GetGlobal(kSimWorldSizeGlobal);
  // A stored size of 0 stands for the default 64. SetWorldSize gives no result, so the check after
  // it catches a refusal: a stored 3 is ignored, the world keeps its old size, and the mismatch
  // refuses the lot.
  SetWorldSize(size == 0 ? kDefaultSize : size);
  if (World().GetSize() != (size == 0 ? kDefaultSize : size))
    return RefuseLoad(kResBadData, "Its clock record is damaged: the lot is " + std::to_string(size) + " tiles wide.");
  // The house is reused from lot to lot, and a record of version 18 or older, or none at all,
  // brings no text. Without this the previous lot's text would stay.
  text_.clear();
  SimpleReconObject<House> record(this, kTypeHOUS);
  int32_t houseVersion = version;
  const int32_t houseStatus = ReconObject::LoadFromResFile(record, file, 1, &houseVersion);
  // The versions are compared only when the simulator's record stated one; after the fallback to
  // id 0 there is nothing to compare with.
  if (houseStatus != kResNotFound && versioned && houseVersion != version)
    return RefuseLoad(kResBadData, "Its house record is of version " + std::to_string(houseVersion) +
                                       ", its clock record of version " + std::to_string(version) + ".");
  if (houseStatus != kResOK && houseStatus != kResNotFound)
    return RefuseLoad(kResBadData, "Its house record does not read whole.");
  if (houseStatus == kResOK) found = true;
  if (!found) {
    loadProblem_ = "It holds no lot.";
    return kResNotFound;
  }

  // The tool's objects leave before the new ones arrive, and the family number just read from the
  // file is put back to 0.
  World().MakeNoToolCurrent();
  sim.SetGlobal(kSimFamilyGlobal, 0);
  Objects().PrepareForLoad();
  int32_t status = World().LoadLayers(file, version);
  if (status != kResOK) return RefuseLoad(status, "Its floor plan does not read whole.");
  status = World().LoadPatterns(file);
  if (status != kResOK) return RefuseLoad(status, "Its floor and wall patterns do not read whole.");
  status = Objects().LoadObjects(file, version);
  if (status != kResOK) {
    const std::string problem = Objects().LoadProblem();
    return RefuseLoad(status, problem.empty() ? "Its objects do not read whole." : problem);
  }

  // The argument is the file as an iResFile pointer, so a receiver must cast it back to exactly
  // that type, and may use it during the call to read records of its own.
  Broadcast(cmd::kHouseLoaded, reinterpret_cast<intptr_t>(&file));
  Broadcast(cmd::kRedrawAll, 0);
  Broadcast(cmd::kBuildChanged, 0);
  Broadcast(cmd::kFamilyChanged, 0);
  Broadcast(cmd::kClockOrStatistic, sim.GetGlobal(0));
  Broadcast(kCmdTimeOfDay, 0);
  if (rooms_) rooms_->UpdateChangedRooms();
  if (outVersion != nullptr) *outVersion = version;
  return kResOK;
}

// The first failure skips all later steps and is the status returned. The saving broadcast goes
// out only when the lot's own records are written, with the file as its argument so that listeners
// can reach it.
int32_t House::WriteChunks(iResFile& file) {
  const int32_t version = gGlobalContext != nullptr ? gGlobalContext->saveVersion : kGameSaveVersion;
  // A tool's cursor and what it carries are the tool's, not the lot's: they
  // go before anything of the lot is written, the simulator's state first.
  World().MakeNoToolCurrent();
  int32_t status = Simulator().SaveState(file, 1, version);
  SimpleReconObject<House> record(this, kTypeHOUS);
  if (status == kResOK) status = ReconObject::SaveToResFile(record, version, file, 1);
  if (status == kResOK) status = World().SavePatterns(file);
  if (status == kResOK) status = World().SaveLayers(file, version);
  if (status == kResOK) status = Objects().SaveObjects(file, version);
  if (status == kResOK) Broadcast(cmd::kHouseSaving, reinterpret_cast<intptr_t>(&file));
  return status;
}

// The lot is written whole to a temporary in the same folder, closed, read back and then put in
// place of the old file. Until that last step the old lot is untouched, and a failure on the way
// removes the temporary.
int32_t House::Save(const std::string& lotPath) {
  if (!parts_) return kHouseSaveCannotWrite;
  // A temporary left by an interrupted save would carry its chunks over.
  const std::string temp = LotFolderOf(lotPath) + "HouseTemp.iff";
  // A pipe, a folder or a link standing at either name is the player's, not
  // a leftover: the save is refused in words and nothing there is removed.
  for (const std::string& path : {temp, lotPath}) {
    if (const std::string sentence = platform::NotAFileSentence(path); !sentence.empty()) {
      platform::NoteRefused(sentence, path);
      return kHouseSaveCannotCreate;
    }
  }
  platform::DeleteFile(temp);
  IFFResFile2 file;
  int32_t status = file.Create(temp);
  if (status == kResOK) status = file.Open(temp);
  if (status != kResOK) {
    platform::DeleteFile(temp);
    return kHouseSaveCannotCreate;
  }
  if (!file.IsWritable()) {
    file.Close();
    platform::DeleteFile(temp);
    return kHouseSaveCannotWrite;
  }
  // The figures count the objects: the tool's own go first.
  World().MakeNoToolCurrent();
  UpdateFigures();
  status = WriteChunks(file);
  // Close is called even after a failed write, and its status counts as much as the chunks': the
  // temporary must be finished and shut before it is read back or deleted.
  const int32_t closed = file.Close();
  if (status != kResOK || closed != kResOK) {
    platform::DeleteFile(temp);
    return kHouseSaveCannotWrite;
  }
  // The finished temporary replaces the lot in one step: there is never a
  // moment without a lot file, and a failure leaves the old one.
  std::string bytes;
  const bool read = platform::ReadWholeFile(temp, bytes);
  // A temporary that cannot be read back is never moved, so the old lot stays; the result is
  // kHouseSaveCannotMove in both cases.
  const bool moved = read && platform::SaveFileAtomically(lotPath, bytes);
  platform::DeleteFile(temp);
  return moved ? static_cast<int32_t>(kResOK) : kHouseSaveCannotMove;
}

void House::UpdateFigures() {
  if (!parts_) return;
  const LotObjectStatistics stats = Objects().GetStatistics();
  bool built = false;
  const int32_t buildValue = World().GetBuildValue(built);
  iLotSimulator& sim = Simulator();
  // Figure 2 divided by figure 1 is what GetFurnishingsRating feeds to its curve, so that rating
  // is as fresh as the last call here. The build value counts towards figure 2 alone.
  sim.SetFigure(1, stats.valueTotal1);
  sim.SetFigure(2, stats.valueTotal2 + buildValue);
  // Load reads this global back to size the world, so it has to be current before the simulator's
  // state is saved.
  sim.SetGlobal(kSimWorldSizeGlobal, static_cast<int16_t>(World().GetSize()));
  sim.SetGlobal(kSimLotFlagGlobal, stats.onUnroofedTile || built ? 1 : 0);
}

void House::RefreshAll() {
  if (rooms_) rooms_->UpdateChangedRooms();
  UpdateFigures();
}

void House::ComputeRatings(HouseRatings& r) {
  r.Clear();
  if (!parts_) return;
  if (rooms_) {
    for (const auto& [id, room] : rooms_->Rooms()) {
      // Unused and outdoor rooms add nothing to the area or the room counts. A used indoor room of
      // 10 tiles adds 90 to the area.
      if (!room->IsUsed() || room->IsOutdoors()) continue;
      r[HouseRatings::kIndoorArea] += 9 * room->GetTileCount();
      if (room->GetClass4Count() >= 1) ++r[HouseRatings::kRoomsWithClass4];
      if (room->GetClass5To7Count() >= 1) ++r[HouseRatings::kRoomsWithClass5To7];
    }
  }
  r[HouseRatings::kFloors] = World().HasUpperLevel() ? 2 : 1;
  const int32_t size = World().GetSize();
  // A side of 39 is class 0, 40 to 49 is class 1, and 50 or more, the default 64 included, is
  // class 2.
  r[HouseRatings::kLotSizeClass] = size < 40 ? 0 : size < 50 ? 1 : 2;
  const LotObjectStatistics stats = Objects().GetStatistics();
  r[HouseRatings::kIndoorObjectValue] = stats.indoorValue;
  r[HouseRatings::kOutdoorObjectValue] = stats.outdoorValue;
  // Tuned penalties may be near the ends of their range: summed in 64 bits.
  r[HouseRatings::kUpkeepPenalty] = SaturatedFunds(int64_t{stats.broken} * tuning_.upkeepPenaltyBroken,
                                                   int64_t{stats.dirty} * tuning_.upkeepPenaltyDirty);
  r[HouseRatings::kCountedObjects] = stats.counted;
  // Without a neighbourhood the lot has no family.
  r[HouseRatings::kFamilySize] = currentFamily_ != nullptr ? currentFamily_->GetMemberCount() : 0;
  int64_t all = todayAll_, flagged = todayFlagged_;
  for (const Day& day : history_) {
    all += day.all;
    flagged += day.flagged;
  }
  // At least 1, so that a lot without samples does not divide by zero; it then gets the full 100.
  all = std::max<int64_t>(all, 1);
  // Flagged samples weigh double: 250 flagged of 1000 give (1000 - 500) / 1000, or 50, and from
  // half flagged onward the result is 0.
  const double share = std::clamp(static_cast<double>(all - 2 * flagged) / static_cast<double>(all), 0.0, 1.0);
  r[HouseRatings::kLayoutPercentage] = static_cast<int32_t>(share * 100.0);
}

int32_t House::GetSizeRating(const HouseRatings& r) const {
  if (r[HouseRatings::kFamilySize] == 0) return 0;
  // The curve is read at the area per family member: 1440 for a family of 4 is read at 360. The
  // empty family returned above, so the divisor is not 0.
  const float perPerson = static_cast<float>(r[HouseRatings::kIndoorArea]) / static_cast<float>(r[HouseRatings::kFamilySize]);
  return Clamp100(sizeCurve_.Evaluate(perPerson));
}

int32_t House::GetFurnishingsRating() const {
  if (!parts_) return 0;
  iLotSimulator& sim = const_cast<House*>(this)->Simulator();
  const int32_t a = sim.GetFigure(1);
  // With figure 1 at 0 there is no ratio to form, and the curve is read at 100 instead.
  if (a == 0) return Clamp100(furnishingsCurve_.Evaluate(100.0f));
  return Clamp100(furnishingsCurve_.Evaluate(static_cast<float>(sim.GetFigure(2)) / static_cast<float>(a)));
}

int32_t House::GetYardRating() const {
  if (!rooms_) return 0;
  // At the default multiplier of 0.33 an outdoor score sum of 100 rates about 33; a negative sum
  // rates 0.
  return Clamp100(rooms_->GetOutdoorScoreSum() * tuning_.yardScoreMultiplier);
}

int32_t House::GetOverallRating(const HouseRatings& r) const {
  const float w = tuning_.houseSizeWeight;
  // Four ratings count once and the size rating w times. At the default weight 3, four ratings of
  // 50 and a size rating of 85 give (200 + 255) / 7 = 65.
  const float sum = static_cast<float>(GetYardRating() + GetFurnishingsRating() + r.GetUpkeepRating() +
                                       r[HouseRatings::kLayoutPercentage]) +
                    static_cast<float>(GetSizeRating(r)) * w;
  // A mean of ratings on their 0..100 scale, whatever weight is tuned.
  return Clamp100(sum / (w + 4.0f));
}

void House::CountSample(bool flagged) {
  ++todayAll_;
  if (flagged) ++todayFlagged_;
}

void House::NewDay() {
  // Copies from the oldest end, so a day is moved on before it is overwritten. Day 4 drops out and
  // today's counts become day 0.
  for (size_t k = kHistoryDays - 1; k > 0; --k) history_[k] = history_[k - 1];
  history_[0] = {todayAll_, todayFlagged_};
  todayAll_ = todayFlagged_ = 0;
  UpdateFigures();
}

int16_t House::DoCommand(int32_t command, intptr_t argument) {
  // Commands are matched on their low 16 bits. A known command returns 1 even when the rooms or
  // parts it needs are absent; 0 means the house does not handle it.
  const int16_t c = static_cast<int16_t>(command);
  switch (c) {
    case kCmdRefreshRooms:
      if (rooms_) {
        rooms_->RefreshRooms(1);
        rooms_->RefreshRooms(2);
      }
      return 1;
    case kCmdNewDay:
      NewDay();
      return 1;
    case kCmdTimeOfDay:
      if (rooms_) rooms_->InvalidateAll();
      return 1;
    case cmd::kObjectCreated:
      // A person arriving changes the neighbourhood's visitor marks.
      if (neighborhood_ != nullptr && parts_ &&
          Objects().GetDefinitionType(static_cast<int16_t>(argument)) == kDefinitionTypePerson)
        neighborhood_->RecomputeVisitorMarks();
      return 1;
    case kCmdRescoreLevel:
      if (parts_) Objects().Rescore(static_cast<int32_t>(argument));
      if (rooms_) rooms_->ScoreRooms(static_cast<int32_t>(argument));
      return 1;
    case kCmdRoomChanged:
      if (rooms_) rooms_->MarkRoomChanged(static_cast<int16_t>(argument));
      return 1;
    case kCmdObjectDeleted:
      // The argument here is the room the object stood in, not the object. The value 0xFFFB, -5 as
      // a signed 16-bit number, says it had none, and then no room is marked.
      if (rooms_ && static_cast<int16_t>(argument) != kNoRoom) rooms_->MarkRoomChanged(static_cast<int16_t>(argument));
      return 1;
    case kCmdFamilyLeft:
      // Clears the lot's family only if it is the one that left; another family's departure
      // changes nothing here.
      if (parts_ && argument == Simulator().GetGlobal(kSimFamilyGlobal)) Simulator().SetGlobal(kSimFamilyGlobal, 0);
      return 1;
    case kCmdResetRooms:
      if (rooms_) rooms_->ResetAll();
      return 1;
    case kCmdDumpRooms:
      if (rooms_ && debug_ != nullptr) rooms_->DumpStatistics(*debug_);
      return 1;
    default:
      return 0;
  }
}

}  // namespace tova
