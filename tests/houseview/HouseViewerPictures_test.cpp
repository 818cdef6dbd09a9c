// The house viewer's pictures and saved state: the 'HOUS' view record at
// every version the house files carry, the commands the view answers, the
// camera's snapshot and zoom box, off-screen renders that leave the view as
// it was, the web picture and the thumbnails, and lotview's picture forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "gamedata/House.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "houseview/PalWrap.h"
#include "houseview/Terrain.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PngFile.h"
#include "platform/TextFile.h"
#include "resfile/MemResFile.h"
#include "resfile/ReconObject.h"
#include "resfile/TypeCode.h"
#include "simulation/SoundPlayer.h"
#include "simulation/StarterContent.h"
#include "simulation/cSimulator.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/undo/UndoManager.h"

namespace {

using namespace tova;

// Unpacks 565 pixels into RGB bytes so a picture can be compared with a golden file. The loop runs
// over the vector and not over width times height, so the caller must pass a size that matches the
// pixel count.
platform::Image HvPicturesImage(const std::vector<uint16_t>& pixels, int32_t width, int32_t height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  for (uint16_t p : pixels) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  return image;
}

// Puts a 32-bit number together from four bytes, lowest first, so neither the host's byte order
// nor alignment matters. The bytes are widened to unsigned before the shifts, which keeps a high
// top byte from overflowing a signed int. Nothing checks the range: at + 3 must lie inside the
// vector. The bytes 0x20 0x03 0 0 give 800.
int32_t HvPicturesLittle32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
                              (uint32_t{b[at + 3]} << 24));
}

// An 8-bit bitmap's picture through its own colour table.
platform::Image HvPicturesBitmap8(const std::vector<uint8_t>& b) {
  platform::Image image;
  // In a BMP file the width is stored at byte 18, the height at byte 22 and the start of the pixel
  // data at byte 10. A positive height means the rows are stored bottom up, which the row lookup
  // below relies on.
  image.width = HvPicturesLittle32(b, 18);
  image.height = HvPicturesLittle32(b, 22);
  image.channels = 3;
  const size_t offset = static_cast<size_t>(HvPicturesLittle32(b, 10));
  // BMP rows are padded to a multiple of four bytes: a width of 161 gives (161 + 3) & ~3 = 164
  // bytes a row, and a width of 160 stays 160.
  const size_t row = (static_cast<size_t>(image.width) + 3) & ~size_t{3};
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      // The picture's top row is the last one stored, so y = 0 reads row height - 1 and the result
      // comes out top down.
      const uint8_t index = b[offset + row * static_cast<size_t>(image.height - 1 - y) + static_cast<size_t>(x)];
      // The colour table follows the 14-byte file header and the 40-byte info header, hence 54. An
      // entry is four bytes in the order blue, green, red, unused, so the bytes are taken in
      // reverse to give RGB.
      const size_t quad = 54 + 4 * static_cast<size_t>(index);
      image.pixels.insert(image.pixels.end(), {b[quad + 2], b[quad + 1], b[quad]});
    }
  return image;
}

::testing::AssertionResult HvPicturesSame(const cRZRect& a, const cRZRect& b) {
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
    return ::testing::AssertionSuccess();
  // The failure prints both rectangles, because a bare comparison under EXPECT_TRUE would say no
  // more than that it was false.
  return ::testing::AssertionFailure() << "{" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom
                                       << "} is not {" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom
                                       << "}";
}

// A sound player that notes the events played, with their arguments, and ignores the rest. It is
// installed by plain pointer, so a test must take it out again with SetSoundPlayer(nullptr) before
// the object goes out of scope.
class HvPicturesSounds : public iSoundPlayer {
 public:
  void Play(const std::string& event, int32_t argument) override { played.emplace_back(event, argument); }
  void StopSources(int32_t) override {}
  void ForgetObject(int32_t) override {}
  std::vector<std::pair<std::string, int32_t>> played;
};

// The compiled data folder is shared by the whole suite, while SetUp loads a fresh lot and view
// for each test. Settings that belong to the program, such as the roof slope, the manual clock and
// the sound player, are not reset here, so a test that changes them has to allow for later tests.
class HouseViewerPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new tova_test::ScratchDir;
    root = new std::string((*dir / "data").string());
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // The data folder has to be compiled before any lot is opened, since LotFile() points into it.
    // The roof texture is made afterwards by the texmake program, straight into the same folder.
    tova_test::CompileStarterContent(*root, {tova_test::FixtureLotSource(1), content + "Sprites/floors.sprite",
                                             content + "Sprites/walls.sprite", content + "Sprites/sprites.sprite",
                                             content + "Sprites/Custom/checks.sprite"});
    const tova_test::ProgramRun made =
        tova_test::RunProgram("texmake", {"--out", *root + "/GameData/Roofs", content + "GameData/Roofs/r1_.tex"});
    ASSERT_EQ(made.code, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete root;
    delete dir;
  }
  // An ASSERT inside Open leaves Open and nothing more. The wrapper stops SetUp as well, and a
  // fatal failure in SetUp keeps the test body from running with a null scene.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(scene, lot)); }
  // Loads the lot, finds its rooms and then opens a view of 800 by 600 on it, in that order
  // because the scene is opened on the loaded lot. It fills the caller's pointers, so a test can
  // open a second, independent view beside the fixture's own.
  void Open(std::unique_ptr<LotViewScene>& into, std::unique_ptr<HeadlessLot>& lotInto) {
    const std::string file = LotFile();
    lotInto = std::make_unique<HeadlessLot>(*root);
    std::string error;
    ASSERT_TRUE(lotInto->Load(file, error)) << error;
    lotInto->FindRooms();
    into = std::make_unique<LotViewScene>();
    ASSERT_TRUE(into->Open(*lotInto, file, 800, 600, error)) << error;
  }
  static std::string LotFile() { return *root + "/UserData/Houses/House01.iff"; }
  HouseViewer& view() { return scene->Viewer(); }
  // Everything of the view an off-screen render must put back.
  struct Settings {
    int32_t zoom, rotation, level, scrollX, scrollY;
    bool wallsDown, cutaway, roofs;
    // The defaulted comparison takes in each member, so a setting added here is compared at once.
    // Now() must then fill it as well.
    bool operator==(const Settings&) const = default;
  };
  // The values are matched to the members of Settings by position. The ints and the bools would
  // swap without a compile error, so the order here has to follow the declaration.
  Settings Now() {
    HouseViewer& v = view();
    return {v.GetZoom(), v.GetRotation(), v.GetLevel(), v.ScrollX(), v.ScrollY(), v.GetWallsDown(), v.GetCutaway(),
            v.GetRoofVisible()};
  }
  static tova_test::ScratchDir* dir;
  static std::string* root;
  // Members are destroyed in reverse order, so the scene below goes before the lot it shows.
  // Swapping these two declarations would leave the scene with a lot that is already gone.
  std::unique_ptr<HeadlessLot> lot;
  std::unique_ptr<LotViewScene> scene;
};

