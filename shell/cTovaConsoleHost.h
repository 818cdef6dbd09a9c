// The console commands' host in the game: boxes through the application,
// lots and family files, the simulator's clock, funds and switches, the
// selected person, and the control-panel state's rotation, speed, mode and
// tools.
#pragma once

#include <memory>

#include "shell/iConsoleHost.h"

class cGZCheatCodeManager;
class cGZCheatHelpDlg;
class cTovaApp;
namespace tova {
class cSimulator;
class cXObject;
}  // namespace tova

class cTovaConsoleHost : public iConsoleHost {
public:
    explicit cTovaConsoleHost(cTovaApp& app) : mApp(app) {}
    // The commands stop reaching the game once it goes.
    ~cTovaConsoleHost() override;
    cTovaConsoleHost(const cTovaConsoleHost&) = delete;
    cTovaConsoleHost& operator=(const cTovaConsoleHost&) = delete;

    // The manager's boxes go through the application's boxes, and "help"
    // opens the help window over the game; Detach undoes both while the
    // window manager still lives.
    void Attach(cGZCheatCodeManager& manager);
    void Detach();

    int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void SetSwitch(int32_t id, bool on) override;
    void SetNumber(int32_t id, int32_t value) override;
    bool Run(int32_t id, const std::vector<std::string>& words) override;
    bool SelectedPersonInterests(int32_t (&values)[10]) override;
    bool HasSelectedPerson() override;
    bool LoadLot(int32_t lot) override;
    bool IsActivityLogRunning() override { return false; }
    void PlaySoundEvent(const std::string&, int32_t) override {}

private:
    class HelpView;
    tova::cSimulator* Simulator() const;
    tova::cXObject* SelectedPerson() const;
    bool ImportFamily(const std::string& path);

    cTovaApp& mApp;
    cGZCheatCodeManager* mpManager = nullptr;
    cGZCheatHelpDlg* mpHelpDialog = nullptr;
    std::unique_ptr<HelpView> mpHelpView;
};
