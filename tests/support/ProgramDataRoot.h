// The base of tests that run a data-root program (ngh, famtool, webexport) on
// a copy of the built data root of their own: the programs save into the
// root they are given, as the game does into its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace tova_test {

class ProgramDataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(StarterDataRoot() / "UserData" / "Neighborhood.iff"));
        root = (scratch / "root").string();
        const std::error_code copied = CopyDataRoot(StarterDataRoot(), root);
        ASSERT_FALSE(copied) << copied.message();
    }
    // `program --data ROOT args...`.
    ProgramRun RunOnRoot(const std::string& program, std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data", root});
        return RunProgram(program, args);
    }
    ScratchDir scratch;
    std::string root;
};

}  // namespace tova_test
