// credits: the credits dialog over the ground, its lines from set 163 of
// "Credits" scrolling on the game's frame clock; the dialog's end reaches
// the ground as `state ended 1`.
#pragma once

#include "GameWinPage.h"

namespace windows {
class cWinCredits;
}

class CreditsPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    windows::cWinCredits* mpCredits = nullptr;
};
