// The application object's construction, its boxes and dialogs, and the
// missing-assets report. Start-up and the loading thread, the commands and
// the tick, saving and quitting, and the sound and music hooks each have a
// file of their own (cTovaAppStartup.cpp, cTovaAppWindows.cpp,
// cTovaAppCommands.cpp, cTovaAppSaveQuit.cpp, cTovaAppSound.cpp).
#include "shell/cTovaApp.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "character/CharacterReport.h"
#include "framework/PrintableText.h"
#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewCheats.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/FamilyScreens.h"
#include "platform/FileDoor.h"
#include "platform/HostWindow.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/HouseViewerLotView.h"
#include "shell/MemoryReports.h"
#include "shell/PlayerShellSound.h"
#include "shell/SaveQuitFlow.h"
#include "shell/ShellMemViewSampler.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaAppShared.h"
#include "shell/cTovaBuyTools.h"
#include "shell/cTovaCPGame.h"
#include "shell/cTovaConsoleHost.h"
#include "shell/cTovaDialogShell.h"
#include "shell/cTovaGameInterface.h"
#include "shell/cTovaGameShell.h"
#include "shell/cTovaPeopleHost.h"
#include "shell/cTovaPipHost.h"
#include "shell/cTovaSaveQuitHost.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaUIApp.h"
#include "shell/cTovaViewGame.h"
#include "shell/GameFootstepWorld.h"
#include "shell/cTutorialObjectSource.h"
#include "simulation/NeighbourhoodLinks.h"
#include "simulation/ObjectErrorReport.h"
#include "gamedata/ObjectDefinition.h"
#include "simulation/people/AnimNameTables.h"
#include "simulation/people/cXPerson.h"
#include "sound/LotSoundGameState.h"
#include "sound/SoundStartup.h"
#include "sound/movie/MoviePlayer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinMsgBox.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "windows/cWinCredits.h"
#include "windows/cWinMemView.h"
#include "windows/cWinPictureDialog.h"

namespace {
cTovaApp* gTovaApp = nullptr;
std::function<void(cTovaApp&)> gTovaAfterRun;

// The animation tables' findings, in the words of the application's report.
class AppAnimationReports : public tova::AnimationReports {
public:
    explicit AppAnimationReports(cTovaApp& app) : mApp(app) {}
    void ReportBlankAnimation(const tova::cXPerson& person, const std::string& table, int32_t index) override {
        mApp.ReportBlankAnimation(person.GetName(), person.Word(tova::kPersonAge), table, index);
    }
    void ReportBlankObjectAnimation(const tova::cXObject& object, const tova::cXPerson& person,
                                    const std::string& table, int32_t index) override {
        // The object's four tables, in the order the report names them.
        static const char* const kTables[] = {"child to object (or child to child)",
                                              "adult to object (or adult to adult)", "child to adult",
                                              "adult to child"};
        // The position in kTables is what ReportBlankPairAnimation turns back into words, so the
        // order must match its kPairs: "child to adult" becomes 2 and comes out as the same text.
        // An unknown name stays -1.
        int32_t which = -1;
        for (int32_t i = 0; i < 4; ++i)
            if (table == kTables[i]) which = i;
        mApp.ReportBlankPairAnimation(ObjectName(object), person.GetName(), which, index);
    }
    void ReportMissingSkill(const tova::cXPerson& person, const std::string& name) override {
        mApp.ReportMissingSkill(person.GetName(), name);
    }

private:
    static std::string ObjectName(const tova::cXObject& object) {
        if (object.IsPerson()) return static_cast<const tova::cXPerson&>(object).GetName();
        tova::ObjectDefinition* definition = object.GetDefinition();
        return definition != nullptr ? definition->GetCatalogName() : std::string();
    }
    cTovaApp& mApp;
};

// The character files' findings, in the words of the application's report.
class AppCharacterAssetReports : public tova::iCharacterAssetReports {
public:
    explicit AppCharacterAssetReports(cTovaApp& app) : mApp(app) {}
    bool ReportUnreadCmx(const std::string& file) override { return mApp.ReportUnreadCmx(file); }
    bool ReportMissingCfp(const std::string& skill, const std::string& file) override {
        return mApp.ReportMissingCfp(skill, file);
    }

private:
    cTovaApp& mApp;
};
}  // namespace

