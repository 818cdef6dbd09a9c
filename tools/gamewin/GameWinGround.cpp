/*
 * Paints a flat grey area behind the page's window and turns incoming commands into lines of text.
 */
#include "GameWinGround.h"

#include "GameWinPage.h"
#include "ui/graphics/cGZBuffer.h"

GameWinGround::GameWinGround(GameWinPage& page, std::function<void(const std::string&)> say)
    : mPage(page), mSay(std::move(say)) {
    SetAlwaysRedraw(true);
}

bool GameWinGround::Draw(bool) {
    // Placed before the buffer check, so the page advances even without a draw buffer.
    mPage.Step();
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return false;
    buffer->FillRect(buffer->MakeColor(128, 128, 128), mBufferArea, &mBufferArea);
    return true;
}

bool GameWinGround::OnCommand(intptr_t code, intptr_t source) {
    mSay("command " + std::to_string(code) + " " + std::to_string(mPage.CommandValue(code, source)));
    return true;
}
