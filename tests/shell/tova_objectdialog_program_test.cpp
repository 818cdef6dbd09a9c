// Objects' questions in the game: the greeter of the tests' lot 2 asks through
// picture dialogs; the game waits for each answer, and an answer given by
// the script reaches the object, which then goes on with its day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaObjectDialogProgram : public tova_test::TovaScriptTest {
protected:
    // Lot 2 with the greeter (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots());
    }
    // The lines after start-up.
    std::string Play(const std::string& script) {
        const tova_test::ProgramRun run = PlayScript(script, {"-house:2"});
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }
};

TEST_F(TovaObjectDialogProgram, TheGreetersQuestionsWaitForTheirAnswers) {
    const std::string out = Play("ticks 20\nprint clock\nticks 20\nprint clock\nanswer 3\nticks 50\nanswer 2\n"
                                 "ticks 300\nprint clock\n");
    // The music question (two answers) holds the game at nine; its answer
    // brings the name question (one button and a text field); after that
    // the day goes on.
    const std::string asked = "dialog \"The greeter\" buttons 2 3 message \"Shall we play some music?\"\n";
    ASSERT_EQ(out.rfind(asked + "state clock 0 09:00\nstate clock 0 09:00\ndialog \"The greeter\" buttons 2 message ", 0), 0u)
        << out;
    int hour = 0, minute = 0;
    const size_t last = out.rfind("state clock 0 ");
    ASSERT_NE(last, std::string::npos);
    ASSERT_EQ(std::sscanf(out.c_str() + last, "state clock 0 %d:%d", &hour, &minute), 2) << out;
    EXPECT_GT(hour * 60 + minute, 9 * 60 + 30) << out;
}

// A run that ends while a question waits asks it once: the quit ends the
// question's modal run and nothing shows it again on the way out.
TEST_F(TovaObjectDialogProgram, AQuestionOpenAtTheEndIsAskedOnce) {
    const std::string out = Play("ticks 20\nprint clock\n");
    EXPECT_EQ(out, "dialog \"The greeter\" buttons 2 3 message \"Shall we play some music?\"\nstate clock 0 09:00\n");
}

}  // namespace
