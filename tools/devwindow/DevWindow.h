// The window framework as the developer programs (gamewin, uidemo) run it on
// their host window: the window manager, the framework and its graphic
// system, started in that order and stopped in reverse. Each failure prints
// "PROGRAM: ..." on standard error.
#pragma once

#include <string>

#include "framework/cGZFrameWorkW95.h"
#include "platform/HostWindow.h"
#include "ui/cGZWinMgrW95.h"

class cGZGraphicSystemW95;
class InputScriptPlayer;

namespace devwindow {

class WindowStage {
public:
    WindowStage(platform::HostWindow& host, const char* program);
    ~WindowStage();
    WindowStage(const WindowStage&) = delete;
    WindowStage& operator=(const WindowStage&) = delete;

    // Starts the graphic system; false when it does not start.
    bool Start();
    cGZWinMgrW95& Manager() { return mManager; }
    cGZFrameWorkW95& Framework() { return mFramework; }
    cGZGraphicSystemW95& Graphics() { return *mpGraphics; }
    // Runs the frames, the player stepping on each, until the script ends.
    void Run(InputScriptPlayer& player);
    // Writes the last frame shown as a PNG file; false when it cannot.
    bool Dump(const std::string& path);
    // Stops the graphic system and takes the providers back (once; the
    // destructor stops a stage not stopped yet).
    void Stop();

private:
    // The framework makes its graphic system through the providers, so they
    // are installed between the manager and the framework.
    static bool InstallProviders(cGZWinMgrW95& manager);

    const char* mProgram;
    cGZWinMgrW95 mManager;
    bool mbProviders;
    cGZFrameWorkW95 mFramework;
    cGZGraphicSystemW95* mpGraphics = nullptr;
    bool mbStarted = false, mbStopped = false;
};

}  // namespace devwindow
