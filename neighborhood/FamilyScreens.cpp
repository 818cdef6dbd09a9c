/*
 * Forwards box, dialog and play requests to one installed host, and keeps interface texts in a map
 * that lives for the whole run. The host is held by bare pointer, so it must outlive its use or be
 * uninstalled with null. LoadTexts has to succeed for a set before Text can find anything in it.
 */
#include "neighborhood/FamilyScreens.h"

#include <map>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"

namespace family_screens {
namespace {

FamilyScreenHost* gFamilyScreenHost = nullptr;

std::map<int32_t, std::vector<std::string>>& FamilyScreenTexts() {
    static std::map<int32_t, std::vector<std::string>> texts;
    return texts;
}

}  // namespace

void SetHost(FamilyScreenHost* host) { gFamilyScreenHost = host; }
FamilyScreenHost* Host() { return gFamilyScreenHost; }

int Box(const std::string& text, const std::string& caption, int kind) {
    // With no host or no box function the answer is -1, which matches neither kConfirm nor kYes,
    // so callers take it as a refusal.
    return gFamilyScreenHost && gFamilyScreenHost->box ? gFamilyScreenHost->box(text, caption, kind) : -1;
}

int32_t RunModal(cGZWin* dialog) {
    return gFamilyScreenHost && gFamilyScreenHost->runModal ? gFamilyScreenHost->runModal(dialog) : -1;
}

void Play(const std::string& name) {
    if (gFamilyScreenHost && gFamilyScreenHost->play) gFamilyScreenHost->play(name);
}

bool LoadTexts(int32_t set, int32_t least) {
    auto& texts = FamilyScreenTexts();
    auto found = texts.find(set);
    if (found == texts.end()) {
        StringSet strings;
        std::vector<std::string> read;
        if (tova::LoadUIStringSet(set, "UIText.iff", strings, false))
            for (int n = 1; n <= strings.GetCount(); ++n) {
                // A missing string still takes a place, so text n stays at index n - 1.
                const char* text = strings.GetString(n);
                read.emplace_back(text ? text : "");
            }
        // A set that could not be read is asked for again next time.
        if (read.empty()) return false;
        found = texts.emplace(set, std::move(read)).first;
    }
    // Tested on cached sets too: five texts with least 5 gives false, yet the set stays readable
    // through Text.
    return static_cast<int32_t>(found->second.size()) > least;
}

std::string Text(int32_t set, int32_t n) {
    const auto& texts = FamilyScreenTexts();
    const auto found = texts.find(set);
    if (found == texts.end() || n < 1 || n > static_cast<int32_t>(found->second.size())) return "";
    return found->second[static_cast<size_t>(n - 1)];
}

void ForgetTexts() { FamilyScreenTexts().clear(); }

bool HasVisibleName(const std::string& name) { return name.find_first_not_of(' ') != std::string::npos; }

}  // namespace family_screens
