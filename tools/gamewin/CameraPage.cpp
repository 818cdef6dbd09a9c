/*
 * Holds two pages that show the camera panel and the options panel over states which store
 * settings and record commands instead of carrying them out. Each page owns its state and builds
 * its panel on a reference to it, and keeps the panel pointer only once Init has succeeded. Their
 * steps differ: the camera page refreshes its panel every time, while the options page only
 * rebuilds its names, because the slots in use can change with the page shown. Queries read stored
 * values from the state and what is displayed from the panel.
 */
#include "CameraPage.h"

#include <iostream>
#include <map>

#include "ui/controls/cGZWinBtn.h"
#include "windows/QuickTipButtons.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinOptions.h"
#include "windows/iCameraState.h"
#include "windows/iOptionsState.h"

namespace {
// Where the control panel puts its sub-panels in the demonstration.
constexpr int32_t kCameraPageLeft = 220, kOptionsPageLeft = 120, kPanelPageHeight = 110;
}  // namespace

// The setters raise no change flag; the new values reach the panel because the page refreshes it
// on every step. Values are stored as given, without a range check.
class GameWinCameraState final : public windows::iCameraState {
public:
    int32_t GetSnapshotSize() const override { return size; }
    void SetSnapshotSize(int32_t setting) override { size = setting; }
    int32_t GetSnapshotWidth() const override { return 600; }
    int32_t GetSnapshotHeight() const override { return 400; }
    int32_t GetImageQuality() const override { return quality; }
    void SetImageQuality(int32_t setting) override { quality = setting; }
    bool GetQuickTips() const override { return false; }
    // Opens nothing: it counts the request for the "viewer" query and reports success.
    bool RunScrapbookViewer(cGZWin&) override {
        ++viewers;
        return true;
    }
    int32_t size = 3, quality = 1, viewers = 0;
};

CameraPage::CameraPage() : mState(std::make_unique<GameWinCameraState>()) {}
CameraPage::~CameraPage() = default;
cGZWin* CameraPage::Focus() const { return mpPanel; }

bool CameraPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    auto* panel = new windows::cWinCamPanel(*mState, nullptr);
    panel->SetFont(context.font);
    // A strip 110 pixels high that reaches the right and bottom edges; on a screen 600 high it
    // starts at 490.
    panel->SetArea(kCameraPageLeft, context.height - kPanelPageHeight, context.width, context.height);
    ground.AddChild(panel);
    if (!panel->Init()) {
        error = "the camera panel did not start";
        return false;
    }
    panel->Show();
    mpPanel = panel;
    mNamed = {{"camera", panel}};
    // Named once here, unlike the options page, whose names are rebuilt on each step.
    for (int32_t i = 0; i < windows::cWinCamPanel::kButtons; ++i) mNamed["cam" + std::to_string(i)] = panel->GetButton(i);
    return true;
}

void CameraPage::Step() {
    // The control panel's refresh after the state changed.
    if (mpPanel != nullptr) mpPanel->Refresh(windows::cWinCamPanel::kRefreshFlags);
}

std::string CameraPage::State(const std::string& name) const {
    if (name == "size") return std::to_string(mState->size);
    if (name == "quality") return std::to_string(mState->quality);
    if (name == "caption") {
        const std::string caption = mpPanel->GetButton(windows::cWinCamPanel::kCustom)->GetText();
        // An empty caption is reported as "none", so it can be told from the empty text an unknown
        // name gives.
        return caption.empty() ? "none" : caption;
    }
    if (name == "described") return std::to_string(mpPanel->GetDescribed());
    if (name == "viewer") return std::to_string(mState->viewers);
    return "";
}

namespace {
using windows::OptionSetting;
// Maps the script's words to settings. State looks up here any name it does not handle itself, so
// a word added to this table can be queried without further code.
const std::map<std::string, OptionSetting> kGameWinOptionWords = {
    {"blended", OptionSetting::kBlended},          {"shadows", OptionSetting::kShadows},
    {"lighting", OptionSetting::kLighting},        {"clearpanels", OptionSetting::kTransparentUI},
    {"terrain", OptionSetting::kTerrainDetail},    {"people", OptionSetting::kCharacterDetail},
    {"effects", OptionSetting::kEffectsVolume},    {"music", OptionSetting::kMusicVolume},
    {"voices", OptionSetting::kVoiceVolume},       {"follow", OptionSetting::kAutoCentre},
    {"freewill", OptionSetting::kFreeWill},        {"edgescroll", OptionSetting::kEdgeScroll},
    {"keepplaying", OptionSetting::kSimulateInBackground}, {"quicktips", OptionSetting::kQuickTips},
    {"autosnap", OptionSetting::kAutoSnapshots},   {"liveinset", OptionSetting::kLivePip},
    {"webpages", OptionSetting::kExportHtml},
};
}  // namespace

