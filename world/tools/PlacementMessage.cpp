/*
 * Loads the placement message set on first use and turns message codes into text.
 */
#include "world/tools/PlacementMessage.h"

#include "resfile/StringSet.h"
#include "gamedata/UIStrings.h"

namespace {
constexpr int32_t kPlacementMessageSet = 137;
constexpr int32_t kCodeAmount = 26;
}  // namespace

StringSet* PlacementMessages() {
    static StringSet* set = nullptr;
    static bool tried = false;
    // A failed load is remembered too, so a missing set is looked for only once.
    if (!tried) {
        tried = true;
        static StringSet loaded;
        if (tova::LoadUIStringSet(kPlacementMessageSet, "UIText", loaded, false)) set = &loaded;
    }
    return set;
}

std::string PlacementMessageText(int32_t code, int32_t value) {
    if (code == 0) return {};
    // Handled before the set is consulted, so an amount such as 350 gives "350" even without the
    // texts.
    if (code == kCodeAmount) return std::to_string(value);
    if (StringSet* set = PlacementMessages())
        if (const char* text = set->GetString(code); text != nullptr) return text;
    return {};
}
