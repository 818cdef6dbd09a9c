/*
 * Matches each argument against the caller's table and writes through the pointers of the entry it
 * finds, so a switch given twice keeps its last value. The first problem ends the reading, and
 * settings written before it stay written.
 */
#include "tools/devwindow/DevSwitches.h"

namespace devwindow {
namespace {

// At most nine digits, so every number fits; a sign only where allowed.
bool ReadNumber(const std::string& word, bool negative, int32_t& out) {
    size_t first = negative && !word.empty() && word[0] == '-' ? 1 : 0;
    // A lone "-" leaves no digits and is refused like an empty word.
    const size_t digits = word.size() - first;
    if (digits == 0 || digits > 9) return false;
    int32_t value = 0;
    for (size_t i = first; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        value = value * 10 + (word[i] - '0');
    }
    out = first ? -value : value;
    return true;
}

}  // namespace

std::string ReadSwitches(int argc, char** argv, const std::vector<Switch>& table) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const Switch* found = nullptr;
        for (const Switch& s : table)
            if (word == s.name) found = &s;
        if (!found) return "unknown argument '" + word + "'";
        if (found->on) {
            *found->on = true;
            continue;
        }
        const std::string needs = word + " needs " + found->what;
        if (i + 1 >= argc) return needs;
        // The next argument is the value whatever it looks like: in "--data --bold" the folder
        // becomes "--bold".
        const std::string value = argv[++i];
        // An empty name names no file, folder or page.
        if (found->text && value.empty()) return needs;
        if (found->text) *found->text = value;
        if (found->number && !ReadNumber(value, found->negative, *found->number)) return needs;
    }
    return "";
}

}  // namespace devwindow