namespace tova_app {
// These live at namespace scope, so they outlast the application object unless something resets
// them.
platform::HostWindow* gHost = nullptr;
cTovaApp::Display gDisplay;
std::unique_ptr<tova::NeighbourhoodLinks> gLinks;
std::unique_ptr<tova::GameFootstepWorld> gFootsteps;
FamilyScreenHost gFamilyHost;
std::unique_ptr<cFamilyScreenServices> gFamilyServices;
std::unique_ptr<tova::SoundStartup> gSoundStartup;
std::unique_ptr<LotSoundGameState> gSoundGameState;
std::unique_ptr<tova::PlayerShellSound> gShellSound;
std::function<void(int32_t, const std::string&)> gObjectErrorHook;
}  // namespace tova_app

// The game view while the window manager still holds it: the tools and the
// panel state it serves may outlive it at shutdown.
shell::cDDDTovaView* tova_app::LiveView(shell::cDDDTovaView* view) {
    // The manager is asked before anything is read through the pointer, so a view it no longer
    // holds comes back as null.
    cGZWinMgrW95* mgr = GZWinMgr();
    return view != nullptr && mgr != nullptr && mgr->IsWin(view) ? view : nullptr;
}

// The flow's initialiser dereferences the host, so the class must declare mpSaveQuitHost before
// mpSaveQuit: members are built in declaration order, whatever order is written here.
cTovaApp::cTovaApp(const char* moduleName)
    : cGZApp(moduleName),
      mpSaveQuitHost(std::make_unique<cTovaSaveQuitHost>(*this)),
      mpSaveQuit(std::make_unique<shell::SaveQuitFlow>(*mpSaveQuitHost, mCommandFlags)) {
    gTovaApp = this;
}

cTovaApp::~cTovaApp() {
    // Joined before anything is torn down, as destroying a std::thread that is still joinable ends
    // the program.
    if (mLoadingThread.joinable()) mLoadingThread.join();
    shell::EndMemoryReports();
    mbIntroPlaying = false;
    // The movie is stopped and the graphics system forgets the player before mpMoviePlayer is
    // reset further down; the other order would leave it with a dangling pointer.
    if (mpGraphics) {
        if (mpGraphics->IsMoviePlaying()) mpGraphics->StopMovie(1);
        mpGraphics->SetMoviePlayer(nullptr);
    }
    // The global is cleared only while it still points at this object's part, so a registration
    // made later by another owner stays. The people host and gTovaApp are handled the same way.
    if (mpUIApp && GZGetUIApp() == mpUIApp.get()) GZSetUIApp(nullptr);
    mpMoviePlayer.reset();
    if (mpPeopleHost && &tova::PeopleHost() == mpPeopleHost.get()) tova::SetPeopleHost(nullptr);
    if (mpAnimationReports) tova::AnimNameTables::Instance().SetReports(nullptr);
    if (mpCharacterAssetReports) tova::SetCharacterAssetReports(nullptr);
    // The options outlive the app and their hooks hold it: a later app's first
    // options load would call into this one.
    tova::GetOptions().SetHooks({});
    if (gTovaApp == this) gTovaApp = nullptr;
}

cTovaApp* cTovaApp::Get() { return gTovaApp; }

bool cTovaApp::RestrictsConsole() {
    // Exactly "1": a player never opens the developers' commands by a
    // variable left set to something else.
    const char* developer = std::getenv("TOVA_DEVELOPER");
    // An unset variable restricts as well, and so do "0", "true" and a "1" followed by a blank.
    return developer == nullptr || std::string(developer) != "1";
}

