// The start-up load over a recording stand-in for what it makes above the
// game data: the order of its steps, the palette flags, the 3D search path,
// the seed, a step that fails, the release order, and the data folder table.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/GameDataLoader.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/PerfTimer.h"
#include "gamedata/SimRandom.h"
#include "gamedata/StartupServices.h"
#include "support/ScratchDir.h"

namespace {

using namespace tova;

// Stands for the objects made above the game data; the load only stores them.
template <class T>
T* Token(int n) {
  // Each type T gets a static array of its own, and n picks an address in it, so n must stay below
  // 16. The pointers serve only to be compared and must not be dereferenced, since no T lives
  // there.
  static std::array<char, 16> tokens{};
  return reinterpret_cast<T*>(&tokens[static_cast<size_t>(n)]);
}

class RecordingStartup : public StartupServices {
 public:
  std::vector<std::string> events;
  std::vector<ContextPart> released;
  // The palette's flag bytes, `flagStride` apart (the rest stands for the
  // colour bytes between them).
  std::array<uint8_t, 256 * 4> flags{};
  int32_t flagStride = 1;
  std::set<std::string> knownFolders;
  uint64_t milliseconds = 1000;
  int64_t counter = 0;
  int64_t characterDataCounts = 500;  // counts the character data takes
  std::string throwAt;

  // Records the event before throwing, so a step that fails still appears in the list. The match
  // is on the whole event text, arguments included, as in "viewer 640x480".
  void Note(const std::string& event) {
    events.push_back(event);
    if (event == throwAt) throw std::runtime_error("step failed");
  }
  void ReportProgress(uint32_t code, const char* text) override {
    Note("step " + TypeCodeText(code) + " " + text);
  }
  PalWrap* LoadPalette(const std::string& path, int32_t layout) override {
    Note("palette " + path + " " + std::to_string(layout));
    return Token<PalWrap>(0);
  }
  // Gives the flag bytes only for the palette that LoadPalette returned. For another pointer the
  // result is empty, so the flag checks would fail if the load passed on a different palette.
  PaletteFlagBytes PaletteFlags(PalWrap* palette) override {
    if (palette != Token<PalWrap>(0)) return {};
    return {flags.data(), flagStride};
  }
  void RegisterObjectClasses() override { Note("object classes"); }
  HousePartsFactory MakeHousePartsFactory(ObjectFolder&) override {
    Note("house parts");
    return {};
  }
  void PublishHouse(House&, GlobalContext&) override { Note("publish house"); }
  cToolSet* CreateToolSet(House&) override {
    Note("tool set");
    return Token<cToolSet>(1);
  }
  cSoundPlayer* CreateSoundPlayer(intptr_t window, const std::string& a, const std::string& b) override {
    Note("sound player " + std::to_string(window) + " " + a + " " + b);
    return Token<cSoundPlayer>(2);
  }
  void OpenSpriteFile(const std::string& path) override { Note("sprites " + path); }
  HouseViewer* CreateHouseViewer(int32_t w, int32_t h, House&) override {
    Note("viewer " + std::to_string(w) + "x" + std::to_string(h));
    return Token<HouseViewer>(3);
  }
  void LoadFloorsAndWalls() override { Note("floors and walls"); }
  cTerrain* CreateTerrain() override {
    Note("terrain");
    return Token<cTerrain>(4);
  }
  // Reads the set that RegisterDataFolder fills. The set belongs to the fixture's services and not
  // to a context, so folders registered in one load stay known to a second load in the same test.
  bool IsDataFolderKnown(const std::string& folder) override { return knownFolders.count(folder) != 0; }
  void RegisterDataFolder(const std::string& folder) override {
    Note("register " + folder);
    knownFolders.insert(folder);
  }
  void SetAnimationSearchPath(const std::string& folders) override { Note("search path " + folders); }
  // Moves the counter forward instead of waiting, so the measured time is exact. The default 500
  // counts at 1000 a second are half a second, which the load reports as "debug 500000u".
  void LoadCharacterData(const std::string& folder) override {
    Note("character data " + folder);
    counter += characterDataCounts;
  }
  void DebugOutput(const std::string& text) override { Note("debug " + text); }
  void Broadcast(int32_t command, intptr_t argument) override {
    Note("broadcast " + std::to_string(command) + " " + std::to_string(argument));
  }
  uint64_t MillisecondsSinceStart() override { return milliseconds; }
  int64_t PerfCounter() override { return counter; }
  int64_t PerfFrequency() override { return 1000; }  // a count is a millisecond
  // Goes to a list of its own and not through Note, so a release cannot be made to throw and does
  // not show among the load's events.
  void Release(ContextPart part, GlobalContext&) override { released.push_back(part); }
};

class GameDataLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    root = dir.Path().string() + "/";
    NewContext();
  }
  // Assigning the new context destroys the one before it, and that one still reports its releases
  // to the shared startup object. A test that compares the release list must therefore have
  // destroyed only the context it is about.
  void NewContext() {
    context = std::make_unique<GlobalContext>();
    context->dataRoot = root;
    context->startup = &startup;
    context->pixelLayout = kPixelLayout565;
  }
  // The context hands its parts back through startup, so it has to go while startup still lives.
  void TearDown() override { context.reset(); }
  bool Load(const std::string& userData = "") {
    return context->LoadGameData(7, 640, 480, "sounds A", "sounds B", userData);
  }

  tova_test::ScratchDir dir;
  std::string root;
  RecordingStartup startup;
  std::unique_ptr<GlobalContext> context;
};

