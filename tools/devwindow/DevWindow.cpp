/*
 * Ties a window manager, a framework and a graphic system to one host window and drives them
 * through a scripted run. The constructor connects the parts, Start initialises the graphic
 * system, and Stop undoes only what was reached.
 */
#include "tools/devwindow/DevWindow.h"

#include <iostream>
#include <utility>

#include "framework/cGZFrameWork.h"
#include "platform/PngFile.h"
#include "platform/Presenter.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/script/InputScriptPlayer.h"

namespace devwindow {

// The result is always true: it gives mbProviders a value, so that this call runs while the
// members are being initialised.
bool WindowStage::InstallProviders(cGZWinMgrW95& manager) {
    cGZFrameWorkProviders providers;
    providers.createGraphicSystem = GZCreateGraphicSystem;
    RZSetFrameWorkProviders(providers);
    manager.RegisterAsProvider();
    return true;
}

WindowStage::WindowStage(platform::HostWindow& host, const char* program)
    : mProgram(program), mbProviders(InstallProviders(mManager)) {
    mpGraphics = dynamic_cast<cGZGraphicSystemW95*>(&mFramework.GetGraphicsObject());
    mpGraphics->SetFramework(&mFramework);
    mpGraphics->SetHostWindow(&host);
    mManager.Startup(&mFramework);
}

WindowStage::~WindowStage() { Stop(); }

void WindowStage::Stop() {
    if (std::exchange(mbStopped, true)) return;
    if (mbStarted) mpGraphics->Shutdown();
    RZSetFrameWorkProviders({});
}

bool WindowStage::Start() {
    mbStarted = mpGraphics->Init();
    if (!mbStarted) std::cerr << mProgram << ": the graphic system did not start\n";
    return mbStarted;
}

void WindowStage::Run(InputScriptPlayer& player) {
    GZSetFrameClockHook([&player] { player.OnFrame(); });
    mFramework.Run();
    // The hook holds a reference to the caller's player, so it is cleared before Run returns and
    // the player can go away.
    GZSetFrameClockHook(nullptr);
}

bool WindowStage::Dump(const std::string& path) {
    std::string error;
    std::unique_ptr<platform::Surface> shown = mpGraphics->GetPresenter()->Grab();
    if (shown && platform::WritePngFile(path, platform::ImageFromSurface(*shown), &error, platform::Whose::kUserNamed)) return true;
    std::cerr << mProgram << ": cannot write " << path << ": " << error << "\n";
    return false;
}

}  // namespace devwindow
