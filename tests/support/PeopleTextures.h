// The people's skins artgen painted for the build (build/<config>/art/
// Textures), copied into a test's data root as the content build copies
// them into the game's.
#pragma once

#include <filesystem>
#include <string>

#include "support/CompileContent.h"

#include <gtest/gtest.h>

namespace tova_test {

inline void CopyPeopleTextures(const std::string& dataRoot) {
    const std::filesystem::path painted = std::filesystem::path(ArtFolder()) / "Textures";
    const std::filesystem::path target = std::filesystem::path(dataRoot) / "Textures";
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    for (const auto& entry : std::filesystem::directory_iterator(painted, ec))
        std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_TRUE(std::filesystem::exists(target / "b001fa_lgt.bmp")) << "no painted skins in " << painted;
}

}  // namespace tova_test
