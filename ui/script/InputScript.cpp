/*
 * Turns a text script of input commands into a list of InputStep records and translates between
 * key names, key codes and typed characters. ReadInputScriptFile loads the text and passes it to
 * ParseInputScript, which reads it line by line, picks a branch by the first word and appends one
 * step for each command. Parsing stops at the first bad line with a numbered message. Verbs not
 * built in are looked up in the caller's table.
 */
#include "ui/script/InputScript.h"
#include "platform/FileDoor.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

// Accepts a whole decimal word from -100000 to 100000 and leaves value alone otherwise. "12px"
// fails because parsing stops before the end, and a number too big for long is clamped by strtol
// and then fails the range test.
bool InputScriptToInt(const std::string& word, int32_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -100000 || v > 100000) return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::string InputScriptLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Returns 0 for an unknown name, which callers treat as failure. The order of the tests matters:
// "5" is the digit key, code 53, while "13" is taken as a raw code and gives the same key as
// "enter".
uint32_t InputKeyOfName(const std::string& raw) {
    const std::string name = InputScriptLower(raw);
    static const std::map<std::string, uint32_t> named = {
        {"enter", 13}, {"esc", 27}, {"tab", 9}, {"space", 32}, {"backspace", 8}, {"delete", 46},
        {"insert", 45}, {"home", 36}, {"end", 35}, {"pageup", 33}, {"pagedown", 34}, {"left", 37},
        {"right", 39}, {"up", 38}, {"down", 40}, {"shift", 16}, {"ctrl", 17}, {"alt", 18},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) return static_cast<uint32_t>(name[0] - 'a' + 'A');
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return static_cast<uint32_t>(name[0]);
    int32_t n = 0;
    // "f5" gives 116. A lone "f" was already taken as the letter, and "f13" falls through to 0.
    if (name.size() >= 2 && name[0] == 'f' && InputScriptToInt(name.substr(1), n) && n >= 1 && n <= 12) return 111 + n;
    if (InputScriptToInt(name, n) && n > 0 && n < 256) return static_cast<uint32_t>(n);
    return 0;
}

// Gives the character a key types on a US layout, or an empty string for a key that types none.
std::string InputKeyText(uint32_t key, bool shift) {
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(shift ? key : key - 'A' + 'a'));
    // The string is indexed by the digit, so shift with 2 picks "@".
    if (key >= '0' && key <= '9') return std::string(1, shift ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key));
    if (key == 32) return " ";
    // The punctuation keys: ; = , - . / ` and [ \ ] '.
    static const std::map<uint32_t, std::pair<char, char>> punctuation = {
        {186, {';', ':'}}, {187, {'=', '+'}}, {188, {',', '<'}}, {189, {'-', '_'}}, {190, {'.', '>'}},
        {191, {'/', '?'}}, {192, {'`', '~'}}, {219, {'[', '{'}}, {220, {'\\', '|'}}, {221, {']', '}'}},
        {222, {'\'', '"'}},
    };
    if (auto it = punctuation.find(key); it != punctuation.end())
        return std::string(1, shift ? it->second.second : it->second.first);
    return "";
}

