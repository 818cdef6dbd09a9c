// eventlog: the event log, a frame window of text lines, with twelve lines
// in it; drags move it (inside) or resize it (on its border).
#pragma once

#include "GameWinPage.h"

class cEventLog;

class EventLogPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    cEventLog* mpLog = nullptr;
};
