/*
 * Decides, from the unsaved-changes flag and the player's answers, whether to save and whether to
 * end the game. The questions and the quitting paths share one test for changes and one save
 * routine, and that routine clears the flag only once the lot is written. The flow holds
 * references to its host and flags, so both must outlive it.
 */
#include "shell/SaveQuitFlow.h"

#include "shell/cAppCommands.h"

namespace shell {

namespace {

constexpr int kSaveQuitAppTexts = 153;
constexpr int kSaveQuitMachineTexts = 157;

}  // namespace

// In the neighbourhood the flag alone raises no question.
bool SaveQuitFlow::HasLotChanges() const { return mFlags.unsavedChanges && mHost.OnLot(); }

bool SaveQuitFlow::SaveLot() {
    // Any result but 0 is a failure. The unsaved flag stays set, so a later quit asks again.
    if (mHost.SaveCurrentLot() != 0) {
        // The save put the tool down; the refresh gives it back.
        mHost.RefreshAll();
        mHost.Box(mHost.Text(kSaveQuitAppTexts, 13), mHost.Text(kSaveQuitAppTexts, 14), iSaveQuitHost::kOk);
        return false;
    }
    const int32_t family = mHost.LotFamily();
    if (family > 0) {
        // The lot is saved either way; a family file that did not follow is
        // only reported.
        if (mHost.ExportFamily(family) != 0)
            mHost.Box(mHost.Text(kSaveQuitAppTexts, 15), mHost.Text(kSaveQuitAppTexts, 16), iSaveQuitHost::kOk);
    }
    mFlags.unsavedChanges = false;
    mHost.RefreshAll();
    return true;
}

bool SaveQuitFlow::ConfirmSaveChanges() {
    if (!HasLotChanges()) return true;
    const int answer = mHost.Box(mHost.Text(kSaveQuitAppTexts, 5), mHost.Text(kSaveQuitAppTexts, 4),
                                 iSaveQuitHost::kYesNoCancel);
    if (answer == iSaveQuitHost::kAnswerCancel) return false;
    if (answer == iSaveQuitHost::kAnswerYes) return SaveLot();
    // The answer No lets the caller go on but leaves the flag set, as nothing was saved.
    return true;
}

bool SaveQuitFlow::OnQuitRequest() {
    // Boxes may let another quit request in while they wait; it is turned away here, so the
    // question is not stacked on itself.
    if (mbAsking || mHost.ViewRefusesQuit()) return false;
    // Set before the questions are asked, and taken back below if the player stays.
    mFlags.quitting = true;
    mbAsking = true;
    bool quit = false;
    if (HasLotChanges()) {
        const int answer = mHost.Box(mHost.Text(kSaveQuitAppTexts, 7), mHost.Text(kSaveQuitAppTexts, 6),
                                     iSaveQuitHost::kYesNoCancel);
        // A save that failed keeps the player in the game with the changes.
        if (answer == iSaveQuitHost::kAnswerNo) quit = true;
        else if (answer == iSaveQuitHost::kAnswerYes) quit = SaveLot();
    } else {
        quit = mHost.Box(mHost.Text(kSaveQuitAppTexts, 3), mHost.Text(kSaveQuitAppTexts, 2), iSaveQuitHost::kOkCancel) ==
               iSaveQuitHost::kAnswerOk;
    }
    mbAsking = false;
    if (mHost.ActivityLogRunning() &&
        mHost.Box("Do you want to save out the log file?", "Vux Log", iSaveQuitHost::kYesNo) == iSaveQuitHost::kAnswerYes)
        mHost.WriteActivityLog();
    if (!quit) {
        mFlags.quitting = false;
        return false;
    }
    mHost.Quit(0);
    return true;
}

// Offers no way to cancel: the save's result is ignored and the program ends even if saving
// failed.
void SaveQuitFlow::ForceQuit() {
    const std::string caption = mHost.Text(kSaveQuitMachineTexts, 14);
    if (HasLotChanges()) {
        if (mHost.Box(mHost.Text(kSaveQuitMachineTexts, 13), caption, iSaveQuitHost::kYesNo) ==
            iSaveQuitHost::kAnswerYes)
            SaveLot();
        mFlags.quitting = true;
        mHost.Quit(0);
        return;
    }
    mHost.Box(mHost.Text(kSaveQuitMachineTexts, 12), caption, iSaveQuitHost::kOk);
    mFlags.quitting = true;
    // Before loading has finished the process is ended directly with code 1; afterwards the main
    // loop is asked to end with code 0.
    if (!mHost.LoadingFinished()) mHost.ExitNow(1);
    else mHost.Quit(0);
}

}  // namespace shell
