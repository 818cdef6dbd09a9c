/*
 * Registers the console words, runs a typed line and plays back cheat files.
 * BuildConsoleCommandTable must come first, as it stores the manager and host that the rest works
 * through. ExecuteConsoleCommand picks a runner by the row's kind; the runner checks the words,
 * calls the host and answers a reply, where an empty string means success. A "cht" line goes
 * through RunCheatFile, which hands the file's lines back to the manager, so commands can nest.
 * One shared state carries the last reply, the last sound event and the nesting depth across these
 * calls.
 */
#include "shell/ConsoleCommands.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/cCheatCommandLine.h"
#include "framework/cGZCheatCodeManager.h"
#include "platform/File.h"
#include "shell/ObjectDialogCommand.h"
#include "shell/iConsoleHost.h"

namespace {

// The manager and host are borrowed: they must outlive their use here or be dropped with
// ReleaseConsoleCommands. The depth counts cheat files now running, and is 0 for a line typed at
// the console.
struct ConsoleCommandsState {
    cGZCheatCodeManager* manager = nullptr;
    iConsoleHost* host = nullptr;
    std::string lastSoundEvent;
    std::string reply;
    int32_t cheatFileDepth = 0;
    bool cheatFileTooDeep = false;
};

ConsoleCommandsState& ConsoleState() {
    static ConsoleCommandsState state;
    return state;
}

constexpr const char* kConsoleInterestNames[10] = {"Politics", "Weather", "Sports", "Leisure", "Sci-Fi",
                                                    "Travel", "Flower Power", "Babies", "Beauty", "Spooky Stuff"};
constexpr size_t kCheatFileMaxLine = 1023;
// The answer that counts as consent. Anything else ShowMessageBox returns is taken as a no.
constexpr int32_t kConsoleBoxYes = 4;

std::string ConsoleUsageReply(const ConsoleEntry& row) {
    return std::string("Format is \"") + row.name + " " + row.hint + "\".";
}

// The reply to a number word that fails: all digits but too large for a
// number is told apart from one that is not digits.
std::string ConsoleNumberReply(const std::string& word, bool negative, const ConsoleEntry& row) {
    // With '-' allowed, "-99999999999" has its sign skipped and is called too large, while a lone
    // "-" has no digits left and gets the digits-only text. Without it, "-3" is also told to use
    // digits.
    const size_t sign = negative && !word.empty() && word[0] == '-' ? 1 : 0;
    const bool digits = word.size() > sign && word.find_first_not_of("0123456789", sign) == std::string::npos;
    return (digits ? "Parameter is too large. " : "Parameter should be digits only. ") + ConsoleUsageReply(row);
}

// A command the host could not carry out says so.
std::string ConsoleFailedReply(const ConsoleEntry& row) { return std::string("\"") + row.name + "\" failed."; }

// A whole word read as a decimal number; a single leading '-' is allowed
// when `negative` is. Anything else, or a value out of range, fails.
bool ParseConsoleNumber(const std::string& word, bool negative, int32_t& value) {
    const size_t digits = negative && !word.empty() && word[0] == '-' ? 1 : 0;
    // Refuses an empty word and a lone "-".
    if (word.size() <= digits) return false;
    // strtol would also accept leading blanks and a '+', so the characters are checked first.
    for (size_t i = digits; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    const long read = std::strtol(word.c_str(), &end, 10);
    // Where long has 32 bits, overflow shows in errno; where it has 64, 2147483648 reads without
    // error and the range test stops it. `value` is left alone on failure.
    if (errno != 0 || end != word.c_str() + word.size() || read < INT32_MIN || read > INT32_MAX) return false;
    value = static_cast<int32_t>(read);
    return true;
}

// The words after the command's name, as typed.
std::vector<std::string> ConsoleArguments(const cCheatCommandLine& line) {
    std::vector<std::string> words;
    for (size_t i = 1; i < line.GetWordCount(); ++i) words.push_back(line.GetTypedWord(i));
    return words;
}

// A dot counts only after the last slash: "cheats.v2/start" has none and gets ".cht" added, while
// "start.txt" is kept as it is.
bool HasFileExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Checks `count` number words after the name; answers the reply on failure.
std::string CheckConsoleNumberWords(const cCheatCommandLine& line, const ConsoleEntry& row, size_t count,
                                    const char* countReply, std::vector<int32_t>& values) {
    // The word count includes the command's name, hence the one extra.
    if (line.GetWordCount() != count + 1) return countReply + ConsoleUsageReply(row);
    for (size_t i = 1; i <= count; ++i) {
        int32_t value = 0;
        if (!ParseConsoleNumber(line.GetWord(i), false, value)) return ConsoleNumberReply(line.GetWord(i), false, row);
        values.push_back(value);
    }
    return "";
}

// Checks the limits of the rows that have them, then passes the number to SetNumber. A row without
// a case goes to the host unchecked, negative numbers included.
std::string RunNumberCommand(iConsoleHost& host, const ConsoleEntry& row, int32_t n) {
    switch (row.id) {
        case 11:
            if (n < 4 || n > 64) return "Size should be from 4 to 64. You said " + std::to_string(n) + ".";
            // The host is asked only about sizes already within 4 to 64, and its refusal text
            // becomes the reply.
            if (std::string refusal = host.RefuseNumber(row.id, n); !refusal.empty()) return refusal;
            break;
        case 12:
            if (n < 0 || n > 3) return "Rotation must be 0, 1, 2, or 3. " + ConsoleUsageReply(row);
            break;
        case 17:
            if (n < 0) return "House must be 0 or more. " + ConsoleUsageReply(row);
            // A failed load is told in a box and the reply stays empty, so the command still
            // counts as done.
            if (!host.LoadLot(n)) host.ShowMessageBox("Couldn't load house", "Error", 0);
            return "";
        case 25:
            if (n < 0 || n > 23) return "Hour must be from 0 to 23. " + ConsoleUsageReply(row);
            break;
        case 56:
            if (n <= 0) return "";
            break;
        case 70:
            if (n < 0) return "Milliseconds must be zero or more";
            break;
        default:
            break;
    }
    host.SetNumber(row.id, n);
    return "";
}

// Cases that return answer for themselves; those that break go on to the host's Run, whose false
// becomes the "failed" reply.
std::string RunNoneCommand(iConsoleHost& host, const ConsoleEntry& row) {
    switch (row.id) {
        case 0: {
            int32_t values[10] = {};
            if (!host.SelectedPersonInterests(values)) return "No selected person!";
            std::string text;
            for (int i = 0; i < 10; ++i) {
                if (i) text += "\n";
                text += std::string(kConsoleInterestNames[i]) + " = " + std::to_string(values[i]);
            }
            host.ShowMessageBox(text, "Selected Person Interests", 0);
            return "";
        }
        case 18:
        case 19:
            if (!host.HasSelectedPerson()) {
                host.ShowMessageBox("No selected person.", "Error", 0);
                return "";
            }
            break;
        case 29:
            host.ShowMessageBox("This command is no longer supported; tuning constants now live in the object files.",
                                "Export", 0);
            break;
        default:
            break;
    }
    return host.Run(row.id, {}) ? "" : ConsoleFailedReply(row);
}

std::string RunCheatFileCommand(const cCheatCommandLine& line, const ConsoleEntry& row) {
    if (line.GetWordCount() < 2) return ConsoleUsageReply(row);
    std::string path = line.GetTypedWord(1);
    if (!HasFileExtension(path)) path += ".cht";
    ConsoleCommandsState& state = ConsoleState();
    // At the limit the file is not opened, only the flag is set. The nested call then answers an
    // empty reply, so the files around it carry on, and the command at depth 0 reports the problem
    // once.
    if (state.cheatFileDepth >= kMaxCheatFileDepth) state.cheatFileTooDeep = true;
    else if (!RunCheatFile(path)) return "File \"" + path + "\" could not be opened.";
    // The outermost file tells of a file that ran itself too deeply.
    if (!state.cheatFileTooDeep || state.cheatFileDepth > 0) return "";
    // Reset so that the next cheat file starts with no old report pending.
    state.cheatFileTooDeep = false;
    return "Cht files nest more than " + std::to_string(kMaxCheatFileDepth) + " deep; stopped at \"" + path + "\".";
}

std::string RunFreeCommand(iConsoleHost& host, const cCheatCommandLine& line, const ConsoleEntry& row) {
    ConsoleCommandsState& state = ConsoleState();
    const std::vector<std::string> words = ConsoleArguments(line);
    std::vector<int32_t> numbers;
    switch (row.id) {
        case 6:
            if (words.size() == 1 && line.GetWord(1) == "begin") {
                if (host.IsActivityLogRunning()) return "Simulation logging is already begun.\n";
                host.Run(row.id, {"begin"});
                return "";
            }
            if (words.size() == 1 && line.GetWord(1) == "end") {
                if (!host.IsActivityLogRunning()) return "Simulation logging has not yet begun.\n";
                host.Run(row.id, {"end"});
                return "";
            }
            return ConsoleUsageReply(row);
        case 22:
        case 23: {
            const bool swap = row.id == 22;
            std::string reply = CheckConsoleNumberWords(line, row, swap ? 2 : 4,
                                                        swap ? "Expected two parameters. " : "Expected four parameters. ",
                                                        numbers);
            // The check only validates; the host receives the words as typed.
            if (reply.empty() && !host.Run(row.id, words)) reply = ConsoleFailedReply(row);
            return reply;
        }
        case 26: {
            std::string caption;
            // Rejoins the words with single spaces, so the host gets one argument, which is empty
            // when nothing was typed.
            for (const std::string& word : words) caption += (caption.empty() ? "" : " ") + word;
            host.Run(row.id, {caption});
            return "";
        }
        case 34:
            if (words.empty()) return ConsoleUsageReply(row);
            if (!host.Run(row.id, words)) return "Couldn't open " + words[0];
            return "";
        case 37:
        case 38:
            return "Nothing happens here.";
        case 39:
            return "The word echoes, and somewhere a garden gnome blinks.";
        case 41:
            // The name is remembered, so a bare "sev" repeats the last event. With none given
            // since the start or the last release, there is nothing to repeat.
            if (!words.empty()) state.lastSoundEvent = line.GetWord(1);
            else if (state.lastSoundEvent.empty()) return "Expected parameters for first call to cheat. ";
            host.PlaySoundEvent(state.lastSoundEvent, -2);
            return "";
        case 42:
            host.PlaySoundEvent("sound_bad", 0);
            return "";
        case 43:
            host.PlaySoundEvent("sound_good", 0);
            return "";
        case 45:
            if (host.ShowMessageBox("Are you sure you want to crash the game?", "KABOOM!", 2) == kConsoleBoxYes)
                host.Run(row.id, {});
            return "";
        case 48:
            return "";
        case 58:
            return RunCheatFileCommand(line, row);
        case 59: {
            int32_t size = 0;
            if (words.size() < 2) return "Expected a font size and text. " + ConsoleUsageReply(row);
            if (!ParseConsoleNumber(words[0], false, size)) return ConsoleNumberReply(words[0], false, row);
            if (!host.Run(row.id, words)) return "No font of size " + words[0] + " to draw with.";
            return "";
        }
        case 65:
            if (host.ShowMessageBox("Are you sure you want to dump core?  It could take a while, and generate a huge "
                                    "file.",
                                    "CORE DUMP", 2) == kConsoleBoxYes)
                host.Run(row.id, {});
            return "";
        case 71:
            return "This cheat only works on Windows NT.";
        case 74:
            if (words.empty()) return ConsoleUsageReply(row);
            if (!host.Run(row.id, words)) return "Could not import \"" + words[0] + "\"";
            return "";
        case 79:
            if (!host.Run(row.id, {})) host.ShowMessageBox("Coudln't save the careers", "save_careers", 0);
            return "";
        default:
            // Free rows without a case, such as 36 and 67, end here with their words unchecked.
            return host.Run(row.id, words) ? "" : ConsoleFailedReply(row);
    }
}

}  // namespace

// Stores the manager and host before registering, since ExecuteConsoleCommand does nothing without
// a host.
void BuildConsoleCommandTable(cGZCheatCodeManager& manager, iConsoleHost& host) {
    ConsoleCommandsState& state = ConsoleState();
    state.manager = &manager;
    state.host = &host;
    for (const ConsoleEntry& row : ConsoleCommandRows()) {
        const std::string usage = std::string(row.name) + " " + row.hint + " - " + row.help;
        // The context pointer carries the row's id as a plain number and must never be
        // dereferenced; ExecuteConsoleCommand casts it back. That is how one function serves all
        // the rows.
        manager.RegisterCheat(row.name, &ExecuteConsoleCommand, reinterpret_cast<void*>(intptr_t{row.id}),
                              usage.c_str());
    }
    RegisterObjectDialogCommand(manager);
}

void ReleaseConsoleCommands() {
    // Resets the whole state, including the remembered sound event. Words still registered then
    // find no host and do nothing.
    ConsoleState() = ConsoleCommandsState{};
    ReleaseObjectDialogCommand();
}

const std::string& LastConsoleReply() { return ConsoleState().reply; }

void ClearConsoleReply() { ConsoleState().reply.clear(); }

void SetConsoleReply(const std::string& reply) { ConsoleState().reply = reply; }

// Returns true when the reply is empty, which also covers an unknown id, a missing host and an
// empty line.
bool ExecuteConsoleCommand(cCheatCommandLine& line, void* context) {
    ConsoleCommandsState& state = ConsoleState();
    const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
    const ConsoleEntry* row = FindConsoleEntry(id);
    state.reply.clear();
    line.SetMessage("");
    if (!row || !state.host || line.GetWordCount() == 0) return true;
    iConsoleHost& host = *state.host;
    const size_t count = line.GetWordCount();
    // Kept local until the command ends, because lines run from a cheat file come back through
    // this function and overwrite state.reply.
    std::string reply;
    switch (row->kind) {
        case ConsoleEntry::kOnOff:
            if (count != 2) reply = "Expected one parameter. " + ConsoleUsageReply(*row);
            else if (line.GetWord(1) == "on" || line.GetWord(1) == "off") host.SetSwitch(row->id, line.GetWord(1) == "on");
            else reply = "Couldn't parse parameter \"" + line.GetTypedWord(1) + "\". " + ConsoleUsageReply(*row);
            break;
        case ConsoleEntry::kNone:
            reply = count != 1 ? "Expected no parameters. " + ConsoleUsageReply(*row) : RunNoneCommand(host, *row);
            break;
        case ConsoleEntry::kNumber: {
            int32_t n = 0;
            if (count != 2) reply = "Expected one parameter. " + ConsoleUsageReply(*row);
            else if (!ParseConsoleNumber(line.GetWord(1), true, n))
                reply = ConsoleNumberReply(line.GetWord(1), true, *row);
            else reply = RunNumberCommand(host, *row, n);
            break;
        }
        default:
            reply = RunFreeCommand(host, line, *row);
            break;
    }
    state.reply = reply;
    line.SetMessage(reply.c_str());
    // The manager shows a failed line's message in its box: a reply reaches
    // the player that way, and the console stays open for the next try.
    return reply.empty();
}

std::vector<CheatFileLine> SplitCheatFileLines(std::string_view bytes) {
    std::vector<CheatFileLine> lines;
    int32_t number = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        size_t start = pos;
        while (start < end && (bytes[start] == ' ' || bytes[start] == '\t')) ++start;
        ++number;
        if (start < end && bytes[start] != '#')
            lines.push_back({number, std::string(bytes.substr(start, std::min(end - start, kCheatFileMaxLine)))});
        // One break: CR LF, or a lone CR or LF.
        pos = end;
        // CR must be tested before LF; the other way round, a CR LF pair would count as two lines.
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return lines;
}

// Answers false only when the file cannot be opened or read. A run the player stops, or one with
// no manager or host set, still gives true.
bool RunCheatFile(const std::string& path) {
    ConsoleCommandsState& state = ConsoleState();
    platform::File file;
    std::string bytes;
    if (!file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting) || !file.ReadToEnd(bytes))
        return false;
    if (!state.manager || !state.host) return true;
    ++state.cheatFileDepth;
    for (const CheatFileLine& line : SplitCheatFileLines(bytes)) {
        if (state.manager->ExecuteCheatLine(line.text.c_str())) continue;
        const std::string text = "Error on line " + std::to_string(line.number) + ". Continue?";
        if (state.host->ShowMessageBox(text, "Cht file", 3) != kConsoleBoxYes) break;
    }
    // The loop leaves by break and not by return, so this always balances the increment; a count
    // left raised would use up the nesting limit.
    --state.cheatFileDepth;
    return true;
}
