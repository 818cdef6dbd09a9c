// The base of tests that play the game program headless on a script. The game
// keeps its registry under XDG_CONFIG_HOME and saves lots, options and the
// neighbourhood into the data root it runs in, so each test gets a folder of
// its own there and a data root of its own (MakeOwnDataRoot: milliseconds).
// Under the sanitizers the game's leak check at exit is left to the fixtures
// that play the broadest journeys (LeakCheckedPlays): it costs an eighth of a
// short play, and a thousand short plays walk paths those journeys walk.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/FixtureLots.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace tova_test {

class TovaScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldXdg = old;
        ::setenv("XDG_CONFIG_HOME", mConfig.Path().c_str(), 1);
        if (const char* old = std::getenv("ASAN_OPTIONS")) mOldAsan = old;
        if (!LeakCheckedPlays()) {
            // The last of repeated options counts.
            const std::string options = mOldAsan ? *mOldAsan + ":detect_leaks=0" : "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        const std::error_code made = MakeOwnDataRoot(StarterDataRoot(), mScratch / "root");
        ASSERT_FALSE(made) << made.message();
    }
    void TearDown() override {
        if (mOldXdg) ::setenv("XDG_CONFIG_HOME", mOldXdg->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        if (mOldAsan) ::setenv("ASAN_OPTIONS", mOldAsan->c_str(), 1);
        else ::unsetenv("ASAN_OPTIONS");
    }

    // Whether the games this fixture plays check for leaks at exit under the
    // sanitizers: true for the fixtures whose plays cover the most ground.
    virtual bool LeakCheckedPlays() const { return false; }

    // Later plays run on a new root of the test's own, as the starter data
    // root is: for the cases of a table that each need one untouched.
    void UseOwnDataRoot() {
        const std::filesystem::path fresh = mScratch / ("root" + std::to_string(++mFreshRoots));
        const std::error_code made = MakeOwnDataRoot(StarterDataRoot(), fresh);
        ASSERT_FALSE(made) << made.message();
        mRoot = fresh;
        if (!mFixtureLots.empty()) ASSERT_NO_FATAL_FAILURE(UseFixtureLots(mFixtureLots));
    }

    // Lots `lots` of this root and of every later one are the tests' own
    // (support/FixtureLots.h), not the starter neighbourhood's houses.
    void UseFixtureLots(const std::vector<int>& lots = {2, 4}) {
        mFixtureLots = lots;
        const ProgramRun built = tova_test::UseFixtureLots(mRoot, lots);
        ASSERT_EQ(built.code, 0) << built.err;
    }

    // Runs `tova <switches> --headless --script <script>` in the data root.
    ProgramRun PlayScript(const std::string& script, std::vector<std::string> switches = {}) const {
        const std::filesystem::path path = mScratch / "script.txt";
        WriteBytes(path, script);
        switches.insert(switches.end(), {"--headless", "--script", path.string()});
        return RunProgram("tova", switches, mRoot.string());
    }

    // Plays `script` headless with `switches` and sends the signal (TERM,
    // INT) once standard output holds `shown` (waited for, not timed; the
    // guard only keeps a broken game from hanging the test). The exit
    // code's text and standard error.
    std::pair<std::string, std::string> SignalOnceShown(const std::string& script,
                                                        const std::vector<std::string>& switches,
                                                        const std::string& shown, const std::string& signal = "TERM") {
        WriteBytes(mScratch / "long.txt", script);
        const std::string tova = std::string(TOVA_BIN_DIR) + "/tova";
        const std::filesystem::path out = mScratch / "out.txt", err = mScratch / "err.txt", code = mScratch / "code.txt";
        // The last round's output must not answer this round's wait: the game
        // may not yet have opened (and emptied) it when the wait first looks.
        for (const std::filesystem::path& file : {out, err, code}) std::filesystem::remove(file);
        std::string words;
        for (const std::string& s : switches) words += " " + ShellQuote(s);
        const std::string command = "cd " + ShellQuote(mRoot.string()) + " && { " + ShellQuote(tova) + words +
                                    " --headless --script " + ShellQuote((mScratch / "long.txt").string()) + " > " +
                                    ShellQuote(out.string()) + " 2> " + ShellQuote(err.string()) +
                                    " & p=$!; n=0; until grep -q " + ShellQuote(shown) + " " +
                                    ShellQuote(out.string()) + " || [ $n -ge 6000 ]; do sleep 0.1; n=$((n+1)); done; kill -" +
                                    signal + " $p; wait $p; echo $? > " + ShellQuote(code.string()) + "; }";
        std::system(command.c_str());
        return {ReadBytes(code), ReadBytes(err)};
    }

    // The printed lines without the start-up steps' lines.
    static std::string WithoutStartupSteps(const std::string& out) {
        std::string kept;
        for (size_t at = 0; at < out.size();) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            const std::string line = out.substr(at, end - at);
            if (line.rfind("step ", 0) != 0) kept += line + "\n";
            at = end + 1;
        }
        return kept;
    }

    // The printed lines that start with the prefix, in order.
    static std::vector<std::string> LinesStartingWith(const std::string& out, const std::string& prefix) {
        std::vector<std::string> lines;
        for (size_t at = 0; at < out.size();) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            if (out.compare(at, prefix.size(), prefix) == 0) lines.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }

    const std::filesystem::path& DataRootInUse() const { return mRoot; }

    ScratchDir mConfig, mScratch;

private:
    std::filesystem::path mRoot = mScratch / "root";
    std::optional<std::string> mOldXdg, mOldAsan;
    int mFreshRoots = 0;
    std::vector<int> mFixtureLots;
};

}  // namespace tova_test
