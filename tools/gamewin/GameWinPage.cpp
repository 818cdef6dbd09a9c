#include "GameWinPage.h"

#include "ActionIconsPage.h"
#include "AlbumPage.h"
#include "PictureDialogPage.h"
#include "TextWrapPage.h"
#include "TriRadioPage.h"

namespace {

struct GameWinPageEntry {
    const char* name;
    std::unique_ptr<GameWinPage> (*make)();
};

template <typename T>
std::unique_ptr<GameWinPage> MakeGameWinPageOf() {
    return std::make_unique<T>();
}

const GameWinPageEntry kGameWinPages[] = {
    {"textwrap", MakeGameWinPageOf<TextWrapPage>},
    {"triradio", MakeGameWinPageOf<TriRadioPage>},
    {"actionicons", MakeGameWinPageOf<ActionIconsPage>},
    {"album", MakeGameWinPageOf<AlbumPage>},
    {"picturedialog", MakeGameWinPageOf<PictureDialogPage>},
};

}  // namespace

std::unique_ptr<GameWinPage> MakeGameWinPage(const std::string& name) {
    for (const GameWinPageEntry& e : kGameWinPages)
        if (name == e.name) return e.make();
    return nullptr;
}

std::vector<std::string> GameWinPageNames() {
    std::vector<std::string> names;
    for (const GameWinPageEntry& e : kGameWinPages) names.push_back(e.name);
    return names;
}
