// The options panel's view of the game: each setting read from and stored
// in the options record (which passes renderer, volume, free-will and
// edge-scroll changes on through its hooks), the tutorial's hold on quick
// tips, and the panel's commands as the control panel hands them in.
#pragma once

#include <functional>

#include "windows/iOptionsState.h"

namespace tova {
class cOptionsMgr;
}  // namespace tova

namespace shell {


class ShellOptionsState final : public windows::iOptionsState {
public:
    struct Commands {
        std::function<void()> goToNeighborhood;
        std::function<void()> saveLot;
        std::function<void()> quit;
        std::function<void()> restoreTutorial;
        std::function<bool()> quickTipsForbidden;
    };

    ShellOptionsState(tova::cOptionsMgr& options, Commands commands);

    int32_t GetSetting(windows::OptionSetting setting) const override;
    void SetSetting(windows::OptionSetting setting, int32_t value) override;
    bool QuickTipsForbidden() const override;
    void GoToNeighborhood() override;
    void SaveLot() override;
    void Quit() override;
    void RestoreTutorial() override;

private:
    tova::cOptionsMgr& mOptions;
    Commands mCommands;
};

}  // namespace shell
