/*
 * Connects the person designer and the people viewport to the family screens, and turns families,
 * people and open dialogs into text or named windows for scripts. The constructor builds the
 * designer and installs it globally; UsePeopleViewport may follow once a character library is
 * loaded, and the destructor withdraws both. The describing functions look up the installed family
 * context on each call and return an empty list without it. Dialogs register themselves in one
 * shared list, whose last living entry decides which names NamedWindows offers.
 */
#include "neighborhood/FamilyScreenServices.h"

#include <algorithm>
#include <functional>
#include <string>

#include "character/CharacterLibrary.h"
#include "framework/CTGFileManager.h"
#include "gamedata/AppearanceEditor.h"
#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cPickFamilyItem.h"
#include "neighborhood/cPickFamilyList.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "neighborhood/cWinDesignFamily.h"
#include "neighborhood/cWinPickFamily.h"
#include "neighborhood/cWinVitaBtn.h"
#include "ui/cGZWinMgrW95.h"

namespace {

// The suits of the loaded character library, by their "suit-" names.
class LibraryAppearanceHost : public tova::iAppearanceHost {
public:
    explicit LibraryAppearanceHost(std::function<void()> changed) : mChanged(std::move(changed)) {}
    // The list is emptied first, so without a loaded library the caller gets no suits rather than
    // its old contents.
    void GetSuitNames(std::vector<std::string>& out) const override {
        out.clear();
        if (tova::CharacterLibrary* library = tova::CharacterLibrary::Instance())
            for (const auto& [name, entry] : library->Suits()) out.push_back("suit-" + name);
    }
    // The person on the lot is dressed in the new looks at once.
    void LooksChanged() override { mChanged(); }

private:
    // Called without a check, so it must hold a callable; an empty std::function would throw.
    std::function<void()> mChanged;
};

// One list for the whole program, made on first use. It holds plain pointers and owns none of the
// windows.
std::vector<cGZWin*>& FamilyOpenDialogs() {
    static std::vector<cGZWin*> open;
    return open;
}

// Only the name comes through FamilyInfo; friends are not asked for, as the line does not show
// them. Family 3, Jones, on lot 5 with four members gives: family 3 "Jones" lot 5 members 4.
std::string DescribeFamily(tova::Family& family) {
    FamilyInfo info;
    FillFamilyInfo(family, info, false);
    return "family " + std::to_string(family.number) + " \"" + info.name + "\" lot " + std::to_string(family.lot) +
           " members " + std::to_string(family.GetMemberCount());
}

}  // namespace

// The host is made before the designer, which receives it by reference. Members are destroyed in
// reverse order of declaration, so the designer also goes before its host.
cFamilyScreenServices::cFamilyScreenServices(tova::ObjectFolder& catalogue, const std::string& dataRoot)
    : mpHost(std::make_unique<LibraryAppearanceHost>([this] {
          // The context is fetched at each change rather than stored, so a context installed later
          // is the one used. The designer is tested because this callback exists before mpDesigner
          // is filled.
          FamilyContext* context = GetFamilyContext();
          if (context && context->people && mpDesigner) context->people->RebuildPersonModel(mpDesigner->AttachedGuid());
      })),
      mCatalogue(catalogue) {
    std::string root = dataRoot;
    // Both "data" and "data/" lead to "data/Textures"; an empty root stays empty and gives the
    // relative "Textures".
    if (!root.empty() && root.back() != '/') root += '/';
    // The editor offers the skin textures the data-file manager knows.
    const std::string textures = root + "Textures";
    CTGFileManager::Global().AddDirectory(textures.c_str(), false, false);
    mpDesigner = std::make_unique<cPersonDesigner>(catalogue, *mpHost, std::vector<std::string>{textures});
    SetPersonDesigner(mpDesigner.get());
}

// Works once: without a library, or when a viewport already exists, it returns and leaves
// everything as it was. A call made too early can therefore be repeated after the library is
// loaded.
void cFamilyScreenServices::UsePeopleViewport(cGZBuffer& work, Viewport3D& viewport, cPersonViewport::ViewSource view) {
    tova::CharacterLibrary* library = tova::CharacterLibrary::Instance();
    if (!library || mpViewport) return;
    // Captures the catalogue by reference, so the catalogue must outlive the viewport. An unknown
    // GUID yields null instead of body strings.
    auto bodyStrings = [&catalogue = mCatalogue](uint32_t guid) -> StringSet* {
        tova::ObjectDefinition* definition = catalogue.FindByGUID(guid);
        return definition ? definition->GetBodyStrings() : nullptr;
    };
    mpViewport = std::make_unique<cPersonViewport>(work, viewport, *library, bodyStrings, std::move(view));
    SetPersonPreviewRenderer(mpViewport.get());
    // The person table gets the viewport only if a context with people is installed by now; the
    // preview renderer is set either way.
    if (FamilyContext* context = GetFamilyContext(); context && context->people) {
        context->people->SetHeadViewport(mpViewport.get());
        context->people->SetBodyRenderer(mpViewport.get());
    }
}

// This body runs before the members are destroyed, so the pointers handed out are withdrawn while
// the viewport and designer still exist.
cFamilyScreenServices::~cFamilyScreenServices() {
    if (mpViewport) {
        // Cleared only while it is still this viewport, so a renderer installed by someone else
        // since then stays in place.
        if (GetPersonPreviewRenderer() == mpViewport.get()) SetPersonPreviewRenderer(nullptr);
        if (FamilyContext* context = GetFamilyContext(); context && context->people) {
            context->people->SetHeadViewport(nullptr);
            context->people->SetBodyRenderer(nullptr);
        }
    }
    SetPersonDesigner(nullptr);
}

