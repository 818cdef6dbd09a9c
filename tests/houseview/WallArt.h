// The built-in walls file as the content build makes it: the wallpapers and
// the wall pieces that artgen draws, with their descriptions, made once per
// test program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "simulation/StarterContent.h"
#include "support/ScratchDir.h"
#include "tools/artgen/ArtgenOutput.h"

namespace tova_test {

// The descriptions to compile: two into GameData/walls.iff, the fanlight
// door's own pieces into its object file.
inline const std::vector<std::string>& GeneratedWallSources() {
  static ScratchDir folder;
  static const std::vector<std::string> sources = [] {
    std::string error;
    if (!artgen::WritePatternSources(folder.Path().string(), error)) ADD_FAILURE() << error;
    return std::vector<std::string>{(folder.Path() / "wall-patterns.sprite").string(),
                                    (folder.Path() / "wall-pieces.sprite").string(),
                                    (folder.Path() / "door-wall-pieces.sprite").string()};
  }();
  return sources;
}

// The generated walls and, drawn with them, the floor patterns: the art a
// furnished lot is seen with, as the content build makes it.
inline void AddGeneratedWallAndFloorSources(std::vector<std::string>& sources) {
  for (const std::string& s : GeneratedWallSources()) sources.push_back(s);
  sources.push_back((std::filesystem::path(GeneratedWallSources().front()).parent_path() / "floor-patterns.sprite").string());
}

// Lot 5 with its floors and walls and the fridge's model, compiled into a
// root: the furnished lot the view's picking and forwarding tests look at.
inline void CompileLotFiveWithFridge(const std::string& root) {
  const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
  std::vector<std::string> sources = {content + "UserData/Houses/House05.lot", content + "Sprites/floors.sprite",
                                      content + "Bake/Fridge.bake"};
  AddGeneratedWallAndFloorSources(sources);
  CompileStarterContent(root, sources);
}

// Every baked model of the starter content: the houses' furniture.
inline void AddStarterHouseModels(std::vector<std::string>& sources) {
  const std::filesystem::path bake = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake";
  std::vector<std::string> models;
  for (const auto& entry : std::filesystem::directory_iterator(bake))
    if (entry.path().extension() == ".bake") models.push_back(entry.path().string());
  std::sort(models.begin(), models.end());
  sources.insert(sources.end(), models.begin(), models.end());
}

}  // namespace tova_test
