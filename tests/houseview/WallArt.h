// The built-in walls file as the content build makes it: the wallpapers and
// the wall pieces that artgen draws, with their descriptions, made once per
// test program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScratchDir.h"
#include "tools/artgen/ArtgenOutput.h"

namespace tova_test {

// The two descriptions to compile (both into GameData/walls.iff).
inline const std::vector<std::string>& GeneratedWallSources() {
  static ScratchDir folder;
  static const std::vector<std::string> sources = [] {
    std::string error;
    if (!artgen::WritePatternSources(folder.Path().string(), error)) ADD_FAILURE() << error;
    return std::vector<std::string>{(folder.Path() / "wall-patterns.sprite").string(),
                                    (folder.Path() / "wall-pieces.sprite").string()};
  }();
  return sources;
}

}  // namespace tova_test
