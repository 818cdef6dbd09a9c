// The game's answers to the window framework's application hooks: the
// intro movie's end, the media events posted to the main window and the
// main window's close request go to the application; the other hooks do
// what the framework does without an application of its own.
#pragma once

#include "ui/cIGZUIApp.h"

class cTovaApp;

class cTovaUIApp : public cIGZUIApp {
public:
    explicit cTovaUIApp(cTovaApp& app) : mApp(app) {}

    void OnSplashImageEnded(int32_t) override {}
    void OnCloseRequest() override;
    void OnActivate(bool) override {}
    void OnDisplayDepthChanged() override {}
    bool HandlePrivateMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;
    // The console's restriction is the application's.
    intptr_t GetCheatManagerValue() override;
    void ShowTextWindow(const char*, const char*) override {}
    void OnMovieEnded(int32_t code) override;
    bool TranslucentMessageBoxes() override { return false; }

private:
    cTovaApp& mApp;
};
