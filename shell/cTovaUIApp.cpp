/*
 * Passes the framework's close, media, console and movie hooks to the application and converts its
 * answers to the types the framework expects.
 */
#include "shell/cTovaUIApp.h"

#include "shell/cTovaApp.h"

void cTovaUIApp::OnCloseRequest() { mApp.OnQuitRequest(); }

bool cTovaUIApp::HandlePrivateMessage(uint32_t message, intptr_t wParam, intptr_t lParam) {
    return mApp.OnMediaEvent(static_cast<int32_t>(message), static_cast<int32_t>(wParam), lParam) != 0;
}

intptr_t cTovaUIApp::GetCheatManagerValue() { return mApp.RestrictsConsole() ? 1 : 0; }

void cTovaUIApp::OnMovieEnded(int32_t) { mApp.OnIntroEnded(); }