class GameWinOptionsState final : public windows::iOptionsState {
public:
    GameWinOptionsState() {
        // Settings left out of this list, such as the lighting, read as 0 through GetSetting, the
        // same as the music volume that is listed with 0.
        values = {{OptionSetting::kBlended, 1}, {OptionSetting::kShadows, 1}, {OptionSetting::kTerrainDetail, 2},
                  {OptionSetting::kCharacterDetail, 1}, {OptionSetting::kEffectsVolume, 7},
                  {OptionSetting::kMusicVolume, 0}, {OptionSetting::kVoiceVolume, 10},
                  {OptionSetting::kFreeWill, 1}, {OptionSetting::kEdgeScroll, 1}, {OptionSetting::kLivePip, 1}};
    }
    int32_t GetSetting(OptionSetting setting) const override {
        auto it = values.find(setting);
        return it != values.end() ? it->second : 0;
    }
    void SetSetting(OptionSetting setting, int32_t value) override { values[setting] = value; }
    bool QuickTipsForbidden() const override { return false; }
    // The commands only print a line. std::endl flushes it, so a reader of the output sees it at
    // once and not when the program ends.
    void GoToNeighborhood() override { std::cout << "command neighborhood" << std::endl; }
    void SaveLot() override { std::cout << "command save" << std::endl; }
    void Quit() override { std::cout << "command quit" << std::endl; }
    void RestoreTutorial() override { std::cout << "command tutorial" << std::endl; }
    std::map<OptionSetting, int32_t> values;
};

OptionsPage::OptionsPage() : mState(std::make_unique<GameWinOptionsState>()) {}
OptionsPage::~OptionsPage() = default;
cGZWin* OptionsPage::Focus() const { return mpPanel; }

bool OptionsPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    auto* panel = new windows::cWinOptions(*mState, nullptr);
    panel->SetFont(context.font);
    panel->SetArea(kOptionsPageLeft, context.height - kPanelPageHeight, context.width, context.height);
    ground.AddChild(panel);
    if (!panel->Init()) {
        error = "the options panel did not start";
        return false;
    }
    panel->Show();
    // The page number given is counted from 0 and the panel's from 1, so page 0 calls ShowPage(1).
    // A negative number means none was given and leaves the panel on the page it opened with.
    if (context.page >= 0) panel->ShowPage(context.page + 1);
    mpPanel = panel;
    // Run once here so that the names exist before the first frame.
    Step();
    return true;
}

void OptionsPage::Step() {
    if (mpPanel == nullptr) return;
    // The assignment throws away the old table, so slots of a page left behind lose their names.
    // Slots that are empty on the present page get none.
    mNamed = {{"options", mpPanel}};
    for (int32_t i = 0; i < windows::cWinOptions::kSlots; ++i)
        if (mpPanel->GetSlot(i) != nullptr) mNamed["opt" + std::to_string(i)] = mpPanel->GetSlot(i);
    // The tabs are slots 3 to 5 under a second name: tab0 and opt3 are the same window.
    for (int32_t i = 0; i < 3; ++i) mNamed["tab" + std::to_string(i)] = mpPanel->GetSlot(3 + i);
}

std::string OptionsPage::State(const std::string& name) const {
    if (name == "page") return std::to_string(mpPanel->GetPage());
    if (name == "described") return std::to_string(mpPanel->GetDescribed());
    // Reports the quick tip mode registered for the button in slot 6, not a setting.
    if (name == "hint") return std::to_string(windows::QuickTipButtons::Get(mpPanel->GetSlot(6)).mode);
    auto it = kGameWinOptionWords.find(name);
    // A known option that was never set answers "0", while an unknown word answers with an empty
    // text.
    return it != kGameWinOptionWords.end() ? std::to_string(mState->GetSetting(it->second)) : "";
}
