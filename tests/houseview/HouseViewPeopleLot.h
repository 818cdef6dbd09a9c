// The people's test lot: the first starter house with the character set,
// the light sets and the textures compiled once for the suite, one person
// on it, a view of it and a second view that draws from nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LotViewScene.h"
#include "simulation/StarterContent.h"
#include "simulation/people/cXPerson.h"
#include "support/PeopleTextures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "tests/houseview/FloorShadowsOff.h"
#include "world/HeadlessLot.h"

namespace tova_test {

class HouseViewPeopleLot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new ScratchDir;
    root = new std::string((*dir / "data").string() + "/");
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    CompileStarterContent(
        *root, {content + "UserData/Houses/House01.lot", content + "Sprites/floors.sprite",
                content + "Sprites/walls.sprite", content + "Skins/adult.chr", content + "Lights/stdlight.light",
                content + "Lights/Lights.light"});
    std::vector<std::string> textures = {"--out", *root + "Textures"};
    for (const auto& entry : std::filesystem::directory_iterator(content + "Textures"))
      if (entry.path().extension() == ".tex") textures.push_back(entry.path().string());
    const ProgramRun made = RunProgram("texmake", textures);
    ASSERT_EQ(made.code, 0) << made.err;
    CopyPeopleTextures(*root);
  }
  static void TearDownTestSuite() {
    delete root;
    delete dir;
  }
  // The lot with one person on tile (x, y), its view and a second view
  // that draws from nothing.
  void Open(int32_t x, int32_t y) {
    library = std::make_unique<tova::CharacterLibrary>();
    library->LoadDataRoot(*root);
    people = std::make_unique<tova::HouseViewPeople>(*root, 800, 600);
    ASSERT_TRUE(people->IsReady());
    people->Serve(*library);
    lot = std::make_unique<tova::HeadlessLot>(*root);
    ASSERT_TRUE(lot->UseCharacterLibrary(*library));
    const std::string file = *root + "UserData/Houses/House01.iff";
    std::string error;
    ASSERT_TRUE(lot->Load(file, error)) << error;
    lot->FindRooms();
    person = lot->AddPerson(x, y, 1, error);
    ASSERT_NE(person, nullptr) << error;
    ASSERT_NE(person->Animator().GetBody(), nullptr);
    scene = std::make_unique<tova::LotViewScene>();
    ASSERT_TRUE(scene->Open(*lot, file, 800, 600, error)) << error;
    fresh = std::make_unique<tova::LotViewScene>();
    ASSERT_TRUE(fresh->Open(*lot, file, 800, 600, error)) << error;
    scene->Viewer().SetPeople(people.get());
    fresh->Viewer().SetPeople(people.get());
  }
  void TearDown() override {
    fresh.reset();
    scene.reset();
    lot.reset();
    people.reset();
    library.reset();
  }
  // A frame of the view drawn without its people: the picture and depth the
  // people pass goes over. The view draws its people again afterwards.
  static void DrawWithoutPeople(tova::HouseViewer& view, std::vector<uint16_t>& colour,
                                std::vector<uint16_t>& depth) {
    view.Switches().people = false;
    view.Draw();
    colour = view.Picture();
    depth = view.PictureDepth();
    view.Switches().people = true;
  }
  // The pixels where two pictures differ.
  static std::vector<size_t> Changed(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after) {
    std::vector<size_t> out;
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i] != after[i]) out.push_back(i);
    return out;
  }
  inline static ScratchDir* dir = nullptr;
  inline static std::string* root = nullptr;
  FloorShadowsOff shadowsOff;
  std::unique_ptr<tova::CharacterLibrary> library;
  std::unique_ptr<tova::HouseViewPeople> people;
  std::unique_ptr<tova::HeadlessLot> lot;
  std::unique_ptr<tova::LotViewScene> scene, fresh;
  tova::cXPerson* person = nullptr;
};

}  // namespace tova_test
