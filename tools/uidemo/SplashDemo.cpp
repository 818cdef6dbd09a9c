/*
 * Runs a splash screen over a root window while a second thread posts status texts to it. Start
 * reads both pictures, installs the App as the application object, adds the splash to the root and
 * then starts the thread; Stop undoes this in reverse and is also what the destructor calls. Both
 * threads share the splash pointer and mbStop. Nothing sets mbStop back to false, so an object
 * serves for one start.
 */
#include "SplashDemo.h"

#include <chrono>
#include <utility>

#include "platform/Clock.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cIGZUIApp.h"
#include "ui/controls/cGZWinSplashScreen.h"
#include "ui/graphics/ResourceImages.h"

namespace {

constexpr int32_t kImageMs = 2000;
constexpr uint32_t kStatusEveryMs = 300;
constexpr int kStatusTexts = 5;

}  // namespace

// Hears which image ended; the rest of what the framework asks goes unheard.
class SplashDemo::App : public cIGZUIApp {
public:
    explicit App(Report report) : mReport(std::move(report)) {}
    void OnSplashImageEnded(int32_t index) override { mReport("splash ended " + std::to_string(index)); }
    void OnCloseRequest() override {}
    void OnActivate(bool) override {}
    void OnDisplayDepthChanged() override {}
    bool HandlePrivateMessage(uint32_t, intptr_t, intptr_t) override { return false; }
    intptr_t GetCheatManagerValue() override { return 0; }
    void ShowTextWindow(const char*, const char*) override {}
    void OnMovieEnded(int32_t) override {}
    bool TranslucentMessageBoxes() override { return false; }

private:
    Report mReport;
};

SplashDemo::SplashDemo(Report report, std::string dataRoot, cIGZFont* font)
    : mpApp(std::make_unique<App>(std::move(report))), mDataRoot(std::move(dataRoot)), mpFont(font) {}

SplashDemo::~SplashDemo() { Stop(); }

bool SplashDemo::Start(cGZWin& root, std::string& error) {
    const ResourceImageLoaders loaders = ResourceImageLoaders::Defaults();
    auto* splash = new cGZWinSplashScreen;
    // The game's two start-up pictures, as the content build leaves them.
    const std::pair<const char*, const char*> pictures[] = {{"9002.png", "The first picture"},
                                                            {"9003.jpg", "The second picture"}};
    for (int32_t i = 0; i < 2; ++i) {
        const std::string path = mDataRoot + "/UIGraphics/Generated/" + pictures[i].first;
        cGZBuffer* image = loaders.imageFile(path);
        if (!image) {
            error = "cannot read " + path;
            delete splash;
            return false;
        }
        const cRZString caption(pictures[i].second);
        splash->SetImage(i, image, kImageMs, &caption);
    }
    splash->SetFont(mpFont);
    splash->SetSkippable(true);
    splash->SetArea(0, 0, root.Width(), root.Height());
    // In place before the splash enters the window tree; a refused AddChild takes it out again.
    GZSetUIApp(mpApp.get());
    if (!root.AddChild(splash)) {
        GZSetUIApp(nullptr);
        error = "the splash screen did not start";
        delete splash;
        return false;
    }
    splash->SetOwnBuffer(true);
    mpSplash = splash;
    // The loading thread keeps to the program's clock, so a scripted run
    // sees the same texts at the same frames.
    const uint32_t start = platform::TimeMs();
    // Text n is due n * 300 ms after start: "Loading 1" at 300, "Loading 5" at 1500. When the
    // clock jumps 700 ms at once, the first two go out without a sleep between them. The unsigned
    // difference stays right when the clock's counter wraps.
    mLoader = std::thread([this, splash, start] {
        for (int n = 1; n <= kStatusTexts && !mbStop;) {
            if (platform::TimeMs() - start >= kStatusEveryMs * static_cast<uint32_t>(n)) {
                splash->SetStatusText(cRZString(("Loading " + std::to_string(n)).c_str()));
                ++n;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    return true;
}

void SplashDemo::Stop() {
    // The thread uses the raw splash pointer, so it must be joined before the window is destroyed.
    // A second call finds nothing to join and no splash.
    mbStop = true;
    if (mLoader.joinable()) mLoader.join();
    if (mpSplash) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpSplash);
        mpSplash = nullptr;
    }
    // The application object belongs to mpApp, so the framework's pointer is cleared before the
    // destructor frees it.
    GZSetUIApp(nullptr);
}
