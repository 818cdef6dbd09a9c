// SDL's quit (the program's end signal under SDL's own handler) reaches a
// window's reader as the quit message, once; a window's close stays a close.
#include "platform/MessageQueue.h"
#include "platform/SdlInput.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SdlQuitEvent, TheEndSignalsQuitIsTheQuitMessageAndACloseStaysAClose) {
    InputTranslator t;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<QueuedMessage> quitting = t.Translate(quit);
    ASSERT_EQ(quitting.size(), 1u);
    EXPECT_EQ(quitting[0].message, kMsgQuit);
    EXPECT_EQ(quitting[0].wParam, 0) << "an orderly end: exit code 0";

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const std::vector<QueuedMessage> closing = t.Translate(close);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].message, kMsgClose);
}

}  // namespace
}  // namespace platform