void cTovaApp::SetHostWindow(platform::HostWindow* host) { tova_app::gHost = host; }

void cTovaApp::SetDisplay(Display display) { tova_app::gDisplay = std::move(display); }

void cTovaApp::SetAfterRun(std::function<void(cTovaApp&)> hook) { gTovaAfterRun = std::move(hook); }

bool cTovaApp::PostRun() {
    if (gTovaAfterRun) gTovaAfterRun(*this);
    return true;
}

bool cTovaApp::Switch(const char* name, cRZString* value) const {
    cGZFrameWork* framework = RZGetFramework();
    return framework && framework->GetCommandLine().FindSwitch(name, value, true);
}

std::string cTovaApp::Text153(int entry) const {
    auto it = mTexts153.find(entry);
    return it == mTexts153.end() ? std::string() : it->second;
}

std::string cTovaApp::InterfaceText(int set, int entry) const {
    if (set == 153) return Text153(entry);
    // Sets other than 153 and 157 go straight to the end iterator and give an empty string, as an
    // unknown entry does.
    auto it = set == 157 ? mTexts157.find(entry) : mTexts157.end();
    return it == mTexts157.end() ? std::string() : it->second;
}

int cTovaApp::ShowMessageBox(const char* text, const char* caption, int buttonKind, int flag) {
    return DoMessageBox(text, caption, buttonKind, flag);
}

// The answer comes from the first source that applies: the default while ending on a request, a
// preset answer, the display's box hook, then a modal window. A preset answer of 0 or more goes
// ahead of the ending default as well. Without a window manager or root window the last source
// gives -1.
int cTovaApp::DoMessageBox(const char* text, const char* caption, int buttonKind, int flag) {
    const std::string t = text ? text : "", c = caption ? caption : "";
    // A file this box names is told: the box of files out of reach leaves it out.
    platform::MarkRefusalsTold(t);
    // Ending on a request from outside, nobody may be there to answer: the
    // boxes go to standard error and take their first button.
    if (mbEndingOnRequest && mnNextAnswer < 0) {
        std::cerr << "tova: " << c << ": " << t << "\n";
        return buttonKind == 2 || buttonKind == 3 ? shell::iSaveQuitHost::kAnswerYes : shell::iSaveQuitHost::kAnswerOk;
    }
    if (mnNextAnswer >= 0) {
        const int answer = mnNextAnswer;
        // A preset answer serves one box. It is cleared before the hook runs, so a box opened from
        // inside the hook does not take it too.
        mnNextAnswer = -1;
        if (tova_app::gDisplay.box) {
            // A negative kind tells the hook that the box is already answered: answer 0 is passed
            // as -1 and answer 2 as -3. The extra 1 keeps answer 0 apart from button kind 0.
            tova_app::gDisplay.box(t, c, -1 - answer);
            ShowAnsweredBox(t, c, buttonKind, flag);
        }
        return answer;
    }
    if (tova_app::gDisplay.box) {
        const int answer = tova_app::gDisplay.box(t, c, buttonKind);
        ShowAnsweredBox(t, c, buttonKind, flag);
        return answer;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpRoot) return -1;
    cGZWinMsgBox* box = MakeMessageBox(t, c, buttonKind, flag);
    box->SetAlwaysRedraw(true);
    const int32_t result = RunModal(mpRoot, box);
    // The box may have gone during the modal run, so the manager is asked before it is destroyed.
    if (mgr->IsWin(box)) mgr->DestroyWin(box);
    return result;
}

