// The starter character set ("adult" and its suits, skills and skin
// textures, and the standard light set) compiled once per test program, and
// a library reading it as the game would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "character/CharacterReport.h"
#include "character/LightSet.h"
#include "support/CompileContent.h"
#include "support/PeopleTextures.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

namespace chartest {

// Makes every texture source of a content folder into the data root's
// folder of the same kind.
inline void MakeTextures(const std::filesystem::path& sources, const std::string& out) {
    std::vector<std::string> args = {"--out", out};
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() == ".tex") args.push_back(entry.path().string());
    }
    const auto made = tova_test::RunProgram("texmake", args);
    EXPECT_EQ(made.code, 0) << made.out << made.err;
}

// The data root, compiled on first use.
inline const std::string& StarterRoot() {
    static tova_test::ScratchDir folder;
    static const std::string root = [] {
        const std::string data = (folder / "data").string() + "/";
        const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
        const auto run = tova_test::CompileContent(
            {"--out", data, content + "Skins/adult.chr", content + "Skins/child.chr", content + "Lights/stdlight.light"});
        EXPECT_EQ(run.code, 0) << run.err;
        MakeTextures(content + "Textures", data + "Textures");
        MakeTextures(content + "GameData/Roofs", data + "GameData/Roofs");  // the roofs' own folder
        tova_test::CopyPeopleTextures(data);
        return data;
    }();
    return root;
}

// The starter resources, the character set, the textures and the first
// house, compiled on first use.
inline const std::string& LotRoot() {
    static tova_test::ScratchDir folder;
    static const std::string root = [] {
        const std::string data = (folder / "data").string() + "/";
        const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
        std::vector<std::string> args = {"--out", data, (content / "Skins/adult.chr").string(),
                                         (content / "Lights/stdlight.light").string(),
                                         (content / "UserData/Houses/House01.lot").string()};
        for (const auto& e : std::filesystem::recursive_directory_iterator(content)) {
            if (e.path().extension() == ".res") args.push_back(e.path().string());
        }
        const auto run = tova_test::CompileContent(args);
        EXPECT_EQ(run.code, 0) << run.err;
        MakeTextures(content / "Textures", data + "Textures");
        MakeTextures(content / "GameData/Roofs", data + "GameData/Roofs");  // the roofs' own folder
        tova_test::CopyPeopleTextures(data);
        return data;
    }();
    return root;
}

// Reads the root's character and animation folders into the library.
inline void LoadStarter(tova::CharacterLibrary& library, const std::string& root = StarterRoot()) {
    library.LoadDataRoot(root);
}

// The starter root's standard light set.
inline std::vector<LightRecord> StandardLights() {
    const std::string old = GetLightSearchPath();
    SetLightSearchPath(StarterRoot() + "Lights");
    std::vector<LightRecord> lights;
    EXPECT_EQ(LoadLightSet("stdlight", lights), 0u);
    SetLightSearchPath(old);
    return lights;
}

}  // namespace chartest
