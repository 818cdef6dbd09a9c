// The console commands' host in the game: boxes through the application,
// lots, and the control-panel state's rotation, speed, mode and tools.
// Commands whose targets the game does not hold yet do nothing here.
#pragma once

#include "shell/iConsoleHost.h"

class cTovaApp;

class cTovaConsoleHost : public iConsoleHost {
public:
    explicit cTovaConsoleHost(cTovaApp& app) : mApp(app) {}
    // The commands stop reaching the game once it goes.
    ~cTovaConsoleHost() override;
    cTovaConsoleHost(const cTovaConsoleHost&) = delete;
    cTovaConsoleHost& operator=(const cTovaConsoleHost&) = delete;

    int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void SetSwitch(int32_t id, bool on) override;
    void SetNumber(int32_t id, int32_t value) override;
    bool Run(int32_t id, const std::vector<std::string>& words) override;
    bool SelectedPersonInterests(int32_t (&values)[10]) override;
    bool HasSelectedPerson() override { return false; }
    bool LoadLot(int32_t lot) override;
    bool IsActivityLogRunning() override { return false; }
    void PlaySoundEvent(const std::string&, int32_t) override {}

private:
    cTovaApp& mApp;
};
