// A frame window listing text lines, newest at the bottom. Lines may be
// added from any thread; at 100 lines the older half is dropped.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "shell/cGZFrameWin.h"

class cIGZFont;

class cEventLog : public cGZFrameWin {
public:
    static constexpr size_t kCapacity = 100;

    cEventLog();
    ~cEventLog() override;

    void SetFont(cIGZFont* font);
    void AddLine(const std::string& text);
    std::vector<std::string> Lines() const;

    bool Draw(bool force) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;

private:
    cIGZFont* Font();

    mutable std::mutex mLock;
    std::vector<std::string> mLines;
    cIGZFont* mpFont = nullptr;
};

// The kinds of the game's own lines in the main view's event log; the
// console's log_mask keeps the kinds whose bits it sets (0 keeps all).
enum : int32_t { kLogAnimations = 1, kLogPeopleProblems = 2 };
// A line of that kind into the main view's event log while it shows and the
// mask keeps the kind (lines it ends with are trimmed).
void WriteGameEventLog(int32_t kind, const std::string& text);
// The main view's event log WriteGameEventLog writes to (null: none).
void SetGameEventLog(cEventLog* log);
// How many of the game's lines of a kind reached that log since the program
// started.
int64_t GameEventLinesWritten(int32_t kind);

// A line into the second event log when it exists and shows.
void WriteEventLog(const std::string& text);
// The second event log WriteEventLog writes to (null: none).
void SetSecondEventLog(cEventLog* log);