TEST_F(GameDataLoad, TheStepsInTheirOrder) {
  std::filesystem::create_directories(dir / "GameData");
  // A missing or damaged file adds a debug line to the events, which would upset the exact list
  // below.
  tova_test::WriteBytes(dir / "GameData/lotpos.txt", "0 0\n");
  ASSERT_TRUE(Load());
  const std::string g = root + "GameData/";
  const std::vector<std::string> expected = {
      "palette " + g + "GlobalCLUT.pal 2",
      "step lobj Loading Objects",
      "object classes",
      "step hous Initializing House",
      "house parts",
      "publish house",
      "tool set",
      "step snds Initializing Sounds",
      "sound player 7 sounds A sounds B",
      "sprites " + g + "sprites",
      "step hvwr Initializing House viewer",
      "viewer 640x480",
      "step flrs Loading Floors And Walls",
      "floors and walls",
      "terrain",
      "step qurl Initializing quorrel",
      "register " + g + "Skins/",
      "register " + g + "Textures2/",
      "register " + g + "Textures/",
      "search path " + g + "Skins/;" + g + "Textures2/;" + g + "Textures/",
      "character data " + g,
      "debug 500000u\n",
      "broadcast 141 0",
      "broadcast 131 0",
      "step fglb Finished globs init",
  };
  EXPECT_EQ(startup.events, expected);

  EXPECT_NE(context->objectFolder, nullptr);
  EXPECT_NE(context->globalBehaviorFile, nullptr);
  ASSERT_NE(context->house, nullptr);
  ASSERT_NE(context->neighborhood, nullptr);
  // The two are linked in both directions: each must point at the very object the context holds.
  EXPECT_EQ(context->neighborhood->GetHouse(), context->house);
  EXPECT_EQ(context->house->GetNeighborhood(), context->neighborhood);
  EXPECT_EQ(context->toolSet, Token<cToolSet>(1));
  EXPECT_EQ(context->soundPlayer, Token<cSoundPlayer>(2));
  EXPECT_EQ(context->houseViewer, Token<HouseViewer>(3));
  EXPECT_EQ(context->terrain, Token<cTerrain>(4));
}

