/*
 * Implements the common framework object together with the process-wide state that stands beside
 * it, such as the exit code, the crash report and the button labels. Init fills the service list,
 * starts the language manager and then initialises the list. After that the main loop calls Tick,
 * which runs the application, the services and the graphic system in that order. Shutdown stops
 * the listed services, and the destructor drops what is still held.
 */
#include "framework/cGZFrameWork.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "framework/cGZApp.h"
#include "framework/TP.h"
#include "framework/cRZException.h"
#include "platform/FrameWatchdog.h"

namespace {

cGZFrameWork* gpFramework = nullptr;
cGZAppFactory gAppFactory;
cGZAppDestroyer gAppDestroyer;
std::atomic<int32_t> gExitCode{0};

// Every name reported is kept for the life of the program (there are a
// handful), so a name handed out stays valid whatever is reported later.
std::mutex gCrashMutex;
std::set<std::string> gCrashNames;
const char* gpCrashName = nullptr;

// Callers count labels from 1, so label 4, "Yes", sits in slot 3.
cRZString gButtonLabels[7] = {cRZString("Cancel"), cRZString("No"), cRZString("OK"), cRZString("Yes"),
                              cRZString(),         cRZString(),     cRZString()};
char gHotkeyYes = 'y';
char gHotkeyNo = 'n';

std::atomic<bool> gAppActive{true};
std::atomic<bool> gDiscardDdeAck{true};
std::atomic<bool> gShuttingDown{false};
std::function<void()> gFrameClockHook;

}  // namespace

cGZFrameWork::cGZFrameWork() : mpMainQueue(platform::MessageQueue::Current()) {
    const cGZFrameWorkProviders& providers = RZGetFrameWorkProviders();
    // The sound system object exists even under "nosound"; it is then just
    // never registered as a service.
    if (providers.createSoundSystem) mpSoundSystem = providers.createSoundSystem();
}

cGZFrameWork::~cGZFrameWork() {
    mServiceList.Clear();
    if (mpApp) {
        cGZApp* app = mpApp;
        // The pointer is cleared before the release, so GetApp answers null to code that runs
        // while the application is being destroyed.
        mpApp = nullptr;
        app->Release();
    }
    // Null after a completed Shutdown, which makes this a no-op; otherwise the object is still
    // owned here.
    delete mpSoundSystem;
}

cIGZApp* cGZFrameWork::GetApp() { return mpApp; }

void cGZFrameWork::SetApp(cGZApp* app) {
    if (app) app->AddRef();
    mpApp = app;
}

void cGZFrameWork::DetachApp() { mpApp = nullptr; }

void cGZFrameWork::Quit(int exitCode) { mpMainQueue->PostQuit(exitCode); }

bool cGZFrameWork::Init() { return InitCommon(nullptr); }

bool cGZFrameWork::InitCommon(cIGZSystemService* graphicSystem) {
    mServiceList.Add(&mQueueManager);
    if (mpApp) {
        mServiceList.Add(mpApp);
        mServiceList.AddAll(mpApp->GetAppServiceList());
    }
    // A batch-mode application gets neither sound nor graphics in the list. With no application at
    // all, both may still be added.
    if (!mpApp || !mpApp->IsBatchMode()) {
        if (mbSoundEnabled && mpSoundSystem) mServiceList.Add(mpSoundSystem);
        if (graphicSystem) mServiceList.Add(graphicSystem);
    }
    mLanguageManager.Init();
    return mServiceList.InitAll();
}

void cGZFrameWork::Shutdown() {
    // The throw comes before the delete, so after a failure the sound system stays owned and the
    // destructor deletes it.
    if (!mServiceList.ShutdownAll()) throw cRZException("Error shutting down available services");
    delete mpSoundSystem;
    mpSoundSystem = nullptr;
}

void cGZFrameWork::Tick() {
    platform::NoteFrame();
    if (gFrameClockHook) gFrameClockHook();
    // In the background, give the machine back: wait for input or a posted
    // message, at most 100 ms.
    if (!GZIsAppActive()) mpMainQueue->Wait(100);
    if (mpApp) mpApp->Tick();
    uint32_t step = mnIdleStep++;
    // Services tick on every fourth step: steps 0, 4 and 8 pass service ticks 0, 1 and 2.
    if (step % 4 == 0) mServiceList.TickAll(mnServiceTick++);
    // The base class answers null here; a derived class supplies the graphic system by overriding
    // the getter.
    if (cIGZGraphicSystem* graphics = GetGraphicSystem()) graphics->Update();
    TP::Get().PerTickProcessing();
}

cGZFrameWork* RZGetFramework() { return gpFramework; }
void RZSetFramework(cGZFrameWork* framework) { gpFramework = framework; }

void RZSetAppFactory(cGZAppFactory factory) { gAppFactory = std::move(factory); }
void RZSetAppDestroyer(cGZAppDestroyer destroyer) { gAppDestroyer = std::move(destroyer); }
const cGZAppFactory& RZGetAppFactory() { return gAppFactory; }
const cGZAppDestroyer& RZGetAppDestroyer() { return gAppDestroyer; }

int32_t RZGetExitCode() { return gExitCode.load(); }
void RZSetExitCode(int32_t code) { gExitCode.store(code); }

void ReportCallbackCrash(const char* name) {
    {
        std::lock_guard<std::mutex> lock(gCrashMutex);
        // A std::set never moves its elements, so the c_str pointer survives later inserts, and a
        // repeated name yields the stored copy. Null is replaced first because std::string cannot
        // be built from it.
        gpCrashName = gCrashNames.insert(name ? name : "").first->c_str();
    }
    // The lock is already released, so OnCallbackCrash may call GetCallbackCrash or
    // ClearCallbackCrash without deadlocking.
    if (gpFramework)
        if (cIGZApp* app = gpFramework->GetApp()) app->OnCallbackCrash();
}

const char* GetCallbackCrash() {
    std::lock_guard<std::mutex> lock(gCrashMutex);
    return gpCrashName;
}

void ClearCallbackCrash() {
    std::lock_guard<std::mutex> lock(gCrashMutex);
    gpCrashName = nullptr;
}

void SetButtonLabel(int index, const cRZString& label) {
    // An index outside 1 to 7 is ignored.
    if (index >= 1 && index <= 7) gButtonLabels[index - 1] = label;
}

const cRZString& GetButtonLabel(int index) {
    // An index out of range reads label 1, so the returned reference always names a real slot.
    if (index < 1 || index > 7) index = 1;
    return gButtonLabels[index - 1];
}

char GetButtonHotkey(int index) {
    if (index == 4) return gHotkeyYes;
    if (index == 2) return gHotkeyNo;
    return 'y';
}

void SetButtonHotkey(int index, char key) {
    // Labels other than 4 and 2 have no stored letter, so setting one changes nothing and reading
    // one gives 'y'.
    if (index == 4) gHotkeyYes = key;
    if (index == 2) gHotkeyNo = key;
}

void GZSetAppActive(bool active) { gAppActive = active; }
bool GZIsAppActive() { return gAppActive; }
void GZSetMessageDiscard(bool on) { gDiscardDdeAck = on; }
bool GZGetMessageDiscard() { return gDiscardDdeAck; }
bool GZIsShuttingDown() { return gShuttingDown; }
void GZSetShuttingDown(bool on) { gShuttingDown = on; }
void GZSetFrameClockHook(std::function<void()> hook) { gFrameClockHook = std::move(hook); }
