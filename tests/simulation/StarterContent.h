// Compiles the starter content into a scratch data root.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Motives.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace tova_test {

// The starter content's sources and, after them, the extras.
inline std::vector<std::string> StarterContentArguments(const std::string& root,
                                                        const std::vector<std::string>& extras) {
  const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
  std::vector<std::string> compile = {"--out", root};
  compile.insert(compile.end(), extras.begin(), extras.end());
  for (const auto& e : std::filesystem::recursive_directory_iterator(content)) {
    if (e.path().extension() == ".res") compile.push_back(e.path().string());
  }
  return compile;
}

// The plain starter content compiled once per test program: a compile per
// test, by a sanitizer-built program, cost more than most of the tests.
struct CompiledStarterContent {
  ScratchDir folder;
  ProgramRun built;
  CompiledStarterContent() { built = tova_test::CompileContent(StarterContentArguments(folder.Path().string(), {})); }
  static const CompiledStarterContent& Get() {
    static const CompiledStarterContent compiled;
    return compiled;
  }
};

// extras: more content sources compiled with it. Without extras the output
// of one compile is copied in; with them the whole is compiled afresh.
inline void CompileStarterContent(const std::string& root, const std::vector<std::string>& extras = {}) {
  if (extras.empty()) {
    const CompiledStarterContent& compiled = CompiledStarterContent::Get();
    ASSERT_EQ(compiled.built.code, 0) << compiled.built.err;
    std::filesystem::create_directories(root);
    std::filesystem::copy(compiled.folder.Path(), root,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const ProgramRun built = tova_test::CompileContent(StarterContentArguments(root, extras));
  ASSERT_EQ(built.code, 0) << built.err;
}

// The starter content with one starter house compiled over it, opened as a
// headless lot whose people walk with the headless gait. The catalogue is
// read when the lot is made, so the lot comes after the compile.
inline void OpenStarterHouse(const std::string& root, const std::string& house,
                             std::unique_ptr<tova::HeadlessLot>& lot) {
  ASSERT_NO_FATAL_FAILURE(CompileStarterContent(root));
  const std::string source = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/" + house + ".lot";
  const ProgramRun built = CompileContent({"--out", root, source});
  ASSERT_EQ(built.code, 0) << built.err;
  lot = std::make_unique<tova::HeadlessLot>(root);
  ASSERT_TRUE(lot->UseHeadlessGait());
  std::string error;
  ASSERT_TRUE(lot->Load(root + "/UserData/Houses/" + house + ".iff", error)) << error;
}

// A starter house opened headless, its rooms found, with one person the
// test makes every choice for: no autonomy, and content in every need so
// that none calls it away. The person is kept by id, which stays good
// while objects come and go on the lot.
struct StarterHouseWithPerson {
  void Open(const std::string& house, int32_t x, int32_t y, int32_t level) {
    ASSERT_NO_FATAL_FAILURE(OpenStarterHouse(Root(), house, lot));
    lot->FindRooms();
    std::string error;
    tova::cXPerson* person = lot->AddPerson(x, y, level, error);
    ASSERT_NE(person, nullptr) << error;
    personId = person->GetId();
    person->SetWord(tova::kPersonAutonomyLevel, 0);
    for (int32_t m : {tova::kMotiveEnergy, tova::kMotiveComfort, tova::kMotiveHunger, tova::kMotiveHygiene,
                      tova::kMotiveBladder, tova::kMotiveSocial, tova::kMotiveFun})
      *person->GetMotive(m) = 50;
  }
  std::string Root() const { return (dir.Path() / "data").string(); }
  tova::cXPerson& Person() {
    auto* p = dynamic_cast<tova::cXPerson*>(lot->Module().GetObjectById(personId));
    if (p == nullptr) std::abort();
    return *p;
  }

  ScratchDir dir;
  std::unique_ptr<tova::HeadlessLot> lot;
  int16_t personId = 0;
};

}  // namespace tova_test