TEST_F(GameDataLoad, TheUserDataFolderComesFromTheCommandLine) {
  ASSERT_TRUE(Load(""));
  EXPECT_EQ(std::string(context->neighborhood->GetPath()), root + "UserData/Neighborhood.iff");
  context = std::make_unique<GlobalContext>();
  context->dataRoot = root;
  context->startup = &startup;
  ASSERT_TRUE(Load("Other"));
  // The name is given without a slash; the load adds the one between folder and file.
  EXPECT_EQ(std::string(context->neighborhood->GetPath()), root + "Other/Neighborhood.iff");
}

TEST_F(GameDataLoad, LotPositionsAreReadFromTheGameData) {
  std::filesystem::create_directories(dir / "GameData");
  tova_test::WriteBytes(dir / "GameData/lotpos.txt", "0 0\n5 6\n-7 8\n");
  ASSERT_TRUE(Load());
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {5, 6}, {-7, 8}};
  EXPECT_EQ(context->neighborhood->LotPositions(), expected);
}

TEST_F(GameDataLoad, ADamagedLotPositionsFileKeepsTheLinesBeforeTheDamageAndSaysSo) {
  std::filesystem::create_directories(dir / "GameData");
  // The second line starts with a readable number but is dropped as a whole, and so is the good
  // third line after it. The load itself still succeeds.
  tova_test::WriteBytes(dir / "GameData/lotpos.txt", "0 0\n5 six\n-7 8\n");
  ASSERT_TRUE(Load());
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}};
  EXPECT_EQ(context->neighborhood->LotPositions(), expected);
  // Looks for part of the text anywhere in the events, so neither the position of the message nor
  // the words around it are fixed here.
  const auto said = std::find_if(startup.events.begin(), startup.events.end(), [](const std::string& e) {
    return e.find("lotpos.txt are missing or damaged") != std::string::npos;
  });
  EXPECT_NE(said, startup.events.end());
}

// Contiguous flags and flags inside 4-byte colour entries: only the flag
// bytes of entries 10..245 change, the bytes between them stay.
TEST_F(GameDataLoad, OnlyTheMiddlePaletteEntriesBecomeNoCollapse) {
  for (const int32_t stride : {1, 4}) {
    SCOPED_TRACE(stride);
    startup.flagStride = stride;
    // The values 0, 1 and 2 leave the bit of value 4 clear beforehand. They also show whether the
    // load adds that bit to a flag or overwrites the whole byte.
    for (size_t i = 0; i < startup.flags.size(); ++i) startup.flags[i] = static_cast<uint8_t>(i % 3);
    NewContext();
    ASSERT_TRUE(Load());
    for (size_t i = 0; i < startup.flags.size(); ++i) {
      SCOPED_TRACE(i);
      const auto before = static_cast<uint8_t>(i % 3);
      const bool isFlag = i % stride == 0;
      const size_t entry = i / stride;
      // With stride 4, byte 40 is the flag of entry 10: it starts as 40 % 3 = 1 and becomes 5,
      // while byte 41 is no flag and stays 2. With stride 1, the bytes from 256 on belong to no
      // palette entry, and the upper limit of 245 covers them too.
      EXPECT_EQ(startup.flags[i], isFlag && entry >= 10 && entry <= 245 ? (before | 4) : before);
    }
  }
}

TEST_F(GameDataLoad, AKnownFolderIsNotRegisteredTwice) {
  const std::string g = root + "GameData/";
  startup.knownFolders.insert(g + "Textures2/");
  ASSERT_TRUE(Load());
  std::vector<std::string> registered;
  std::string path;
  for (const std::string& e : startup.events) {
    // A match at position 0 makes this a prefix test. The prefixes "register " and "search path "
    // are 9 and 12 characters long, so substr leaves the bare folder text.
    if (e.rfind("register ", 0) == 0) registered.push_back(e.substr(9));
    if (e.rfind("search path ", 0) == 0) path = e.substr(12);
  }
  EXPECT_EQ(registered, (std::vector<std::string>{g + "Skins/", g + "Textures/"}));
  // Being known already spares a folder only the registration. It keeps its place in the search
  // path, between the other two.
  EXPECT_EQ(path, g + "Skins/;" + g + "Textures2/;" + g + "Textures/");
}