// Both are allocated in SetUpTestSuite and deleted in TearDownTestSuite, so the scratch folder
// lasts as long as the suite and not until the program ends.
tova_test::ScratchDir* HouseViewerPictures::dir = nullptr;
std::string* HouseViewerPictures::root = nullptr;

// ---- the saved view state ----

TEST_F(HouseViewerPictures, TheViewRecordReadsTheFieldsOfItsVersion) {
  // The state saved: zoom 3, rotation 2, level 2, walls down, roofs shown
  // with slope 1.25 and the first roof texture.
  HouseViewer& source = view();
  // Asserted first because the cases from version 48 on expect the roofs to be shown after
  // loading, which means nothing if they could not be set up.
  ASSERT_TRUE(source.SetUpRoofs());
  source.SetZoom(3);
  source.SetRotation(2);
  source.SetLevel(2);
  source.SetWallsDown(true);
  source.SetRoofVisible(true);
  SetRoofSlope(1.25f);
  SetRoofTexture("r1_");
  // Used below for its rotation alone. The scroll is read afresh for each case from the record
  // made just before saving.
  const HouseViewRecord saved = source.MakeViewRecord();
  struct Case {
    int32_t version;
    int32_t rotation, level;
    bool roofs;
    float slope;
  } cases[] = {
      {8, 1, 1, false, 0.8f},   // no rotation, no level: level 1
      {28, 2, 1, false, 0.8f},  // rotation, still no level
      {41, 2, 2, false, 0.8f},  // level, roofs as they were
      {48, 2, 2, true, 0.8f},   // roofs, slope and texture untouched
      {49, 2, 2, true, 1.25f},  // everything
  };
  for (const Case& c : cases) {
    // The roof settings are the program's: the source's are set again.
    SetRoofSlope(1.25f);
    MemResFile file;
    // The scroll as this file holds it (the source's may have moved since).
    const HouseViewRecord written = source.MakeViewRecord();
    // Writes the record in the layout of the given version, so the loading below meets the same
    // fields a house file of that version would hold. Zero means success, here and in LoadState.
    ASSERT_EQ(source.SaveState(file, c.version), 0) << c.version;
    // The lot outlives its view.
    std::unique_ptr<HeadlessLot> otherLot;
    std::unique_ptr<LotViewScene> other;
    // A new view for each version starts from its defaults, level 1 and roofs hidden, so a field
    // the version lacks shows up as a default and not as a leftover of the previous case.
    ASSERT_NO_FATAL_FAILURE(Open(other, otherLot));
    HouseViewer& target = other->Viewer();
    // Rotation 1 differs both from the default and from the saved 2. Version 8 carries no rotation
    // and leaves the 1 standing; version 28 and later replace it with 2.
    target.SetRotation(1);
    // This must come after the save and before the load. The save has then seen 1.25, and a slope
    // still at 0.8 after loading proves that the record did not touch it; at version 49 it goes
    // back to 1.25.
    SetRoofSlope(0.8f);
    ASSERT_EQ(target.LoadState(file), 0) << c.version;
    EXPECT_EQ(target.GetZoom(), 3) << c.version;
    EXPECT_EQ(target.GetRotation(), c.rotation) << c.version;
    EXPECT_EQ(target.GetLevel(), c.level) << c.version;
    EXPECT_TRUE(target.GetWallsDown()) << c.version;
    EXPECT_EQ(target.GetRoofVisible(), c.roofs) << c.version;
    EXPECT_FLOAT_EQ(GetRoofSlope(), c.slope) << c.version;
    // A scroll is kept where it lies inside the bounds of the rotation read.
    if (c.rotation == saved.rotation) {
      // Version 8 is left out here: its target stays at rotation 1 while the source was at 2, and
      // the scroll bounds depend on the rotation.
      EXPECT_EQ(target.ScrollX(), written.scrollX) << c.version;
      EXPECT_EQ(target.ScrollY(), written.scrollY) << c.version;
    }
  }
}

