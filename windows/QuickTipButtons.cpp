/*
 * Keeps one table, shared by all callers, from button pointer to hint state. A newly registered
 * button has mode 0 until the next Apply, which sets every entry present at that moment. The
 * pointer serves only as a key and is not dereferenced here, so a button must be unregistered
 * before its address can be reused.
 */
#include "windows/QuickTipButtons.h"

#include <algorithm>
#include <map>

#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace windows {

namespace {
std::map<const cGZWin*, ButtonHint>& QuickTipTable() {
    static std::map<const cGZWin*, ButtonHint> table;
    return table;
}
}  // namespace

void QuickTipButtons::Register(cGZWin* button) {
    // Registering a button again keeps its existing hint, since emplace does not overwrite.
    if (button != nullptr) QuickTipTable().emplace(button, ButtonHint{});
}

void QuickTipButtons::Unregister(cGZWin* button) { QuickTipTable().erase(button); }

bool QuickTipButtons::IsRegistered(const cGZWin* button) { return QuickTipTable().count(button) != 0; }

ButtonHint QuickTipButtons::Get(const cGZWin* button) {
    auto it = QuickTipTable().find(button);
    return it != QuickTipTable().end() ? it->second : ButtonHint{};
}

void QuickTipButtons::Apply(bool quickTips, bool hintPicture) {
    for (auto& [button, hint] : QuickTipTable()) {
        hint.mode = !hintPicture ? 0 : quickTips ? kModeQuick : kModeRested;
        hint.running = false;
    }
}

bool QuickTipButtons::HasHintPicture() {
    cGZBuffer* picture = nullptr;
    if (!LoadImageByResID(kHintPictureId, picture, 0) || picture == nullptr) return false;
    // The picture was loaded only to learn that it exists, so its reference is given back at once.
    picture->Release();
    return true;
}

void QuickTipButtons::SetRunning(const cGZWin* button, bool running) {
    auto it = QuickTipTable().find(button);
    if (it != QuickTipTable().end()) it->second.running = running;
}

}  // namespace windows
