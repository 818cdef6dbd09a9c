// The program runner the program tests share: one run, whose outcome (a leak
// found, or a leak check that could not run at exit, included) is the test's.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

struct RunnerCase {
    const char* name;
    // The fake program's body; $LOG counts its runs, $ASAN_OPTIONS is what
    // the runner gave it.
    const char* body;
    int code;
    const char* out;
    int runs;
};

// The tracer body exits 0 if it is given detect_leaks=0, so a runner that tried again without the
// leak check would show code 0 and two runs. The fixture hands it keep=1, which does not match the
// pattern, so the script falls through to exit 134 after one run.
const RunnerCase kRunnerCases[] = {
    {"clean", "echo fine; exit 0", 0, "fine\n", 1},
    {"failing", "echo bad >&2; exit 3", 3, "", 1},
    {"leaking", "echo 'ERROR: LeakSanitizer: detected memory leaks' >&2; exit 23", 23, "", 1},
    {"tracer",
     "case \"$ASAN_OPTIONS\" in *detect_leaks=0) echo \"$ASAN_OPTIONS\"; exit 0;; esac\n"
     "echo 'Tracer caught signal 11: addr=0x540 pc=0x1 sp=0x2' >&2\n"
     "echo '==1==LeakSanitizer has encountered a fatal error.' >&2; exit 134",
     134, "", 1},
};

class RunProgramCases : public ::testing::TestWithParam<RunnerCase> {
protected:
    void SetUp() override {
        // mOld stays empty when the variable was unset, so TearDown removes it rather than leaving
        // an empty one.
        if (const char* old = std::getenv("ASAN_OPTIONS")) mOld = old;
        ::setenv("ASAN_OPTIONS", "keep=1", 1);
    }
    void TearDown() override {
        if (mOld) ::setenv("ASAN_OPTIONS", mOld->c_str(), 1);
        else ::unsetenv("ASAN_OPTIONS");
    }
    std::optional<std::string> mOld;
};

TEST_P(RunProgramCases, RunsOnceAndKeepsTheRunsOwnOutcome) {
    const RunnerCase& c = GetParam();
    tova_test::ScratchDir dir;
    const std::filesystem::path program = dir / "fake";
    // The run is logged before the case's body, because each body ends in exit and nothing after
    // it would be reached.
    tova_test::WriteBytes(program, std::string("#!/bin/sh\necho run >> \"$LOG\"\n") + c.body + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    ::setenv("LOG", (dir / "log").c_str(), 1);
    // The script inherits LOG from this process, so the variable has to stay set until the run is
    // over.
    const tova_test::ProgramRun run = tova_test::RunExecutable(program.string(), {});
    ::unsetenv("LOG");
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out, c.out);
    std::string runs;
    for (int i = 0; i < c.runs; ++i) runs += "run\n";
    EXPECT_EQ(tova_test::ReadBytes(dir / "log"), runs);
}

INSTANTIATE_TEST_SUITE_P(RunProgram, RunProgramCases, ::testing::ValuesIn(kRunnerCases),
                         [](const ::testing::TestParamInfo<RunnerCase>& info) {
                             // Google Test allows only letters, digits and underscores in these
                             // names.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
