// Runs one of the project's built programs the way a person would from a
// shell, for tests of command-line tools: arguments are quoted one by one,
// standard output and standard error are kept apart, and the exit code is
// given as the shell reports it (-1 when no shell could run).
#pragma once

#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

namespace tova_test {

// The text as one shell word, whatever it holds.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The first line of a program's output that starts with `head` (empty when
// none does).
inline std::string FirstLine(const std::string& out, const std::string& head) {
  const size_t at = out.find(head);
  if (at == std::string::npos) return {};
  return out.substr(at, out.find('\n', at) - at);
}

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// One run of a shell command line whose output goes to the capture folder.
inline ProgramRun RunCommandLine(const std::string& command, const ScratchDir& capture) {
  const std::string line = command + " > " + ShellQuote((capture / "out").string()) + " 2> " +
                           ShellQuote((capture / "err").string());
  const int status = std::system(line.c_str());
  ProgramRun run;
  // A wait status: the low seven bits name a signal that ended the shell,
  // the next byte is its exit code.
  if (status != -1 && (status & 0x7F) == 0) run.code = (status >> 8) & 0xFF;
  run.out = ReadBytes(capture / "out");
  run.err = ReadBytes(capture / "err");
  return run;
}

// Runs the executable with the arguments, in `workFolder` when given.
inline ProgramRun RunExecutable(const std::string& executable, const std::vector<std::string>& args,
                               const std::string& workFolder = "") {
  ScratchDir capture;
  std::string command;
  if (!workFolder.empty()) command = "cd " + ShellQuote(workFolder) + " && ";
  std::string invocation = ShellQuote(executable);
  for (const std::string& arg : args) invocation += " " + ShellQuote(arg);
  return RunCommandLine(command + invocation, capture);
}

// Runs TOVA_BIN_DIR/<program> as RunExecutable does.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workFolder = "") {
  return RunExecutable(std::string(TOVA_BIN_DIR) + "/" + program, args, workFolder);
}

// The values of every "state NAME ..." line a game script printed, in order.
inline std::vector<std::string> StateValues(const std::string& out, const std::string& name) {
  std::vector<std::string> values;
  std::istringstream lines(out);
  const std::string head = "state " + name + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(head, 0) == 0) values.push_back(line.substr(head.size()));
  return values;
}

// The families of a data root that live on a lot, as famtool lists them:
// (family number, lot number) pairs; `listing` gets famtool's output.
inline std::vector<std::pair<std::string, std::string>> FamiliesOnLots(const std::string& root, ProgramRun& listing) {
  listing = RunProgram("famtool", {"--data", root, "list"});
  std::vector<std::pair<std::string, std::string>> lived;
  const std::regex family("family ([0-9]+) \"[^\"]*\" lot ([0-9]+) ");
  for (auto it = std::sregex_iterator(listing.out.begin(), listing.out.end(), family); it != std::sregex_iterator();
       ++it) {
    if (std::stoi((*it)[2]) > 0) lived.emplace_back((*it)[1], (*it)[2]);
  }
  return lived;
}

}  // namespace tova_test