TEST_F(GameDataLoad, ALongCharacterLoadShowsTheLargest32BitValue) {
  // At 1000 counts a second this is 3,000,000 seconds, or 3,000,000,000,000,000 microseconds. That
  // is far above 2147483647, so the debug line shows the limit instead of the low 32 bits.
  startup.characterDataCounts = int64_t{3} * 1000 * 1000 * 1000;  // over a month of milliseconds
  ASSERT_TRUE(Load());
  EXPECT_NE(std::find(startup.events.begin(), startup.events.end(), "debug 2147483647u\n"), startup.events.end());
}

TEST_F(GameDataLoad, TheSeedIsSixtiethsOfASecondIn64Bits) {
  // The product 100,000,000,000 * 60 does not fit 32 bits, so it has to be formed in 64 before the
  // division by 1000. The result, 6,000,000,000, is then cut to its low 32 bits: 1705032704.
  startup.milliseconds = uint64_t{100} * 1000 * 1000 * 1000;  // 27 hours and more
  ASSERT_TRUE(Load());
  EXPECT_EQ(GetRandomSeed(), static_cast<uint32_t>(uint64_t{6} * 1000 * 1000 * 1000));
  startup.milliseconds = 1000;
  ASSERT_TRUE(Load());
  // One second is 1000 * 60 / 1000 = 60. The same context is loaded again here, so a repeated load
  // sets the seed anew.
  EXPECT_EQ(GetRandomSeed(), 60u);
}

TEST_F(GameDataLoad, AStepThatRaisesFailsTheLoadAndTheContextStillFreesWhatWasMade) {
  // The viewer is made midway through the load: the house, tool set, sound player and sprite file
  // come before it, the terrain and the character data after it.
  startup.throwAt = "viewer 640x480";
  EXPECT_FALSE(Load());
  // The exception does not leave LoadGameData. It becomes a false result and a last debug line
  // that carries the exception's text.
  EXPECT_EQ(startup.events.back(), "debug Loading the game data failed: step failed\n");
  EXPECT_EQ(context->houseViewer, nullptr);
  context.reset();
  // Against the full list in the next test, the terrain, the house viewer and the two devices are
  // missing, as none of them was set. The character data is released although its step was not
  // reached, so the receiver of that call must cope with data that was not loaded.
  const std::vector<ContextPart> expected = {
      ContextPart::kSpriteFile,       ContextPart::kSoundPlayer,  ContextPart::kToolSet,
      ContextPart::kHouse,            ContextPart::kNeighborhood, ContextPart::kBehaviorFile,
      ContextPart::kWallpaperCatalog, ContextPart::kFloorCatalog, ContextPart::kCharacterData,
      ContextPart::kPalette,          ContextPart::kObjectFolder,
  };
  EXPECT_EQ(startup.released, expected);
}

TEST_F(GameDataLoad, TheContextFreesItsPartsInOrder) {
  ASSERT_TRUE(Load());
  // The load sets neither device, so both are put in by hand. Otherwise their places in the
  // release order would go unchecked.
  context->device3D = Token<Device3D>(5);
  context->animDevice = Token<AnimDevice>(6);
  context.reset();
  // The terrain goes first and the object folder last, which is not the plain reverse of the
  // loading order: the house viewer, for one, is made after the house but released after it too.
  const std::vector<ContextPart> expected = {
      ContextPart::kTerrain,       ContextPart::kSpriteFile,   ContextPart::kSoundPlayer,
      ContextPart::kToolSet,       ContextPart::kHouse,        ContextPart::kNeighborhood,
      ContextPart::kBehaviorFile,  ContextPart::kWallpaperCatalog, ContextPart::kFloorCatalog,
      ContextPart::kHouseViewer,   ContextPart::kCharacterData, ContextPart::kDevice3D,
      ContextPart::kAnimDevice,    ContextPart::kPalette,      ContextPart::kObjectFolder,
  };
  EXPECT_EQ(startup.released, expected);
}

