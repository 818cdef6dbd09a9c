#include "GameWinPage.h"

#include "ActionIconsPage.h"
#include "FamilyScreensPage.h"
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
    {"designcharacter", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kDesignCharacter)); }},
    {"designfamily", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kDesignFamily)); }},
    {"familybin", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kFamilyBin)); }},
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
