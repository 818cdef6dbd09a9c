// A test suite over lots of a data root compiled for the suite: each test
// loads a lot headless (its rooms found) and views it at 800x600.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "platform/PngFile.h"
#include "support/PeopleTextures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "tests/houseview/FloorShadowsOff.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"

namespace tova_test {

// The people's textures of the starter content, made into ROOT/Textures.
inline void MakePeopleTextures(const std::string& root) {
  const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
  std::vector<std::string> textures = {"--out", root + "/Textures"};
  for (const auto& entry : std::filesystem::directory_iterator(content + "Textures"))
    if (entry.path().extension() == ".tex") textures.push_back(entry.path().string());
  const ProgramRun made = RunProgram("texmake", textures);
  ASSERT_EQ(made.code, 0) << made.err;
  CopyPeopleTextures(root);
}

// The view's 16-bit picture as an RGB image, for golden comparisons.
inline platform::Image ViewImage(const tova::HouseViewer& view) {
  platform::Image image;
  image.width = view.Width();
  image.height = view.Height();
  image.channels = 3;
  for (uint16_t p : view.Picture()) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  return image;
}

class HouseLotTest : public ::testing::Test {
 protected:
  // The suite's scratch folder and, in it, the data root to compile into.
  static void MakeRoot() {
    dir = new ScratchDir;
    root = new std::string((*dir / "data").string());
  }
  static void TearDownTestSuite() {
    delete root;
    delete dir;
    root = nullptr;
    dir = nullptr;
  }
  // Loads UserData/Houses/<name> of the root; a view of an earlier lot goes
  // before its lot.
  void OpenLot(const std::string& name) {
    const std::string file = *root + "/UserData/Houses/" + name;
    scene.reset();
    lot = std::make_unique<tova::HeadlessLot>(*root);
    std::string error;
    ASSERT_TRUE(lot->Load(file, error)) << error;
    lot->FindRooms();
    scene = std::make_unique<tova::LotViewScene>();
    ASSERT_TRUE(scene->Open(*lot, file, 800, 600, error)) << error;
  }
  tova::HouseViewer& view() { return scene->Viewer(); }

  inline static ScratchDir* dir = nullptr;
  inline static std::string* root = nullptr;
  FloorShadowsOff shadowsOff;
  std::unique_ptr<tova::HeadlessLot> lot;
  std::unique_ptr<tova::LotViewScene> scene;
};

// The same with the character set served: a lot opened with one person on it,
// drawn by the view's people device.
class HouseLotWithPersonTest : public HouseLotTest {
 protected:
  void TearDown() override {
    scene.reset();
    lot.reset();
    people.reset();
    library.reset();
  }
  // UserData/Houses/<house>.iff with one person on tile (x, y).
  void OpenWithPerson(int32_t x, int32_t y, const std::string& house) {
    TearDown();
    library = std::make_unique<tova::CharacterLibrary>();
    library->LoadDataRoot(*root + "/");
    people = std::make_unique<tova::HouseViewPeople>(*root + "/", 800, 600);
    ASSERT_TRUE(people->IsReady());
    people->Serve(*library);
    lot = std::make_unique<tova::HeadlessLot>(*root + "/");
    ASSERT_TRUE(lot->UseCharacterLibrary(*library));
    const std::string file = *root + "/UserData/Houses/" + house + ".iff";
    std::string error;
    ASSERT_TRUE(lot->Load(file, error)) << error;
    lot->FindRooms();
    ASSERT_NE(lot->AddPerson(x, y, 1, error), nullptr) << error;
    scene = std::make_unique<tova::LotViewScene>();
    ASSERT_TRUE(scene->Open(*lot, file, 800, 600, error)) << error;
    view().SetPeople(people.get());
  }

  std::unique_ptr<tova::CharacterLibrary> library;
  std::unique_ptr<tova::HouseViewPeople> people;
};

// Where two pictures of a view differ: the tallest unbroken column of such
// pixels (a wall piece left standing is a storey tall), and how many differ.
inline int32_t TallestDifferingRun(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int32_t width,
                                   int32_t height, int32_t& differing) {
  int32_t tallest = 0;
  differing = 0;
  for (int32_t x = 0; x < width; ++x) {
    int32_t run = 0;
    for (int32_t y = 0; y < height; ++y) {
      const size_t i = static_cast<size_t>(y * width + x);
      run = a[i] != b[i] ? run + 1 : 0;
      differing += run > 0;
      tallest = std::max(tallest, run);
    }
  }
  return tallest;
}

}  // namespace tova_test