// Modal windows of the application run through here, so that the game view stops scrolling and
// counts as having a dialog active for the whole run. A null parent means the root window, and the
// result is -1 without a window manager.
int32_t cTovaApp::RunModal(cGZWin* parent, cGZWin* window) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) return -1;
    if (!parent) parent = mpRoot;
    shell::cDDDTovaView* view = mpGameView;
    if (view && view->GetScroller()) view->GetScroller()->Stop();
    // The earlier state is put back, not simply false, so nested dialogs work: the outer run sets
    // true, the inner one reads true and restores true, and the view stays held until the outer
    // one ends.
    const bool wasHeld = view && view->IsDialogActive();
    if (view) view->SetDialogActive(true);
    const int32_t result = mgr->DoModal(parent, window);
    // The view can be destroyed while the modal loop runs, so it is looked up again before it is
    // touched.
    if (view && mgr->IsWin(view)) view->SetDialogActive(wasHeld);
    return result;
}

// The caller has to dispose of the returned box: DoMessageBox destroys it after the modal run,
// while ShowAnsweredBox keeps it for DismissAnsweredBox.
cGZWinMsgBox* cTovaApp::MakeMessageBox(const std::string& text, const std::string& caption, int buttonKind, int flag) {
    auto* box = new cGZWinMsgBox(cRZString(text.c_str()), cRZString(caption.c_str()), static_cast<uint32_t>(buttonKind),
                                 flag != 0, 40000);
    const MessageBoxStyle style = GetMessageBoxStyle();
    box->SetColours(style.red, style.green, style.blue);
    return box;
}

// Puts a box that already has its answer on screen without waiting for it. At most one such box is
// tracked, as the former one is dismissed first.
void cTovaApp::ShowAnsweredBox(const std::string& text, const std::string& caption, int buttonKind, int flag) {
    DismissAnsweredBox();
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpRoot) return;
    cGZWinMsgBox* box = MakeMessageBox(text, caption, buttonKind, flag);
    if (!mpRoot->AddChild(box)) {
        // A box the root did not take has no parent to clean it up, so it is destroyed here, and
        // mpAnsweredBox stays null.
        mgr->DestroyWin(box);
        return;
    }
    box->CenterInRect(mpRoot->GetArea());
    box->Show();
    box->BringToFront();
    mpAnsweredBox = box;
}

void cTovaApp::DismissAnsweredBox() {
    // The member is emptied before the box is destroyed, so a call that comes back in during
    // DestroyWin finds nothing left to destroy. IsWin covers a box that has already gone.
    cGZWin* box = std::exchange(mpAnsweredBox, nullptr);
    if (cGZWinMgrW95* mgr = GZWinMgr(); box && mgr && mgr->IsWin(box)) mgr->DestroyWin(box);
}

