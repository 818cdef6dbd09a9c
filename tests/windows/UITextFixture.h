// A tiny interface text file for window tests: the string sets given as
// content source lines, compiled into a scratch data root whose GameData
// becomes the interface folder while the fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gamedata/UIStrings.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"

namespace tova_test {

class UITextFixture {
public:
    // `sets` holds "strings ID ..." blocks.
    explicit UITextFixture(const std::string& sets) : mPrevious(tova::GetUIDirectory()) {
        const std::string source = (mDir / "ui.res").string();
        std::ofstream(source) << "file GameData/UIText.iff\n" << sets;
        const ProgramRun built = CompileContent({"--out", mDir.Path().string(), source});
        EXPECT_EQ(built.code, 0) << built.err;
        tova::SetUIDirectory((mDir / "GameData").string());
    }
    ~UITextFixture() { tova::SetUIDirectory(mPrevious); }
    UITextFixture(const UITextFixture&) = delete;
    UITextFixture& operator=(const UITextFixture&) = delete;

private:
    ScratchDir mDir;
    std::string mPrevious;
};

}  // namespace tova_test
