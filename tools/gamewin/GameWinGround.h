// The grey ground gamewin puts a game window on: it runs the page's frame
// step before each draw and prints each command it hears as
// `command CODE VALUE`.
#pragma once

#include <functional>
#include <string>

#include "ui/cGZWin.h"

class GameWinPage;

class GameWinGround : public cGZWin {
public:
    GameWinGround(GameWinPage& page, std::function<void(const std::string&)> say);

    bool Draw(bool force) override;
    bool OnCommand(intptr_t code, intptr_t source) override;

private:
    GameWinPage& mPage;
    std::function<void(const std::string&)> mSay;
};