TEST_F(GameDataLoad, TheLoadingThreadHandsTheContextOverWhenJoined) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded);
    context = std::make_unique<GlobalContext>();
    context->dataRoot = root;
    context->startup = &startup;
    GameDataLoader loader;
    // With a thread, the load may still be writing to the context after Start returns. The context
    // must therefore outlive the loader's work and be read only after Finish, which also delivers
    // the load's result. Without a thread the same calls must give the same outcome.
    loader.Start(*context, {7, 640, 480, "a", "b", ""}, threaded);
    EXPECT_TRUE(loader.Finish());
    EXPECT_NE(context->house, nullptr);
    EXPECT_EQ(context->terrain, Token<cTerrain>(4));
  }
  GlobalContext unserviced;
  GameDataLoader loader;
  loader.Start(unserviced, {}, true);
  EXPECT_FALSE(loader.Finish()) << "a context without start-up services cannot load";
}

TEST(GlobalContextTables, DataFolderNames) {
  const std::pair<int32_t, const char*> names[] = {
      {0, "GameData/"}, {3, "behavior"}, {7, "UserData/"}, {10, "Neighborhood.iff"}, {13, "UIGraphics/Fonts"},
      {18, "Skins/"},   {23, "Houses/"}, {24, "Characters/"}, {28, "Import/"},
  };
  for (const auto& [id, name] : names) EXPECT_STREQ(GetDataDirName(id), name) << id;
  // The last id in the table is 28. Ids on either side of the range give null and not an empty
  // name, so a caller has to check before using the text.
  EXPECT_EQ(GetDataDirName(29), nullptr);
  EXPECT_EQ(GetDataDirName(-1), nullptr);
}

TEST(GlobalContextTables, PixelLayoutCodes) {
  struct Case {
    int32_t bits;
    uint32_t r, g, b;
    int32_t code;
  } cases[] = {
      {16, 0x7C00, 0x03E0, 0x001F, 1}, {16, 0xF800, 0x07E0, 0x001F, 2}, {16, 0xF800, 0x07C0, 0x003F, 3},
      {16, 0xFC00, 0x03E0, 0x001F, 4}, {16, 0x001F, 0x07E0, 0xF800, 0}, {32, 0x7C00, 0x03E0, 0x001F, 0},
  };
  // All three masks and the depth must match together. The usual 5-6-5 masks give 2, which is also
  // the layout number the palette receives in the step-order test; with red and blue swapped the
  // code is 0, and so it is for known masks at 32 bits.
  for (const Case& c : cases) EXPECT_EQ(PixelLayoutCode(c.bits, c.r, c.g, c.b), c.code) << c.r << " " << c.bits;
}

TEST(PerfTimerTest, MicrosecondsRunningAndStopped) {
  int64_t now = 100;
  // The clock is a function that reads now by reference, so the test moves time by changing the
  // variable. Two counts at four a second are half a second, or 500000 microseconds.
  PerfTimer timer([&now] { return now; }, 4);  // four counts a second
  timer.Start();
  now += 2;
  EXPECT_EQ(timer.GetElapsedMicroseconds(), 500000);
  now += 2;
  timer.Stop();
  // Counts that pass after Stop must not be added: the result stays at 4 / 4 = 1 second.
  now += 100;
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetElapsedMicroseconds(), 1000000);
  // One above the largest signed 32-bit value is held at that value instead of turning negative.
  EXPECT_EQ(PerfTimer::ShowAs32(int64_t{1} << 31), 2147483647);
  EXPECT_EQ(PerfTimer::ShowAs32(2147483647), 2147483647);
  EXPECT_EQ(PerfTimer::ShowAs32(-5), -5);
}

}  // namespace
