/*
 * Translates between the panel's single list of settings, all carried as int32_t, and the separate
 * getters and setters of the options record. No setting is stored here, so a value that was set is
 * read back from the record. The two switches must stay in step: a new setting needs a case in
 * both. The panel's commands run through optional callbacks, and one that was not given does
 * nothing.
 */
#include "shell/ShellOptionsState.h"

#include "shell/cOptionsMgr.h"

namespace shell {

using windows::OptionSetting;

ShellOptionsState::ShellOptionsState(tova::cOptionsMgr& options, Commands commands)
    : mOptions(options), mCommands(std::move(commands)) {}

int32_t ShellOptionsState::GetSetting(OptionSetting setting) const {
    switch (setting) {
        case OptionSetting::kBlended: return mOptions.GetBlended();
        case OptionSetting::kShadows: return mOptions.GetShadows();
        case OptionSetting::kLighting: return mOptions.GetLighting();
        case OptionSetting::kTransparentUI: return mOptions.GetTransparentUI();
        case OptionSetting::kTerrainDetail: return mOptions.GetTerrainDetail();
        case OptionSetting::kCharacterDetail: return mOptions.GetCharacterDetail();
        // Volume channels are 0 for effects, 1 for music and 2 for voice; SetSetting uses the same
        // numbers.
        case OptionSetting::kEffectsVolume: return mOptions.GetVolume(0);
        case OptionSetting::kMusicVolume: return mOptions.GetVolume(1);
        case OptionSetting::kVoiceVolume: return mOptions.GetVolume(2);
        case OptionSetting::kAutoCentre: return mOptions.GetAutoCenter();
        case OptionSetting::kFreeWill: return mOptions.GetFreeWill();
        case OptionSetting::kEdgeScroll: return mOptions.GetEdgeScroll();
        // The record holds the opposite, pausing, so the answer is turned round: a pause flag of
        // true reads as 0 here.
        case OptionSetting::kSimulateInBackground: return !mOptions.GetPauseInBackground();
        case OptionSetting::kQuickTips: return mOptions.GetQuickTips();
        case OptionSetting::kAutoSnapshots: return mOptions.GetSnapshots();
        case OptionSetting::kLivePip: return mOptions.GetLivePip();
        case OptionSetting::kExportHtml: return mOptions.GetExportHtml();
        case OptionSetting::kNone: break;
    }
    // Reached for kNone and for a value outside the enumeration.
    return 0;
}

void ShellOptionsState::SetSetting(OptionSetting setting, int32_t value) {
    // A value of 2 or -1 counts as on, like 1; the detail levels and volumes below pass the number
    // itself on, with no range check here.
    const bool on = value != 0;
    switch (setting) {
        case OptionSetting::kBlended: mOptions.SetBlended(on); break;
        case OptionSetting::kShadows: mOptions.SetShadows(on); break;
        case OptionSetting::kLighting: mOptions.SetLighting(on); break;
        case OptionSetting::kTransparentUI: mOptions.SetTransparentUI(on); break;
        case OptionSetting::kTerrainDetail: mOptions.SetTerrainDetail(value); break;
        case OptionSetting::kCharacterDetail: mOptions.SetCharacterDetail(value); break;
        case OptionSetting::kEffectsVolume: mOptions.SetVolume(0, value); break;
        case OptionSetting::kMusicVolume: mOptions.SetVolume(1, value); break;
        case OptionSetting::kVoiceVolume: mOptions.SetVolume(2, value); break;
        case OptionSetting::kAutoCentre: mOptions.SetAutoCenter(on); break;
        case OptionSetting::kFreeWill: mOptions.SetFreeWill(on); break;
        case OptionSetting::kEdgeScroll: mOptions.SetEdgeScroll(on); break;
        // Negated like the read: value 1 stores a pause flag of false, so GetSetting gives 1
        // again.
        case OptionSetting::kSimulateInBackground: mOptions.SetPauseInBackground(!on); break;
        case OptionSetting::kQuickTips: mOptions.SetQuickTips(on); break;
        case OptionSetting::kAutoSnapshots: mOptions.SetSnapshots(on); break;
        case OptionSetting::kLivePip: mOptions.SetLivePip(on); break;
        case OptionSetting::kExportHtml: mOptions.SetExportHtml(on); break;
        case OptionSetting::kNone: break;
    }
}

bool ShellOptionsState::QuickTipsForbidden() const {
    // Without a callback nothing forbids the tips; the test comes first because calling an empty
    // std::function throws.
    return mCommands.quickTipsForbidden && mCommands.quickTipsForbidden();
}

void ShellOptionsState::GoToNeighborhood() {
    if (mCommands.goToNeighborhood) mCommands.goToNeighborhood();
}

void ShellOptionsState::SaveLot() {
    if (mCommands.saveLot) mCommands.saveLot();
}

void ShellOptionsState::Quit() {
    if (mCommands.quit) mCommands.quit();
}

void ShellOptionsState::RestoreTutorial() {
    if (mCommands.restoreTutorial) mCommands.restoreTutorial();
}

}  // namespace shell
