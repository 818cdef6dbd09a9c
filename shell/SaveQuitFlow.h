// When the loaded lot is saved and how the game ends: saving writes the house
// and the neighbourhood, then the family's export file; quitting asks about unsaved changes and
// about the activity log. The boxes' texts are entries of the interface text
// sets 153 and 157. Everything the flow touches goes through its host, so the
// questions and their answers can be played without a game.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

struct AppCommandFlags;

class iSaveQuitHost {
public:
    // Button kinds and answers of the boxes.
    enum : int { kOk = 0, kOkCancel = 1, kYesNo = 2, kYesNoCancel = 3 };
    enum : int { kAnswerCancel = 1, kAnswerNo = 2, kAnswerOk = 3, kAnswerYes = 4 };

    // A box of the given kind; answers the button pressed.
    virtual int Box(const std::string& text, const std::string& caption, int kind) = 0;
    // Entry `entry` of interface text set `set` ("" when missing).
    virtual std::string Text(int set, int entry) = 0;
    // A lot is played (the tutorial's lot too), not the neighbourhood.
    virtual bool OnLot() = 0;
    // The house into its lot file, then the neighbourhood file: 0 or an error.
    virtual int SaveCurrentLot() = 0;
    // The family living on the loaded lot, -1 for none.
    virtual int32_t LotFamily() = 0;
    // The family's export file into the neighbourhood's "Export/": 0 or an error.
    virtual int ExportFamily(int32_t family) = 0;
    // Every panel redraws.
    virtual void RefreshAll() = 0;
    // The main view refuses to let the game end now.
    virtual bool ViewRefusesQuit() = 0;
    virtual bool ActivityLogRunning() = 0;
    virtual void WriteActivityLog() = 0;
    virtual bool LoadingFinished() = 0;
    // Ends the main loop with `code`.
    virtual void Quit(int code) = 0;
    // Ends the process at once, before the game was ever up.
    virtual void ExitNow(int code) = 0;

protected:
    virtual ~iSaveQuitHost() = default;
};

class SaveQuitFlow {
public:
    // `flags` holds the unsaved-changes and quitting bytes the commands set.
    SaveQuitFlow(iSaveQuitHost& host, AppCommandFlags& flags) : mHost(host), mFlags(flags) {}

    // True when the lot and the neighbourhood were saved.
    bool SaveLot();
    // False when the player cancelled or the save failed.
    bool ConfirmSaveChanges();
    // True when the program is quitting.
    bool OnQuitRequest();
    // Ends the program after telling the player, saving first when asked.
    void ForceQuit();

    bool IsAsking() const { return mbAsking; }

private:
    bool HasLotChanges() const;

    iSaveQuitHost& mHost;
    AppCommandFlags& mFlags;
    // A quit question is open: a second request is refused.
    bool mbAsking = false;
};

}  // namespace shell
