// The console's command dispatcher and command files. The table's rows are
// registered with the command manager, each with its id as the context; one
// dispatcher checks the words by the row's kind and runs the command on the
// host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ConsoleCommandTable.h"

class cCheatCommandLine;
class cGZCheatCodeManager;
class iConsoleHost;

// Registers every row with the manager (ExecuteConsoleCommand as callback,
// the id as context, "name hint - help" as usage). The host and manager are
// kept for the commands and command files until ReleaseConsoleCommands.
void BuildConsoleCommandTable(cGZCheatCodeManager& manager, iConsoleHost& host);
void ReleaseConsoleCommands();

// The callback of every row; the context is the row's id. The reply goes on
// the line as its message; a command that replies answers false, so the
// manager shows the reply in its "Cheat Error" box.
bool ExecuteConsoleCommand(cCheatCommandLine& line, void* context);

// Runs a command file's lines through the manager; false when the file could
// not be read. Files that run themselves stop at kMaxCheatFileDepth.
bool RunCheatFile(const std::string& path);
constexpr int32_t kMaxCheatFileDepth = 16;

// A command file's lines to run: each with its line number (from 1, blank
// and comment lines counted), leading spaces and tabs gone, at most 1023
// characters. Lines whose first other character is '#' are comments.
struct CheatFileLine {
    int32_t number;
    std::string text;
};
std::vector<CheatFileLine> SplitCheatFileLines(std::string_view bytes);

// The reply of the last command the dispatcher ran ("" when it gave none).
const std::string& LastConsoleReply();
void ClearConsoleReply();
// Commands registered elsewhere tell their reply here.
void SetConsoleReply(const std::string& reply);
