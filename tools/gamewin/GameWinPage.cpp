/*
 * Maps the names of pages to functions that construct them. A lookup walks one constant table and
 * constructs only the entry that matches, and the list of names is read from the same table, so a
 * page added there can be both made and listed. A page comes back unbuilt: the caller owns it and
 * still has to call Build to get its window.
 */
#include "GameWinPage.h"

#include "ActionIconsPage.h"
#include "CreditsPage.h"
#include "EventLogPage.h"
#include "DeveloperPages.h"
#include "PeoplePages.h"
#include "CPanelPage.h"
#include "ArchPage.h"
#include "BudgetPage.h"
#include "CameraPage.h"
#include "HelpPage.h"
#include "PipPage.h"
#include "CatalogPages.h"
#include "AlbumPage.h"
#include "PictureDialogPage.h"
#include "FamilyScreensPage.h"
#include "TextWrapPage.h"
#include "TriRadioPage.h"
#include "TutorialIconPage.h"

namespace {

// A plain function pointer is enough for make, because the table's lambdas capture nothing and so
// convert to one.
struct GameWinPageEntry {
    const char* name;
    std::unique_ptr<GameWinPage> (*make)();
};

// Serves pages with a default constructor; those that need an argument get a lambda in the table
// instead.
template <typename T>
std::unique_ptr<GameWinPage> MakeGameWinPageOf() {
    return std::make_unique<T>();
}

// Several names can share a class: arch and roof both make an ArchPage, with false and true. Names
// must stay unique, as a second entry with the same name would be listed but never made.
const GameWinPageEntry kGameWinPages[] = {
    {"textwrap", MakeGameWinPageOf<TextWrapPage>},
    {"triradio", MakeGameWinPageOf<TriRadioPage>},
    {"actionicons", MakeGameWinPageOf<ActionIconsPage>},
    {"credits", MakeGameWinPageOf<CreditsPage>},
    {"eventlog", MakeGameWinPageOf<EventLogPage>},
    {"memview", MakeGameWinPageOf<MemViewPage>},
    {"sweepmeter", MakeGameWinPageOf<SweepMeterPage>},
    {"tileinfo", MakeGameWinPageOf<TileInfoPage>},
    {"people", MakeGameWinPageOf<PeoplePage>},
    {"deltameter", MakeGameWinPageOf<DeltaMeterPage>},
    {"editbio", MakeGameWinPageOf<EditBioPage>},
    {"cpanel", [] { return std::unique_ptr<GameWinPage>(std::make_unique<CPanelPage>(true)); }},
    {"viewcontrol", [] { return std::unique_ptr<GameWinPage>(std::make_unique<CPanelPage>(false)); }},
    {"tutorialicon", MakeGameWinPageOf<TutorialIconPage>},
    {"arch", [] { return std::unique_ptr<GameWinPage>(std::make_unique<ArchPage>(false)); }},
    {"roof", [] { return std::unique_ptr<GameWinPage>(std::make_unique<ArchPage>(true)); }},
    {"budget", MakeGameWinPageOf<BudgetPage>},
    {"help", MakeGameWinPageOf<HelpPage>},
    {"camera", MakeGameWinPageOf<CameraPage>},
    {"options", MakeGameWinPageOf<OptionsPage>},
    {"pip", MakeGameWinPageOf<PipPage>},
    {"catalog", MakeGameWinPageOf<CatalogPage>},
    {"catalogpopup", MakeGameWinPageOf<CatalogPopupPage>},
    {"livepopup", MakeGameWinPageOf<LivePopupPage>},
    {"dispose", MakeGameWinPageOf<DisposePage>},
    {"album", MakeGameWinPageOf<AlbumPage>},
    {"picturedialog", MakeGameWinPageOf<PictureDialogPage>},
    {"designcharacter", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kDesignCharacter)); }},
    {"designfamily", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kDesignFamily)); }},
    {"familybin", [] { return std::unique_ptr<GameWinPage>(new FamilyScreensPage(FamilyScreensPage::kFamilyBin)); }},
};

}  // namespace

// The match is exact and case-sensitive; an unknown name gives null.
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