namespace family_screens {

std::vector<std::string> DescribeFamilies() {
    std::vector<std::string> out;
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood) return out;
    // Family number 0 is left out of the listing, here and in DescribeLotFamily.
    for (const auto& family : context->neighborhood->Families())
        if (family->number != 0) out.push_back(DescribeFamily(*family));
    return out;
}

std::vector<std::string> DescribePersons() {
    std::vector<std::string> out;
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood || !context->people) return out;
    PersonTable& people = *context->people;
    for (int32_t i = 0; i < people.Count(); ++i) {
        // May be null; the line is still written, with family 0.
        const tova::Neighbor* n = people.GetNeighborRecord(i);
        // Age and personality points (neat, outgoing, active, playful,
        // nice) as the person's data holds them, for the families a player
        // meets to be told apart from template copies.
        const int16_t* data = people.GetPersonData(i);
        std::string traits;
        if (data) {
            traits = " age " + std::to_string(people.GetPersonAge(i)) + " personality";
            // Integer division turns stored values into whole points: 750 prints as 7, and 99 as
            // 0.
            for (const int32_t field : cWinDesignCharacter::kPersonalityFields)
                traits += " " + std::to_string(data[field] / 100);
        }
        out.push_back("person " + std::to_string(i) + " \"" + people.GetPersonFullName(i) + "\" family " +
                      std::to_string(n ? n->personData[tova::kPersonDataFamily] : 0) + traits);
    }
    return out;
}

// Lot numbers start at 1 here: zero or less returns nothing, so families whose lot is 0 cannot be
// listed this way. Each family carrying the lot number gets its own line.
std::vector<std::string> DescribeLotFamily(int32_t lot) {
    std::vector<std::string> out;
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood || lot <= 0) return out;
    for (const auto& family : context->neighborhood->Families())
        if (family->number != 0 && family->lot == lot) out.push_back(DescribeFamily(*family));
    return out;
}

void AddOpenDialog(cGZWin* dialog) { FamilyOpenDialogs().push_back(dialog); }

// Compares pointers only and never touches the window. Every entry equal to the dialog goes, the
// others keep their order, and an unlisted dialog changes nothing.
void RemoveOpenDialog(cGZWin* dialog) {
    auto& open = FamilyOpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), dialog), open.end());
}

std::vector<std::pair<std::string, cGZWin*>> NamedWindows() {
    std::vector<std::pair<std::string, cGZWin*>> out;
    // Entries the window manager no longer knows are dropped from the end until a living one is on
    // top; older ones beneath it are not checked. Without a manager nothing is dropped.
    auto& open = FamilyOpenDialogs();
    cGZWinMgrW95* mgr = GZWinMgr();
    while (!open.empty() && mgr && !mgr->IsWin(open.back())) open.pop_back();
    if (open.empty()) return out;
    cGZWin* top = open.back();
    // Leaves out windows that are null, so a script sees only names that lead to a window. The
    // name is copied into the result, which lets the trait loop pass a temporary string.
    auto add = [&out](const char* name, cGZWin* window) {
        if (window) out.emplace_back(name, window);
    };
    // The top dialog's class picks the set of names, so "done" or "cancel" means the button of
    // that dialog alone. A dialog of another class gives an empty list.
    if (auto* character = dynamic_cast<cWinDesignCharacter*>(top)) {
        add("done", character->GetButton(cWinDesignCharacter::kDone));
        add("cancel", character->GetButton(cWinDesignCharacter::kCancel));
        add("sex0", character->GetButton(cWinDesignCharacter::kSex0));
        add("sex1", character->GetButton(cWinDesignCharacter::kSex1));
        add("age0", character->GetButton(cWinDesignCharacter::kAdult));
        add("age1", character->GetButton(cWinDesignCharacter::kChild));
        add("skin0", character->GetButton(cWinDesignCharacter::kSkin0));
        add("skin1", character->GetButton(cWinDesignCharacter::kSkin1));
        add("skin2", character->GetButton(cWinDesignCharacter::kSkin2));
        add("bodyprev", character->GetButton(cWinDesignCharacter::kBodyPrevious));
        add("bodynext", character->GetButton(cWinDesignCharacter::kBodyNext));
        add("headprev", character->GetButton(cWinDesignCharacter::kHeadPrevious));
        add("headnext", character->GetButton(cWinDesignCharacter::kHeadNext));
        add("zodiac", character->GetZodiacButton());
        add("preview", character->GetPreview());
        for (int32_t i = 0; i < cWinDesignCharacter::kWidgetCount; ++i)
            add(("trait" + std::to_string(i)).c_str(), character->GetWidget(i));
    } else if (auto* family = dynamic_cast<cWinDesignFamily*>(top)) {
        add("new-member", family->GetButton(cWinDesignFamily::kAdd));
        add("done", family->GetButton(cWinDesignFamily::kDone));
        add("cancel", family->GetButton(cWinDesignFamily::kCancel));
    } else if (auto* bin = dynamic_cast<cWinPickFamily*>(top)) {
        add("new-family", bin->GetButton(cWinPickFamily::kCreate));
        add("move-in", bin->GetButton(cWinPickFamily::kMoveIn));
        add("cancel", bin->GetButton(cWinPickFamily::kClose));
        // Names follow the position on the visible page, not the family number: with first row 8,
        // "bin1" is item 8 and "bin2" item 9. Rows without an item get no name, and the others
        // keep theirs.
        if (cPickFamilyList* list = bin->GetList())
            for (int32_t r = 0; r < cPickFamilyList::kRowsPerPage; ++r)
                if (cPickFamilyItem* item = list->GetItem(list->GetFirstRow() + r))
                    out.emplace_back("bin" + std::to_string(r + 1), item);
    }
    return out;
}

}  // namespace family_screens