// Out-of-range numbers are brought to the nearest end of their range: zoom 99 becomes 3, rotation
// -7 becomes 0 and level 9 becomes 2. A roof texture name that is a path is not taken over.
TEST_F(HouseViewerPictures, HostileRecordsAreClampedAndRoofsNeedADevice) {
  HouseViewRecord record;
  record.wallMode = 257;  // both bits: walls down wins
  record.zoom = 99;
  record.rotation = -7;
  record.level = 9;
  record.roofsVisible = 1;
  record.roofTexture = "../../secret";
  // Set before the record is applied, so that its request for visible roofs meets a view that
  // cannot draw them.
  view().SetRoofDeviceUsable(false);
  // Version 62 lies above 49, the first of the versions tried above to carry the roof slope and
  // texture, so the roof fields of this record are looked at too.
  view().ApplyViewRecord(record, 62);
  EXPECT_EQ(view().GetZoom(), 3);
  EXPECT_EQ(view().GetRotation(), 0);
  EXPECT_EQ(view().GetLevel(), 2);
  EXPECT_TRUE(view().GetWallsDown());
  EXPECT_FALSE(view().GetCutaway());
  EXPECT_FALSE(view().GetRoofVisible()) << "no 3D device";
  EXPECT_NE(GetRoofTexture(), record.roofTexture);
  // With the 256 bit gone, the remaining 1 selects the cutaway and the walls stand again.
  record.wallMode = 1;
  view().ApplyViewRecord(record, 62);
  EXPECT_TRUE(view().GetCutaway());
  EXPECT_FALSE(view().GetWallsDown());

  // A record cut short changes nothing; a file without one neither.
  MemResFile file;
  ASSERT_EQ(view().SaveState(file, 62), 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(file.GetStored(TypeCode("HOUS"), 0, bytes));
  MemResFile cut;
  // Keeps the header and the first six bytes of the state. The stored record holds zoom 3, and the
  // view is set to zoom 1 before loading, so a load that applied the fields it could still read
  // would show as a changed zoom.
  cut.AddStored(TypeCode("HOUS"), 0, bytes.data(), static_cast<int32_t>(kReconHeaderSize + 6));
  view().SetZoom(1);
  EXPECT_NE(view().LoadState(cut), 0);
  EXPECT_EQ(view().GetZoom(), 1);
  MemResFile empty;
  EXPECT_NE(view().LoadState(empty), 0);
  EXPECT_EQ(view().GetZoom(), 1);
}

// ---- commands ----

TEST_F(HouseViewerPictures, TheViewAnswersItsCommands) {
  HouseViewer& v = view();
  v.Draw();
  std::vector<std::pair<int32_t, intptr_t>> toldTool;
  // The list is compared as a whole further down, so it also proves that none of the commands in
  // the table was passed on to the tool.
  v.SetToolNotify([&](int32_t command, intptr_t argument) { toldTool.emplace_back(command, argument); });
  UndoManager undo;
  v.SetUndoManager(&undo);
  struct Case {
    int32_t command;
    bool redraws;
  } cases[] = {{cmd::kRedrawAll, true}, {cmd::kTerrainChanged, false}, {231, true}, {1014, true},
               {209, false},           {236, false},                 {237, false}, {cmd::kObjectRemoving, true}};
  for (const Case& c : cases) {
    // Drawing empties the dirty list, so what stands in it after the command was put there by that
    // command.
    v.Draw();
    // DoCommand returns 1 for a command the view knows, even when nothing needs redrawing, and 0
    // for one it does not, such as 4321 below.
    EXPECT_EQ(v.DoCommand(c.command, 0), 1) << c.command;
    EXPECT_EQ(v.Dirty().Rects().empty(), !c.redraws) << c.command;
  }
  EXPECT_EQ(v.DoCommand(4321, 0), 0);

  EXPECT_EQ(v.DoCommand(cmd::kRotationChanged, 3), 1);
  EXPECT_EQ(v.DoCommand(cmd::kZoomChanged, 2), 1);
  EXPECT_EQ(toldTool, (std::vector<std::pair<int32_t, intptr_t>>{{cmd::kRotationChanged, 3}, {cmd::kZoomChanged, 2}}));

  // Command 195 is a toggle: sent twice, it lowers the walls and raises them again.
  v.DoCommand(195, 0);
  EXPECT_TRUE(v.GetWallsDown());
  v.DoCommand(195, 0);
  EXPECT_FALSE(v.GetWallsDown());
  // Commands 196 to 199 toggle the label switches 0 to 3. The extra 197 after the loop turns
  // switch 1 off again, which shows that they toggle and do not merely switch on.
  for (int32_t i = 0; i < 4; ++i) {
    v.DoCommand(196 + i, 0);
    EXPECT_TRUE(v.GetLabelSwitch(i)) << i;
  }
  v.DoCommand(197, 0);
  EXPECT_FALSE(v.GetLabelSwitch(1));

  // Rooms recomputed, a lot loaded, the world resized: the picked rooms go.
  for (int32_t command : {cmd::kRoomsRecomputed, cmd::kLotLoad, cmd::kWorldSizeChanged}) {
    // Rooms are picked by moving the pointer while the cutaway is on, so the mode is set first and
    // the pointer then put on a tile of a room.
    v.SetCutaway(true);
    int32_t x = 0, y = 0;
    v.GroundTileToScreen(x, y, TileLocation::At(10, 7, 1));
    v.OnMouseMove(x, y + v.StepY(), 0);
    // Without this the check for an empty set after the command would pass even if no room had
    // ever been picked.
    ASSERT_GT(v.GetCutawaySet().Size(), 0) << command;
    EXPECT_EQ(v.DoCommand(command, 0), 1);
    EXPECT_EQ(v.GetCutawaySet().Size(), 0) << command;
    v.SetCutaway(false);
  }

  // A room's light changed: its tiles are drawn again; an unknown room
  // redraws nothing.
  v.Draw();
  // The view answers 1 for a room it cannot find as well: the command is known, there is just
  // nothing to draw. The Draw before it makes the empty list meaningful.
  EXPECT_EQ(v.DoCommand(cmd::kRoomChanged, 0x7FF0), 1);
  EXPECT_TRUE(v.Dirty().Rects().empty());
  EXPECT_EQ(v.DoCommand(cmd::kRoomChanged, lot->Parts().GetWorld().GetRoomId(TileLocation::At(10, 7, 1))), 1);
  EXPECT_FALSE(v.Dirty().Rects().empty());

  // The broadcast reaches the view too.
  v.SetWallsDown(false);
  // The walls are put up first because 195 toggles; lowered walls afterwards mean that the
  // broadcast arrived.
  EXPECT_TRUE(Broadcast(195, 0));
  EXPECT_TRUE(v.GetWallsDown());
}

// The thumbnails and web pictures show the lot by day whatever the clock
// says; the clock keeps its hour, minute and time of day through the save,
// and the rooms and the garden their light.
TEST_F(HouseViewerPictures, PicturesShowTheLotByDayAndTheClockKeepsItsHour) {
  cSimulator& clock = lot->Simulator();
  scene->MakeTerrain(lot->Parts().GetWorld(), &clock);
  RoomManager* rooms = lot->GetHouse().Rooms();
  ASSERT_NE(rooms, nullptr);
  // Fine points count 16 to a tile, so 16 * 16 + 8 = 264 is the middle of tile 16 in both
  // directions.
  const FinePoint garden{16 * 16 + 8, 16 * 16 + 8};
  struct Taken {
    std::vector<uint8_t> plain, roofed;
    std::vector<uint16_t> web;
    float light = 0;
  };
  // Sets the clock, relights the rooms, then saves the house and makes a web picture, and compares
  // the clock's globals and the garden's light with those from before. It uses EXPECT throughout
  // because an ASSERT needs a function that returns nothing.
  const auto takeAt = [&](int16_t hour, int16_t minute) {
    clock.SetHour(hour);
    clock.SetGlobal(kSimMinute, minute);
    // The rooms are marked as changed before they are updated; otherwise the light read next could
    // still be that of the previous hour.
    rooms->InvalidateAll();
    rooms->UpdateChangedRooms();
    const float light = rooms->GetLightAt(garden, 1);
    // Noted after the hour is set and before the save. All 32 globals are compared afterwards, so
    // a side effect on another one than the hour shows as well.
    const std::array<int16_t, 32> before = [&] {
      std::array<int16_t, 32> g{};
      for (int32_t i = 0; i < 32; ++i) g[static_cast<size_t>(i)] = clock.GetGlobal(i);
      return g;
    }();
    MemResFile file;
    // The command carries the file as a pointer packed into its integer argument, so the file has
    // to live until the call returns.
    EXPECT_EQ(view().DoCommand(cmd::kHouseSaving, reinterpret_cast<intptr_t>(&file)), 1);
    Taken taken;
    EXPECT_TRUE(file.GetStored(TypeCode("BMP_"), 512, taken.plain));
    EXPECT_TRUE(file.GetStored(TypeCode("BMP_"), 513, taken.roofed));
    const std::optional<HouseViewPicture> web = view().MakeWebPicture(1);
    EXPECT_TRUE(web.has_value());
    if (web) taken.web = web->pixels;
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(clock.GetGlobal(i), before[static_cast<size_t>(i)]) << "global " << i;
    taken.light = rooms->GetLightAt(garden, 1);
    EXPECT_EQ(taken.light, light) << "the garden's light is the clock's again";
    return taken;
  };
  const Taken noon = takeAt(12, 30);
  ASSERT_FALSE(noon.plain.empty());
  ASSERT_FALSE(noon.web.empty());
  const struct {
    int16_t hour, minute;
  } cases[] = {{23, 45}, {18, 5}, {6, 10}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    const Taken other = takeAt(c.hour, c.minute);
    EXPECT_TRUE(other.plain == noon.plain) << "the thumbnail is the noon one";
    EXPECT_TRUE(other.roofed == noon.roofed);
    EXPECT_TRUE(other.web == noon.web) << "the web picture is the noon one";
    // The light is compared at 23:45 and 0:00 alone. It proves that the hour does reach the
    // garden, without which equal pictures would say nothing about being taken by day.
    if (c.hour == 23 || c.hour == 0) EXPECT_LT(other.light, noon.light) << "the garden is darker at night";
  }
}

// The thumbnails show the ground at the highest terrain detail whatever the
// player chose (the web picture, drawn at the chosen detail, shows that the
// detail is seen), and the chosen detail stands again afterwards.
TEST_F(HouseViewerPictures, ThumbnailsAreTakenAtTheHighestTerrainDetail) {
  cTerrain* terrain = scene->MakeTerrain(lot->Parts().GetWorld(), &lot->Simulator());
  ASSERT_NE(terrain, nullptr);
  // Returns the thumbnail and the web picture taken at one detail setting. The setting is checked
  // between the two, so the web picture is known to be drawn at the chosen detail.
  const auto take = [&](int32_t detail) {
    terrain->SetQuality(detail);
    MemResFile file;
    EXPECT_EQ(view().DoCommand(cmd::kHouseSaving, reinterpret_cast<intptr_t>(&file)), 1);
    std::vector<uint8_t> thumbnail;
    EXPECT_TRUE(file.GetStored(TypeCode("BMP_"), 512, thumbnail));
    EXPECT_EQ(terrain->GetQuality(), detail) << "the player's detail is back";
    const std::optional<HouseViewPicture> web = view().MakeWebPicture(1);
    EXPECT_TRUE(web.has_value());
    return std::make_pair(thumbnail, web ? web->pixels : std::vector<uint16_t>{});
  };
  const auto high = take(2), low = take(0);
  ASSERT_FALSE(high.first.empty());
  // This is the control for the next check: if the detail made no visible difference, equal
  // thumbnails would prove nothing.
  EXPECT_NE(high.second, low.second) << "the detail shows in a picture drawn at it";
  EXPECT_EQ(high.first, low.first) << "the thumbnail is the high-detail one";
}

TEST_F(HouseViewerPictures, SavingTheHouseWritesTheStateAndTheThumbnails) {
  MemResFile file;
  // Saved at zoom 3 and later set to 1, so the zoom after loading tells whether the state was
  // read.
  view().SetZoom(3);
  EXPECT_EQ(view().DoCommand(cmd::kHouseSaving, reinterpret_cast<intptr_t>(&file)), 1);
  std::vector<uint8_t> state, first, second, values;
  ASSERT_TRUE(file.GetStored(TypeCode("HOUS"), 0, state));
  ASSERT_TRUE(file.GetStored(TypeCode("BMP_"), 512, first));
  ASSERT_TRUE(file.GetStored(TypeCode("BMP_"), 513, second)) << "the second picture, with the roofs";
  ASSERT_TRUE(file.GetStored(TypeCode("THMB"), 512, values));
  EXPECT_EQ(values.size(), 20u);
  // 8-bit, in the game's default palette.
  uint32_t palette[256];
  ASSERT_TRUE(PalWrap::ReadPaletteFile(*root + "/GameData/GlobalCLUT.pal", palette));
  for (const std::vector<uint8_t>* bitmap : {&first, &second}) {
    // 54 bytes of headers and 256 colours of four bytes each come before the pixels. The check
    // also keeps the colour table reads below inside the vector.
    ASSERT_GT(bitmap->size(), 54u + 1024u);
    // Byte 28 is the low byte of the BMP's bits per pixel.
    EXPECT_EQ((*bitmap)[28], 8);
    for (int32_t i = 0; i < 256; ++i) {
      // The table stores blue first, so the bytes are put together in reverse. The palette's top
      // byte is no part of the colour and is masked off in the comparison.
      const uint32_t rgb = (uint32_t{(*bitmap)[54 + 4 * i + 2]} << 16) | (uint32_t{(*bitmap)[54 + 4 * i + 1]} << 8) |
                           (*bitmap)[54 + 4 * i];
      ASSERT_EQ(rgb, palette[i] & 0xFFFFFF) << i;
    }
  }
  EXPECT_TRUE(tova_test::MatchesGolden(HvPicturesBitmap8(first), "houseview/golden/thumbnail_h1_0.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(HvPicturesBitmap8(second), "houseview/golden/thumbnail_h1_1.png"));

  // Loading the house reads the state back and redraws everything.
  view().SetZoom(1);
  // Clears the dirty list, so the rectangles found after loading come from the load and not from
  // the zoom change.
  view().Draw();
  EXPECT_EQ(view().DoCommand(cmd::kHouseLoaded, reinterpret_cast<intptr_t>(&file)), 1);
  EXPECT_EQ(view().GetZoom(), 3);
  EXPECT_FALSE(view().Dirty().Rects().empty());

  // With the thumbnail switch off only the state is written.
  MemResFile plain;
  view().SetWriteThumbnail(false);
  view().DoCommand(cmd::kHouseSaving, reinterpret_cast<intptr_t>(&plain));
  EXPECT_TRUE(plain.GetStored(TypeCode("HOUS"), 0, state));
  EXPECT_FALSE(plain.GetStored(TypeCode("BMP_"), 512, first));
}

// ---- snapshot and zoom box ----

TEST_F(HouseViewerPictures, ASnapshotFollowsTheLotWhenTheViewScrolls) {
  HvPicturesSounds sounds;
  // The player is set for the whole program, so it is taken out again as soon as the one sound has
  // been checked, before the local object ends.
  SetSoundPlayer(&sounds);
  HouseViewer& v = view();
  v.SetZoom(2);
  v.Draw();
  std::vector<HouseViewPicture> taken;
  // The sink is called from Draw and not from TakeSnapshot, which only leaves a request; that is
  // why the view can still scroll in between.
  v.SetSnapshotSink([&](const HouseViewPicture& p, int32_t value, const std::string& name) {
    taken.push_back(p);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(name, "porch");
  });
  const cRZRect asked{300, 200, 460, 320};
  v.TakeSnapshot(asked, 7, "porch");
  EXPECT_EQ(sounds.played, (std::vector<std::pair<std::string, int32_t>>{{"ui_camera_photo", -4}}));
  SetSoundPlayer(nullptr);
  // The view moves left before the frame: the picture is of what was under
  // the rectangle when it was asked, now as far further left.
  platform::SetManualClock(true);
  // The distance is measured and not assumed to be -40, since a scroll can stop at the view's
  // bounds. The assertion after it makes sure that the view moved at all.
  const int32_t before = v.ScrollX();
  v.ScrollBy(-40, 0);
  const int32_t moved = v.ScrollX() - before;
  ASSERT_LT(moved, 0);
  v.Draw();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_FALSE(v.SnapshotRequested());
  const HouseViewPicture& p = taken[0];
  ASSERT_EQ(p.width, 160);
  ASSERT_EQ(p.height, 120);
  // Finds the screen pixel that belongs to a pixel of the picture after the scroll. With a move of
  // -40, column 0 of the picture is looked up at 300 - 40 = 260.
  const auto screenAt = [&](int32_t x, int32_t y) {
    return v.Picture()[static_cast<size_t>(asked.top + y) * 800 + asked.left + moved + x];
  };
  // The frame that took it shows the taken part flashed white.
  for (int32_t y = 0; y < p.height; y += 7)
    for (int32_t x = 0; x < p.width; x += 5) ASSERT_EQ(screenAt(x, y) | 0x8000, 0xFFFF) << x << "," << y;
  // Once the flash is over the screen shows again what the picture holds.
  platform::AdvanceManualClock(1000);
  v.Draw();
  for (int32_t y = 0; y < p.height; y += 7)
    for (int32_t x = 0; x < p.width; x += 5) ASSERT_EQ(p.At(x, y), screenAt(x, y)) << x << "," << y;

  // Near the edge the rectangle is kept inside the picture.
  v.TakeSnapshot(cRZRect{-50, 560, 110, 680}, 0, nullptr);
  // The first sink expects the value 7 and the name "porch", so it has to be replaced before the
  // Draw that delivers this picture.
  v.SetSnapshotSink([&](const HouseViewPicture& q, int32_t, const std::string&) { taken.push_back(q); });
  v.Draw();
  ASSERT_EQ(taken.size(), 2u);
  platform::AdvanceManualClock(1000);
  v.Draw();
  platform::SetManualClock(false);
  EXPECT_EQ(taken[1].At(0, 0), v.Picture()[480u * 800u]);
}

TEST_F(HouseViewerPictures, TheSnapshotFrameAndTheZoomBox) {
  HouseViewer& v = view();
  v.SetSnapshotSize(160, 120);
  v.OnMouseMove(10, 300, 0);
  const cRZRect frame = v.GetSnapshotFrame();
  EXPECT_EQ(frame.left, 0) << "moved right until it fits";
  EXPECT_EQ(frame.right, 160);
  EXPECT_EQ(frame.top, 178);
  EXPECT_EQ(frame.bottom, 300);

  platform::SetManualClock(true);
  const cRZRect target{200, 150, 600, 450};
  v.StartZoomBox(target, true);
  // The second request is smaller and runs the other way, so if it took over, the rectangles
  // checked below would not match.
  v.StartZoomBox(cRZRect{0, 0, 10, 10}, false);  // ignored while one runs
  v.Draw();
  EXPECT_TRUE(HvPicturesSame(v.ZoomBoxRect(), cRZRect{0, 0, 800, 600}));
  platform::AdvanceManualClock(300);
  v.Draw();
  // Halfway through the 600 milliseconds each edge has gone half its way: left 0 to 200 gives 100,
  // top 0 to 150 gives 75, right 800 to 600 gives 700 and bottom 600 to 450 gives 525.
  EXPECT_TRUE(HvPicturesSame(v.ZoomBoxRect(), cRZRect{100, 75, 700, 525}));
  platform::AdvanceManualClock(300);
  v.Draw();
  EXPECT_TRUE(HvPicturesSame(v.ZoomBoxRect(), target));
  EXPECT_TRUE(v.ZoomBoxActive());
  // The clock has not moved since the box reached its target; it is one more Draw that ends it.
  v.Draw();
  EXPECT_FALSE(v.ZoomBoxActive()) << "erased on the step after its end";
  platform::SetManualClock(false);
  // With the box gone the picture is the plain frame again.
  const std::vector<uint16_t> after = v.Picture();
  v.InvalidateAll();
  v.Draw();
  EXPECT_TRUE(v.Picture() == after);
}

// ---- off-screen renders ----

TEST_F(HouseViewerPictures, AnOffscreenRenderLeavesTheViewAsItWas) {
  HouseViewer& v = view();
  // Zoom, rotation, scroll and cutaway are moved off their usual values first, so a render that
  // reset them instead of restoring them would be noticed.
  v.SetZoom(2);
  v.SetRotation(1);
  v.ScrollBy(-24, 8);
  v.SetCutaway(true);
  v.Draw();
  const Settings before = Now();
  const std::vector<uint16_t> frame = v.Picture();

  const std::optional<HouseViewPicture> web = v.MakeWebPicture(1);
  ASSERT_TRUE(web.has_value());
  EXPECT_EQ(Now(), before);
  v.Draw();
  // Settings alone could match while the next frame still came out wrong, so the frame itself is
  // compared pixel by pixel.
  EXPECT_TRUE(v.Picture() == frame) << "the next frame is the one drawn without the render";
  EXPECT_TRUE(tova_test::MatchesGolden(HvPicturesImage(web->pixels, web->width, web->height),
                                       "houseview/golden/web_h1.png"));

  // Scale 0 (or less) is refused and changes nothing.
  for (float scale : {0.0f, -1.0f}) {
    HouseOffscreenRequest request;
    request.width = 100;
    request.height = 80;
    request.scale = scale;
    EXPECT_FALSE(v.RenderOffscreen(request).has_value()) << scale;
  }
  EXPECT_EQ(Now(), before);

  // The camera view of a tile, with roofs asked of the view before.
  v.SetRoofVisible(true);
  v.Draw();
  const Settings roofed = Now();
  HouseViewPicture camera;
  // The caller gives the size and the render fills the pixels to match, as the count below checks.
  camera.width = 160;
  camera.height = 120;
  ASSERT_TRUE(v.RenderCameraView(camera, TileLocation::At(7, 7, 1), 3, 20));
  EXPECT_EQ(camera.pixels.size(), 160u * 120u);
  EXPECT_EQ(Now(), roofed);
}

TEST_F(HouseViewerPictures, PictureInPictureRestoresTheViewOnEveryPath) {
  HouseViewer& v = view();
  v.SetZoom(2);
  v.SetRotation(2);
  v.SetWallsDown(true);
  v.Draw();
  const Settings before = Now();
  const std::vector<uint16_t> frame = v.Picture();
  HouseViewPicture picture;
  picture.width = 200;
  picture.height = 150;

  // A point off the grid draws nothing and leaves everything.
  EXPECT_FALSE(v.RenderPictureInPicture(picture, FinePoint{-16, 40}, 10, 1, 3));
  EXPECT_FALSE(v.RenderPictureInPicture(picture, FinePoint{40, 24 * 16}, 10, 1, 3));
  EXPECT_TRUE(picture.pixels.empty());
  EXPECT_EQ(Now(), before);
  // A refused render must not ask for a redraw either; the list was emptied by the Draw above.
  EXPECT_TRUE(v.Dirty().Rects().empty());

  // A step that throws ends that step; the render still ends with the view
  // as it was.
  std::vector<std::string> failed;
  v.SetStepFailureHook([&](const char* step) { failed.emplace_back(step); });
  // The probe throws from within the objects step. The render still returns true, and the hook is
  // told the name of that one step, so the steps around it went through.
  v.SetObjectsStepProbe([] { throw std::runtime_error("objects"); });
  ASSERT_TRUE(v.RenderPictureInPicture(picture, FinePoint{7 * 16 + 8, 7 * 16 + 8}, 0, 1, 3));
  EXPECT_EQ(failed, (std::vector<std::string>{"UW::Dynamic"}));
  // Taken out again so that the next render and the final frame are drawn with their objects.
  v.SetObjectsStepProbe({});
  EXPECT_EQ(Now(), before);
  ASSERT_EQ(picture.pixels.size(), 200u * 150u);
  // Another point gives another picture: the render follows the point.
  HouseViewPicture other = picture;
  ASSERT_TRUE(v.RenderPictureInPicture(other, FinePoint{11 * 16 + 8, 8 * 16 + 8}, 0, 1, 3));
  EXPECT_TRUE(other.pixels != picture.pixels);
  EXPECT_EQ(Now(), before);
  v.Draw();
  EXPECT_TRUE(v.Picture() == frame);
}

// The inset and the follow camera near the lot's corner show the ground
// going on beyond the lot as the view does, not the view's bare background.
TEST_F(HouseViewerPictures, TheInsetAndTheCameraShowTheGroundBeyondTheLot) {
  HouseViewer& v = view();
  v.SetZoom(2);
  v.Draw();
  const uint16_t background = v.BackgroundColour();
  // Counts the pixels that still have the view's background colour, that is, those no ground was
  // drawn on.
  const auto bare = [&](const HouseViewPicture& p) {
    return std::count(p.pixels.begin(), p.pixels.end(), background);
  };
  HouseViewPicture inset;
  inset.width = 200;
  inset.height = 150;
  ASSERT_TRUE(v.RenderPictureInPicture(inset, FinePoint{1 * 16 + 8, 1 * 16 + 8}, 0, 1, 2));
  // The size is checked before the count, because an empty picture has no background pixels and
  // would pass.
  ASSERT_EQ(inset.pixels.size(), 200u * 150u);
  EXPECT_EQ(bare(inset), 0) << "the inset around the lot's corner";
  HouseViewPicture camera;
  camera.width = 160;
  camera.height = 120;
  ASSERT_TRUE(v.RenderCameraView(camera, TileLocation::At(1, 1, 1), 2, 20));
  ASSERT_EQ(camera.pixels.size(), 160u * 120u);
  EXPECT_EQ(bare(camera), 0) << "the camera at the lot's corner";
}

TEST_F(HouseViewerPictures, TheWebPictureFileReadsBack) {
  const std::string path = (*dir / "web.png").string();
  ASSERT_TRUE(view().RenderWebPicture(path, 1));
  const std::optional<platform::Image> image = platform::ReadPngFile(path);
  ASSERT_TRUE(image.has_value());
  const std::optional<HouseViewPicture> web = view().MakeWebPicture(1);
  ASSERT_TRUE(web.has_value());
  EXPECT_EQ(image->width, web->width);
  EXPECT_EQ(image->height, web->height);
  std::string error;
  // The folder "nowhere" does not exist, so the file cannot be written; the call must return false
  // and say why.
  EXPECT_FALSE(view().RenderWebPicture((*dir / "nowhere/web.png").string(), 1, &error));
  EXPECT_FALSE(error.empty());
}

// The pages' thumb is the lot at half the scale; a JPEG, which keeps no
// alpha, shows sage green around the lot where the key colour was, a PNG
// keeps it see-through.
TEST_F(HouseViewerPictures, TheThumbIsSmallerAndAJpegHasNoKeyColourAroundTheLot) {
  const std::optional<HouseViewPicture> full = view().MakeWebPicture(1), thumb = view().MakeWebPicture(1, true);
  ASSERT_TRUE(full.has_value() && thumb.has_value());
  // The two sizes are rounded separately, so half of the full size may be off by a pixel or two.
  EXPECT_NEAR(thumb->width, full->width / 2, 2);
  EXPECT_NEAR(thumb->height, full->height / 2, 2);
  // Makes sure that the corner looked at in both files is one that held the key colour in the
  // picture.
  ASSERT_EQ(full->At(0, 0), HouseViewer::kKeyPixel) << "the corner lies outside the lot's diamond";
  const std::string jpeg = (*dir / "web.jpg").string(), png = (*dir / "web.png").string();
  // The same call writes both files; the format follows the ending of the path.
  ASSERT_TRUE(view().RenderWebPicture(jpeg, 1));
  ASSERT_TRUE(view().RenderWebPicture(png, 1));
  KoralImage read;
  std::string error;
  ASSERT_TRUE(ReadCodecImage(jpeg, read, &error)) << error;
  ASSERT_EQ(read.width, full->width);
  const uint32_t corner = read.pixels[0];
  // JPEG is lossy, so each channel may be up to 8 away from the expected 119, 165 and 139. The
  // pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xFF), 119, 8);
  EXPECT_NEAR(static_cast<int>((corner >> 8) & 0xFF), 165, 8);
  EXPECT_NEAR(static_cast<int>(corner & 0xFF), 139, 8);
  const std::optional<platform::Image> kept = platform::ReadPngFile(png);
  ASSERT_TRUE(kept.has_value());
  // The fourth channel is alpha, and 0 is fully see-through.
  EXPECT_EQ(kept->At(0, 0)[3], 0);
}

TEST_F(HouseViewerPictures, WithTheLotsPlaceTheWebPictureSitsOnTheBackdrop) {
  // A backdrop of one flat colour, as the interface pictures give it.
  tova_test::ScratchDir folder;
  platform::Image backdrop;
  backdrop.width = 400;
  backdrop.height = 300;
  backdrop.channels = 3;
  for (int32_t i = 0; i < 400 * 300; ++i) backdrop.pixels.insert(backdrop.pixels.end(), {40, 90, 200});
  ASSERT_TRUE(platform::WritePngFile((folder / "backdrop.png").string(), backdrop, nullptr));
  ASSERT_TRUE(platform::WriteTextFile((folder / "Web.RT").string(),
                                      "The neighbourhood backdrop.\n{ BITMAP, 5000, \"backdrop.png\" }\n",
                                      platform::LineEnd::kLf));
  cGZResourceImages images(folder.Path().string() + "/", [] { return 1; });
  ASSERT_GT(images.LoadScripts(), 0u);
  // The installed images are a setting of the program. The old pointer is kept and put back before
  // the next ASSERT, since an early return would otherwise leave a pointer to the local object
  // behind.
  cGZResourceImages* installed = GZGetResourceImages();
  GZSetResourceImages(&images);

  // Taken with the backdrop installed but no position given, so the difference to the next picture
  // comes from the lot's place alone.
  const std::optional<HouseViewPicture> plain = view().MakeWebPicture(1);
  view().SetWebLotPosition([](int32_t& x, int32_t& y) {
    x = 200;
    y = 150;
    return true;
  });
  const std::optional<HouseViewPicture> placed = view().MakeWebPicture(1);
  GZSetResourceImages(installed);
  ASSERT_TRUE(plain.has_value());
  ASSERT_TRUE(placed.has_value());
  EXPECT_LT(placed->width, plain->width) << "drawn at a quarter, not a half";
  // The backdrop's colour is converted to 565 the way the picture stores it, because the rounding
  // would make a comparison with the plain RGB values fail.
  const uint16_t blue = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 40, 90, 200));
  EXPECT_EQ(placed->At(0, 0), blue) << "the corner outside the lot's diamond shows the backdrop";
  EXPECT_NE(placed->At(placed->width / 2, placed->height / 2), blue);
  // On a backdrop there is nothing left to be see-through, so the key colour must not remain
  // anywhere in the picture.
  for (uint16_t p : placed->pixels) ASSERT_NE(p, HouseViewer::kKeyPixel);

  // Without the summary's answer there is no backdrop.
  view().SetWebLotPosition([](int32_t&, int32_t&) { return false; });
  const std::optional<HouseViewPicture> again = view().MakeWebPicture(1);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->width, plain->width);
}

