/*
 * Opens one of three family dialogs over a neighbourhood read from the data root. Build loads the
 * neighbourhood, may swap the unhoused families for made-up ones, publishes the context and host
 * through global pointers, and only then creates the dialog that the page's kind asks for. World
 * owns everything those pointers refer to, so it has to live as long as they are set. State then
 * answers from whichever dialog was built.
 */
#include "FamilyScreensPage.h"

#include "gamedata/Family.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cPickFamilyList.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "neighborhood/cWinDesignFamily.h"
#include "neighborhood/cWinPickFamily.h"
#include "ui/controls/cGZWinScrollbar.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cIGZFontSys.h"

namespace {

// Every neighbour counts as a person: no catalogue is loaded.
class FamilyPageServices : public tova::NeighborhoodServices {
public:
    // Any guid is found and handed back in the answer, so no lookup can fail.
    std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
        return tova::PersonDefinitionInfo{guid, "", false, ""};
    }
};

}  // namespace

// The order of members matters: hood is constructed with services, so services must come first,
// and it is then also destroyed after hood.
struct FamilyScreensPage::World {
    FamilyPageServices services;
    tova::Neighborhood hood{services};
    PersonTable people;
    FamilyContext operations;
    FamilyScreenHost host;
};

FamilyScreensPage::FamilyScreensPage(Kind kind) : mKind(kind) {}

FamilyScreensPage::~FamilyScreensPage() {
    // The globals point into World, so they are cleared here, before the members are destroyed.
    // This clears them whoever set them last, so two of these pages should not be alive together.
    if (mpWorld) {
        family_screens::SetHost(nullptr);
        SetFamilyContext(nullptr);
    }
}

bool FamilyScreensPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpWorld = std::make_unique<World>();
    World& w = *mpWorld;
    w.hood.SetPath((context.dataRoot + "/UserData/Neighborhood.iff").c_str());
    if (w.hood.Init() != 0) {
        error = "no neighbourhood in " + context.dataRoot;
        return false;
    }
    // A negative count leaves the bin as the data root has it, while 0 empties it.
    if (mKind == kFamilyBin && context.families >= 0) {
        // Only the made-up families stand in the bin (in memory).
        std::vector<tova::Family*> unhoused;
        // The families are collected first and removed afterwards, because removing one while
        // looping over the list could invalidate the loop. Family number 0 and families with a lot
        // are kept.
        for (const auto& family : w.hood.Families())
            if (family->number != 0 && family->lot == 0) unhoused.push_back(family.get());
        for (tova::Family* family : unhoused) w.hood.RemoveFamily(family);
        for (int32_t i = 0; i < context.families; ++i)
            if (tova::Family* family = w.hood.NewFamily()) family->SetName(("Family " + std::to_string(i + 1)).c_str());
    }
    // Built after the bin has been changed, so that the table is made from the final set of
    // families.
    w.people.Build(w.hood, &w.services);
    w.operations.neighborhood = &w.hood;
    w.operations.people = &w.people;
    SetFamilyContext(&w.operations);
    // The game's start-up gives the controls their fonts; here the page does.
    for (int32_t kind : {cIGZWinCtrlMgr::kFontLabel, cIGZWinCtrlMgr::kFontDialog})
        if (!GetWinCtrlMgr()->GetFont(kind))
            if (cIGZFontSys* fonts = GZGetFontSys()) GetWinCtrlMgr()->SetFont(kind, fonts->GetFont({5, 12, 0, 0}));
    w.host.language = 1;
    family_screens::SetHost(&w.host);

    cWinFamilyDialog* dialog = nullptr;
    if (mKind == kDesignCharacter) {
        auto* character = new cWinDesignCharacter();
        // The person and family name are set before AddChild, since that call is where the dialog
        // builds itself and can fail.
        character->SetPerson(0, false);
        character->SetFamilyName("Baker");
        dialog = character;
    } else if (mKind == kDesignFamily) {
        dialog = new cWinDesignFamily();
    } else {
        dialog = new cWinPickFamily();
    }
    dialog->SetArea(0, 0, context.width, context.height);
    if (!ground.AddChild(dialog)) {
        error = "the dialog did not build (its texts or pictures are missing)";
        return false;
    }
    dialog->Show();
    // Set only once the dialog has built. After a failure it stays null, so Focus returns null and
    // State finds no dialog and answers with an empty string.
    mpDialog = dialog;
    // The casts recover the concrete type, since each dialog offers different controls by name;
    // "cancel" is the one name all three share.
    if (auto* character = dynamic_cast<cWinDesignCharacter*>(dialog)) {
        mNamed["done"] = character->GetButton(cWinDesignCharacter::kDone);
        mNamed["cancel"] = character->GetButton(cWinDesignCharacter::kCancel);
        mNamed["zodiac"] = character->GetZodiacButton();
        mNamed["name"] = character->GetNameField();
    } else if (auto* family = dynamic_cast<cWinDesignFamily*>(dialog)) {
        mNamed["new-member"] = family->GetButton(cWinDesignFamily::kAdd);
        mNamed["done"] = family->GetButton(cWinDesignFamily::kDone);
        mNamed["cancel"] = family->GetButton(cWinDesignFamily::kCancel);
        mNamed["name"] = family->GetNameField();
    } else if (auto* bin = dynamic_cast<cWinPickFamily*>(dialog)) {
        mNamed["new-family"] = bin->GetButton(cWinPickFamily::kCreate);
        mNamed["move-in"] = bin->GetButton(cWinPickFamily::kMoveIn);
        mNamed["delete"] = bin->GetButton(cWinPickFamily::kDelete);
        mNamed["cancel"] = bin->GetButton(cWinPickFamily::kClose);
        mNamed["list"] = bin->GetList();
    }
    return true;
}

std::string FamilyScreensPage::State(const std::string& name) const {
    if (auto* bin = dynamic_cast<cWinPickFamily*>(mpDialog)) {
        cPickFamilyList* list = bin->GetList();
        if (name == "rows") return std::to_string(list->GetCount());
        if (name == "first") return std::to_string(list->GetFirstRow());
        if (name == "selected") return std::to_string(list->GetSelectedRow());
        // A missing scrollbar and a hidden one both give 0.
        if (name == "scrollbar") return list->GetScrollbar() && list->GetScrollbar()->TestFlag(kGZWinVisible) ? "1" : "0";
    }
    if (auto* character = dynamic_cast<cWinDesignCharacter*>(mpDialog))
        if (name == "points") return std::to_string(character->PointsLeft());
    return "";
}
