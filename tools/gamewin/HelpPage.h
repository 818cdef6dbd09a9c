// help: the help dialog centred on the screen with the topics of the help
// text set. Script names: topic0 .. (the list's titles), close. States:
// topic (the selected index), text (what the text window shows), closed.
#pragma once

#include <string>

#include "GameWinPage.h"

namespace windows {
class cWinHelp;
}

class HelpPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    windows::cWinHelp* mpHelp = nullptr;
};