bool ParseInputScript(const std::string& text, std::vector<InputStep>& steps, std::string& error,
                      const InputScriptVerbs& extraVerbs) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Returns false so that a branch can report and leave in one statement. Steps of earlier lines
    // stay in the caller's list.
    auto fail = [&](const std::string& message) {
        error = "script:" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // getline leaves the carriage return of a CRLF file, which would otherwise end up in the
        // text of "char".
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        InputStep step;
        step.line = number;
        // Reads exactly count numbers starting at argument from, filling x, y, x1, y1 in that
        // order. "down left 10 20" uses from 1, so x is 10 and y is 20; a missing or surplus word
        // fails.
        auto points = [&](size_t count, size_t from) {
            int32_t* out[4] = {&step.x, &step.y, &step.x1, &step.y1};
            if (args.size() != from + count) return false;
            for (size_t i = 0; i < count; ++i)
                if (!InputScriptToInt(args[from + i], *out[i])) return false;
            return true;
        };
        if (verb == "move" || verb == "click" || verb == "rclick" || verb == "dblclick" || verb == "wheel") {
            if (!points(2, 0)) return fail("expected X Y");
            step.kind = verb == "move" ? InputStep::Move
                        : verb == "wheel" ? InputStep::Wheel
                        : verb == "dblclick" ? InputStep::DoubleClick
                                             : InputStep::Click;
            step.button = verb == "rclick" ? 2 : 1;
        } else if (verb == "down" || verb == "up") {
            // The empty test must come first, as args[0] is read right after it.
            if (args.empty() || (args[0] != "left" && args[0] != "right") || !points(2, 1))
                return fail("expected left|right X Y");
            step.kind = InputStep::Button;
            step.button = args[0] == "left" ? 1 : 2;
            step.press = verb == "down" ? 1 : -1;
        } else if (verb == "drag") {
            if (!points(4, 0)) return fail("expected X0 Y0 X1 Y1");
            step.kind = InputStep::Drag;
        } else if (verb == "key") {
            if (args.empty() || args.size() > 2) return fail("expected a key name and down|up");
            step.kind = InputStep::Key;
            step.key = InputKeyOfName(args[0]);
            if (!step.key) return fail("unknown key '" + args[0] + "'");
            // Without a second word press keeps the default of InputStep, which sets a plain "key"
            // apart from down (1) and up (-1).
            if (args.size() == 2) {
                if (args[1] != "down" && args[1] != "up") return fail("expected down or up");
                step.press = args[1] == "down" ? 1 : -1;
            }
        } else if (verb == "hold" || verb == "release") {
            if (args.size() != 1 || (args[0] != "shift" && args[0] != "ctrl" && args[0] != "alt"))
                return fail("expected shift, ctrl or alt");
            // "hold shift" makes the same step as "key shift down".
            step.kind = InputStep::Key;
            step.key = InputKeyOfName(args[0]);
            step.press = verb == "hold" ? 1 : -1;
        } else if (verb == "char") {
            // Cut from the raw line rather than joined from args, so that runs of spaces inside
            // the text survive. The verb is the first word, so the first "char" found is the verb
            // itself: in "char a  b" the text starts at 5 and keeps both spaces.
            const size_t at = raw.find("char") + 4;
            step.kind = InputStep::Char;
            // When only blanks follow the verb, the search finds nothing and the start becomes the
            // line's end, giving an empty text that is refused below.
            step.text = at < raw.size() ? raw.substr(raw.find_first_not_of(" \t", at) == std::string::npos
                                                         ? raw.size()
                                                         : raw.find_first_not_of(" \t", at))
                                        : "";
            if (step.text.empty()) return fail("expected text");
        } else if (verb == "wait") {
            // InputScriptToInt caps a single wait at 100000.
            if (args.size() != 1 || !InputScriptToInt(args[0], step.ms) || step.ms < 0) return fail("expected MS");
            step.kind = InputStep::Wait;
        } else if (verb == "activate") {
            if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return fail("expected on or off");
            step.kind = InputStep::Activate;
            step.on = args[0] == "on";
        } else if (verb == "compose" || verb == "commit") {
            // compose TEXT [CURSOR]: the clause from CURSOR (characters) to
            // the end is the one being converted. commit TEXT: the result.
            if (args.empty() || args.size() > (verb == "compose" ? 2u : 1u)) return fail("expected TEXT");
            step.kind = verb == "compose" ? InputStep::Compose : InputStep::Commit;
            step.text = args[0];
            // TEXT is one word here, so a second word can only be the cursor; only compose gets
            // this far with two.
            if (args.size() == 2 && (!InputScriptToInt(args[1], step.x) || step.x < 0)) return fail("expected a cursor");
        } else if (verb == "print") {
            // One name, or a name with its argument ("print option aa",
            // "print tilepoint 11 3").
            if (args.empty() || args.size() > 3) return fail("expected a window name");
            step.kind = InputStep::Print;
            step.text = args[0];
            for (size_t i = 1; i < args.size(); ++i) step.text += " " + args[i];
        } else if (auto extra = extraVerbs.find(verb); extra != extraVerbs.end()) {
            // The handler checks the arguments while parsing, and an empty message means they are
            // accepted. A built-in verb of the same name wins, since this lookup comes after those
            // branches.
            const std::string message = extra->second(args);
            if (!message.empty()) return fail(message);
            step.kind = InputStep::Extra;
            step.text = verb;
            step.words = args;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        steps.push_back(step);
    }
    return true;
}

// Returns 0 on success, 1 when the file cannot be read and 2 when the script is wrong. An empty
// path counts as success and adds no steps.
int ReadInputScriptFile(const std::string& path, const char* program, std::vector<InputStep>& steps,
                        const InputScriptVerbs& extraVerbs) {
    if (path.empty()) return 0;
    // A folder opens as an empty file: it would run as a script of nothing.
    std::error_code ec;
    // With the error code passed in, a missing path gives false instead of throwing, and the read
    // below reports it.
    if (std::filesystem::is_directory(path, ec)) {
        std::cerr << program << ": " << path << " is a folder, not a script\n";
        return 1;
    }
    // The user's own script may come down a pipe.
    std::string text, refusal;
    if (!platform::ReadWholeFile(path, text, &refusal, platform::Whose::kUserNamed)) {
        std::cerr << program << ": " << (refusal.empty() ? "cannot read " + path : refusal) << "\n";
        return 1;
    }
    std::string error;
    if (!ParseInputScript(text, steps, error, extraVerbs)) {
        // The message already begins with "script:" and the line number, so the program name is
        // not put before it.
        std::cerr << error << "\n";
        return 2;
    }
    return 0;
}