// ---- lotview ----

TEST_F(HouseViewerPictures, LotviewWritesTheWebPictureThumbnailsAndStalkerPictures) {
  const std::string web = (*dir / "lv-web.png").string();
  tova_test::ProgramRun run = tova_test::RunProgram("lotview", {"--data", *root, "--lot", "1", "--web", web});
  ASSERT_EQ(run.code, 0) << run.err;
  // The whole output is compared, so an extra line or a changed picture size fails as well.
  EXPECT_EQ(run.out, "web 432x288 -> " + web + "\n");
  EXPECT_TRUE(platform::ReadPngFile(web).has_value());

  const std::string copy = (*dir / "h.iff").string();
  run = tova_test::RunProgram("lotview", {"--data", *root, "--lot", "1", "--thumbs", copy});
  ASSERT_EQ(run.code, 0) << run.err;
  // A position of 0 means that the output begins with this line; the searches below start with a
  // line break so that they match at the beginning of a later line.
  EXPECT_EQ(run.out.find("thumbnail 512 "), 0u) << run.out;
  EXPECT_NE(run.out.find("\nthumbnail 513 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nTHMB "), std::string::npos) << run.out;
  const tova_test::ProgramRun dump = tova_test::RunProgram("iffdump", {copy});
  ASSERT_EQ(dump.code, 0) << dump.err;
  // The spaces are those of iffdump's columns, so a change to its layout breaks these checks. The
  // 20 is the record's size, the same as the saved THMB has above.
  for (const char* line : {"'BMP_'    512", "'BMP_'    513", "'THMB'    512         20"})
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
  EXPECT_NE(dump.out.find("Thumbnail"), std::string::npos);
  EXPECT_NE(dump.out.find("'HOUS'"), std::string::npos) << "the house's own records are copied";

  // 25 seconds at the default interval of 10: pictures at 10 and 20.
  const std::string folder = (*dir / "stalk").string();
  run = tova_test::RunProgram("lotview", {"--data", *root, "--lot", "1", "--stalk", "25", "--out", folder});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "stalker picture 0 -> " + folder + "/stalk-0.jpg\nstalker picture 1 -> " + folder +
                         "/stalk-1.jpg\n");
  EXPECT_TRUE(platform::FileExists(folder + "/stalk-1.jpg"));
}

}  // namespace
