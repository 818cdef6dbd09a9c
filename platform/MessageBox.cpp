/*
 * Shows a warning through SDL when its library loads, and otherwise, or when the box fails, writes
 * title and text to standard error.
 */
#include "platform/MessageBox.h"

#include "platform/SdlLibrary.h"

#include <cstdio>

namespace platform {

bool TryShowWarningBox(const std::string& title, const std::string& text) {
    // SDL returns 0 on success.
    return LoadSdl(nullptr) &&
           Sdl().SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

void ShowWarningBox(const std::string& title, const std::string& text) {
    if (!TryShowWarningBox(title, text)) std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace platform
