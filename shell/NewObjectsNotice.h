// Telling the player of new objects: after a lot loads, the objects that
// came into the catalogue from beyond the game's own folders since the last
// notice are named in a picture dialog, and the options record keeps how
// many the player was told of, so each is named once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cGZWin;

namespace shell {

class NewObjectsNotice {
public:
    // The dialog's answer.
    static constexpr int32_t kOk = 3;
    // The interface picture beside the names.
    static constexpr int32_t kPictureId = 3;

    // The message: the names past the first `told`, each followed by a
    // line break; empty when the list holds no more than that.
    static std::string Message(const std::vector<std::string>& names, int32_t told);

    // A modal picture dialog titled `title` with the message and an OK
    // button, ready for the window manager (the caller destroys it).
    static cGZWin* MakeDialog(const std::string& title, const std::string& message);
};

}  // namespace shell
