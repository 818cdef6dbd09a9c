// camera and options: the camera-mode and options panels at the bottom
// right of the screen as the control panel holds them, over a recording
// state. `options --page N` opens page N (0 graphics, 1 sound, 2 play).
// Script names: cam0 .. cam7 (the camera buttons), opt<SLOT> (the options
// panel's slots), tab0 .. tab2. States (camera): size, quality, caption,
// described, viewer (how often the album was opened); (options): page,
// described, and each option by its word (blended, shadows, lighting,
// clearpanels, terrain, people, effects, music, voices, follow, freewill,
// edgescroll, keepplaying, quicktips, autosnap, liveinset, webpages, hint).
#pragma once

#include <memory>
#include <string>

#include "GameWinPage.h"

namespace windows {
class cWinCamPanel;
class cWinOptions;
}
class GameWinCameraState;
class GameWinOptionsState;

class CameraPage : public GameWinPage {
public:
    CameraPage();
    ~CameraPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    std::unique_ptr<GameWinCameraState> mState;
    windows::cWinCamPanel* mpPanel = nullptr;
};

class OptionsPage : public GameWinPage {
public:
    OptionsPage();
    ~OptionsPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    std::unique_ptr<GameWinOptionsState> mState;
    windows::cWinOptions* mpPanel = nullptr;
};
