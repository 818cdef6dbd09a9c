// Telling the player of new objects: after a lot loads, the objects that
// came into the catalogue from beyond the game's own folders since the last
// notice are named in a picture dialog, and the options record keeps how
// many the player was told of, so each is named once. However many there
// are and however long their names, the dialog fits the screen: long names
// are cut short and the list comes a page at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cGZWin;

namespace shell {

class NewObjectsNotice {
public:
    // The dialog's answers: the player is done, or asks for the next page.
    static constexpr int32_t kOk = 3;
    static constexpr int32_t kMore = 5;
    // The interface picture beside the names.
    static constexpr int32_t kPictureId = 3;
    // The longest name shown whole, in characters, and the names on a page.
    static constexpr size_t kNameLength = 40;
    static constexpr size_t kNamesPerPage = 10;

    // The message: the names past the first `told`, each followed by a
    // line break; empty when the list holds no more than that.
    static std::string Message(const std::vector<std::string>& names, int32_t told);

    // A name as the list shows it: on one line, and past kNameLength
    // characters cut to fewer with "..." after them.
    static std::string ShortName(const std::string& name);

    // The pages' messages for the names past the first `told`, shortened,
    // kNamesPerPage to a page; none when there is nothing new.
    static std::vector<std::string> Pages(const std::vector<std::string>& names, int32_t told);

    // A modal picture dialog titled `title` with a page's message, its
    // picture, an OK button that Return and Escape press too, and with
    // `more` a button for the next page (the caller destroys it).
    static cGZWin* MakeDialog(const std::string& title, const std::string& message, bool more);
};

}  // namespace shell
