// A copy of the starter data root loaded as the game loads it, with the
// game's start-up services: the neighbourhood, the catalogue, the loaded
// lot and the person table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "simulation/GameServices.h"
#include "support/CopyDataRoot.h"
#include "support/ScratchDir.h"

namespace family_test {

class StarterData : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(TOVA_BIN_DIR) / ".." / "data";
        ASSERT_TRUE(fs::exists(data / "UserData" / "Neighborhood.iff"));
        root = (scratch.Path() / "root").string() + "/";
        const std::error_code copied = tova_test::CopyDataRoot(data, root);
        ASSERT_FALSE(copied) << copied.message();
        context.dataRoot = root;
        context.startup = &startup;
        tova::gGlobalContext = &context;
        ASSERT_TRUE(context.LoadGameData(0, 0, 0, "", "", ""));
        ASSERT_EQ(context.neighborhood->Init(), 0);
    }
    void TearDown() override {
        tova::gGlobalContext = nullptr;
        SetFamilyContext(nullptr);
        tova::GameServices::Get().neighbourhood = nullptr;
    }

    tova_test::ScratchDir scratch;
    std::string root;
    cNeighborhoodStartupServices startup;
    tova::GlobalContext context;
};

}  // namespace family_test
