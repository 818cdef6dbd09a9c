// What saving and quitting reach in the running game: the application's
// boxes and texts, the neighbourhood's lot and family files, the game view,
// the activity log and the framework.
#pragma once

#include "shell/SaveQuitFlow.h"

class cTovaApp;

class cTovaSaveQuitHost : public shell::iSaveQuitHost {
public:
    explicit cTovaSaveQuitHost(cTovaApp& app) : mApp(app) {}

    int Box(const std::string& text, const std::string& caption, int kind) override;
    std::string Text(int set, int entry) override;
    bool OnLot() override;
    int SaveCurrentLot() override;
    int32_t LotFamily() override;
    int ExportFamily(int32_t family) override;
    void RefreshAll() override;
    bool ViewRefusesQuit() override;
    bool ActivityLogRunning() override;
    void WriteActivityLog() override;
    bool LoadingFinished() override;
    void Quit(int code) override;
    void ExitNow(int code) override;

private:
    cTovaApp& mApp;
};