// A waiting preset answer is used up and returned without the dialog being attached, shown or
// destroyed. A dialog that is not modal returns `flag` at once; a modal one returns its own
// result, or -1 when it has no manager or parent to run under.
int32_t cTovaApp::ShowDialog(cGZWin* dialog, bool modal, int32_t flag) {
    if (!dialog) return -1;
    if (mnNextAnswer >= 0) {
        const int32_t answer = mnNextAnswer;
        mnNextAnswer = -1;
        return answer;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    // The main view serves as parent only once it has a parent itself; until then the dialog goes
    // to the root window.
    cGZWin* parent = mpMainView && mpMainView->GetParent() ? mpMainView : mpRoot;
    if (!modal) {
        if (parent) parent->AddChild(dialog);
        dialog->Show();
        return flag;
    }
    return mgr && parent ? RunModal(parent, dialog) : -1;
}

// A person asks for the same missing animation again and again: each
// sentence is told once a run, or the box would come back every moment.
void cTovaApp::AddMissingAsset(const std::string& sentence) {
    // One lock covers both the set of told sentences and the text, so reports from several threads
    // neither mix their words nor pass the once-a-run test twice.
    std::lock_guard lock(mAssetsLock);
    if (!mToldAssets.insert(sentence).second) return;
    // Sentences that end without a break are kept apart.
    if (!mMissingAssets.empty() && mMissingAssets.back() != ' ' && mMissingAssets.back() != '\n')
        mMissingAssets += '\n';
    mMissingAssets += sentence;
}

bool cTovaApp::ReportUnreadCmx(const std::string& file) {
    if (mbReportAssets) AddMissingAsset("CMX file \"" + PrintableText(file) + "\" could not be read. ");
    // The result says whether reporting is on, not whether this sentence was new.
    return mbReportAssets;
}

void cTovaApp::ReportMissingSkill(const std::string& person, const std::string& skill) {
    if (mbReportAssets)
        AddMissingAsset("Person \"" + PrintableText(person) + "\" is attempting to run the animation named \"" +
                        PrintableText(skill) + "\", and the skill does not seem to be present in the cmx directories.");
}

bool cTovaApp::ReportMissingCfp(const std::string& skill, const std::string& file) {
    if (mbReportAssets && !skill.empty() && !file.empty())
        AddMissingAsset("The skill \"" + PrintableText(skill) + "\" could not be loaded because the CFP file \"" +
                        PrintableText(file) + ".cfp\" is not present.");
    // An empty skill or file name adds no sentence, yet the result is still true while reporting
    // is on.
    return mbReportAssets;
}

void cTovaApp::ReportBlankAnimation(const std::string& person, int32_t age, const std::string& table, int32_t index) {
    if (!mbReportAssets) return;
    std::string text = "Person \"" + PrintableText(person) + "\" is attempting to run the animation with index " +
                       std::to_string(index) + " from the ";
    // Ages 1 to 17 choose the child wording; 0 and everything from 18 up read as adult. A table
    // name other than these three adds no words.
    if (table == "misc") text += std::string("global miscellaneous ") + (age >= 1 && age <= 17 ? "child" : "adult");
    else if (table == "glob") text += "legacy global";
    else if (table == "pers") text += "legacy person stock";
    AddMissingAsset(text + " table, and the entry is blank.\n");
}

void cTovaApp::ReportBlankPairAnimation(const std::string& object, const std::string& person, int32_t table,
                                        int32_t index) {
    if (!mbReportAssets) return;
    static const char* const kPairs[] = {"child to object (or child to child)", "adult to object (or adult to adult)",
                                         "child to adult", "adult to child"};
    // A number outside 0 to 3, such as the -1 AppAnimationReports passes for an unknown table,
    // gives an empty pair name instead of an index past the array.
    const char* pair = table >= 0 && table < 4 ? kPairs[table] : "";
    AddMissingAsset("Person \"" + PrintableText(person) + "\" is attempting to run the animation with index " +
                    std::to_string(index) + " from the animations of " + PrintableText(object) + ". The entry for " + pair +
                    " is blank.\n");
}

std::string cTovaApp::MissingAssetsReport() const {
    std::lock_guard lock(mAssetsLock);
    // The caller gets a copy made under the lock, and the text stays pending; ShowMissingAssets is
    // what empties it.
    return mMissingAssets;
}

// Can be called repeatedly: each adapter is made once and registered again. The registries are
// given plain pointers to objects owned here, so the destructor has to withdraw them.
void cTovaApp::InstallAssetReports() {
    if (!mpAnimationReports) mpAnimationReports = std::make_unique<AppAnimationReports>(*this);
    tova::AnimNameTables::Instance().SetReports(mpAnimationReports.get());
    if (!mpCharacterAssetReports) mpCharacterAssetReports = std::make_unique<AppCharacterAssetReports>(*this);
    tova::SetCharacterAssetReports(mpCharacterAssetReports.get());
}

void cTovaApp::ShowMissingAssets() {
    std::string text;
    {
        // The text is moved out inside this scope so the lock is free before the box opens; held
        // through a modal run, it would stall any other thread that reports. Without a state the
        // text waits for a later call. mToldAssets is left alone, so sentences already shown do
        // not return.
        std::lock_guard lock(mAssetsLock);
        if (mMissingAssets.empty() || !mpState) return;
        text = std::exchange(mMissingAssets, std::string());
    }
    // The earlier pause state is restored afterwards, so a game that was paused before the box
    // stays paused.
    const bool paused = mpState->IsPaused();
    mpState->SetPaused(true);
    ShowMessageBox(text.c_str(), "Missing Assets", 0, 0);
    mpState->SetPaused(paused);
}

// Files of the game's own that stood there as no file (a pipe, a folder, a
// link that leads nowhere) and that no caller told in its own words: named
// once a run, as soon as the game can show a box.
void cTovaApp::ShowRefusedFiles() {
    std::string text;
    for (const std::string& sentence : platform::TakeRefusals()) text += "\n" + sentence + ".";
    if (text.empty()) return;
    // There may be no state yet when this runs; the box is shown all the same and only the pausing
    // is left out. By now the refusals have been taken from the platform layer.
    const bool paused = mpState && mpState->IsPaused();
    if (mpState) mpState->SetPaused(true);
    ShowMessageBox(("Some of the game's files could not be used, as they are not files:\n" + text).c_str(),
                   "Files out of reach", 0, 0);
    if (mpState) mpState->SetPaused(paused);
}

void cTovaApp::ReportCrashedCallback() {
    const char* name = GetCallbackCrash();
    if (!name || mbCrashReported) return;
    // Marked before the box opens, because its modal loop can bring control back here; marking it
    // afterwards would let a second box open over the first.
    mbCrashReported = true;
    ShowMessageBox(("Crash in " + std::string(name)).c_str(), "Sound System Error", 0, 0);
}

bool cTovaApp::OnCallbackCrash() {
    ReportCrashedCallback();
    // True is returned even when the crash had been reported before and no box was shown.
    return true;
}

void cTovaApp::ShowMemView() {
    if (mpMemView != nullptr) {
        mpMemView->Show();
        mpMemView->BringToFront();
        return;
    }
    if (!mpRoot) return;
    // Static storage keeps the sampler alive for as long as the window may use it, past the end of
    // this call.
    static shell::ShellMemViewSampler sampler;
    mpMemView = new windows::cWinMemView(sampler);
    mpMemView->SetArea(20, 20, 20, 20);
    mpRoot->AddChild(mpMemView);
    if (!mpMemView->Init()) return;
    // A first sample is taken before the window is shown, so that it has something to display from
    // the start.
    mpMemView->TakeSample();
    mpMemView->Show();
}

void cTovaApp::RunCredits() {
    cGZWinMgrW95* mgr = GZWinMgr();
    // A credits window that is already current makes a second call do nothing.
    if (!mgr || !mpRoot || windows::cWinCredits::Current()) return;
    auto* credits = new windows::cWinCredits(mpInterfaceFont);
    const int32_t w = 640, h = 480;
    // Centres a 640 by 480 window: in a display of 800 by 600 it spans 80, 60 to 720, 540.
    credits->SetArea((mWidth - w) / 2, (mHeight - h) / 2, (mWidth + w) / 2, (mHeight + h) / 2);
    // This reference keeps the object alive through the modal run and DestroyWin, so the pointer
    // stays valid for both. Release gives it back last and must stay after them.
    credits->AddRef();
    credits->SetFlag(kGZWinVisible, true);
    RunModal(mpRoot, credits);
    mgr->DestroyWin(credits);
    credits->Release();
}

// An open picture dialog gets the answer at once as a button press. When none is open, or
// PressButton returns false, the number is kept for the next message box or dialog. Those test for
// 0 or more, so storing a negative number withdraws an answer that is still waiting.
void cTovaApp::SetNextAnswer(int32_t answer) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (auto* open = mgr ? dynamic_cast<windows::cWinPictureDialog*>(mgr->GetModal()) : nullptr;
        open && open->PressButton(answer))
        return;
    mnNextAnswer = answer;
}
