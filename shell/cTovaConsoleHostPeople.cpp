// The console commands that work on the lot's people as wholes: their
// bodies read again from the character files, and the selected person
// opened in create-a-character.
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "shell/cDDDTovaView.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaConsoleHost.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/cXPerson.h"
#include "ui/cGZWinMgrW95.h"

namespace {

// The reload's steps on the game's lot: the view drawn afresh, every person
// standing there released and built again.
class LotReloadHost : public tova::iCharacterReloadHost {
public:
    // Either pointer may be null: without a viewer ClearHouseView does nothing, and without a
    // module the list of people is empty.
    LotReloadHost(tova::HouseViewer* viewer, tova::ObjectModule* module) : mpViewer(viewer), mpModule(module) {}

    void ClearHouseView() override {
        if (mpViewer) mpViewer->InvalidateAll();
    }
    // The list is gathered anew at each call, in the module's object order. The pointers still
    // belong to the lot.
    std::vector<tova::cXPerson*> PersonsOnLot() const override {
        std::vector<tova::cXPerson*> people;
        if (!mpModule) return people;
        // The IsPerson test is what makes the downcast valid.
        for (tova::cXObject* o = mpModule->FirstObject(); o != nullptr; o = o->GetNext())
            if (o->IsPerson()) people.push_back(static_cast<tova::cXPerson*>(o));
        return people;
    }
    void ReleaseBody(tova::cXPerson& person) override { person.Animator().ReleaseBody(); }
    void BuildBody(tova::cXPerson& person) override { person.Animator().BuildBody(); }

private:
    tova::HouseViewer* mpViewer;
    tova::ObjectModule* mpModule;
};

}  // namespace

bool cTovaConsoleHost::ReloadPeople() {
    tova::GlobalContext* context = mApp.Context();
    tova::cShellStartupServices* startup = mApp.Startup();
    if (!context || !startup) return false;
    LotReloadHost host(context->houseViewer, Module());
    if (!startup->ReloadCharacters(host)) return false;
    // Reset only once the reload has succeeded, so a failed one leaves the earlier count for
    // Describe.
    mnPeopleReloaded = 0;
    // Counted by walking the lot again afterwards; a person left without a body is not included.
    for (tova::cXPerson* person : host.PersonsOnLot())
        if (person->Animator().GetBody() != nullptr) ++mnPeopleReloaded;
    return true;
}

void cTovaConsoleHost::EditSelectedPerson() {
    FamilyContext* families = GetFamilyContext();
    PersonTable* people = families ? families->people : nullptr;
    const int32_t index = people ? people->GetSelectedPersonIndex() : -1;
    shell::cDDDTovaView* view = mApp.GameView();
    // Tested before anything is created or remembered, so leaving here needs no cleanup. The index
    // is -1 when there is no family context or person table.
    if (index < 0 || !view) return;

    // Create-a-character may move the house view: it comes back as it was.
    tova::GlobalContext* context = mApp.Context();
    tova::HouseViewer* viewer = context ? context->houseViewer : nullptr;
    int32_t zoom = 0, rotation = 0, scrollX = 0, scrollY = 0;
    if (viewer) {
        zoom = viewer->GetZoom();
        rotation = viewer->GetRotation();
        viewer->GetScrollOffset(scrollX, scrollY);
    }

    // Stays empty when the person has no data or no family is found; the dialog opens all the
    // same.
    std::string familyName;
    const int16_t* data = people->GetPersonData(index);
    const tova::Family* family =
        data && families->neighborhood ? families->neighborhood->FindFamily(data[tova::kPersonDataFamily]) : nullptr;
    if (family) familyName = family->GetName();

    auto* dialog = new cWinDesignCharacter();
    dialog->SetPerson(index, true);
    dialog->SetFamilyName(familyName);
    // Only the view's size is used, with the corner at 0, 0: a view from 10 to 810 across gives a
    // width of 800.
    const cRZRect& area = view->GetArea();
    dialog->SetArea(0, 0, area.right - area.left, area.bottom - area.top);
    // A dialog whose Init fails is not shown but still goes through the cleanup below.
    if (dialog->Init()) mApp.ShowDialog(dialog, true, 0);
    cGZWinMgrW95* mgr = GZWinMgr();
    // The dialog is freed here only when there is no window manager or it did not destroy the
    // window; doing both would free it twice.
    if (!mgr || !mgr->DestroyWin(dialog)) {
        dialog->Shutdown();
        delete dialog;
    }

    if (viewer) {
        if (viewer->GetZoom() != zoom) viewer->SetZoom(zoom, true);
        if (viewer->GetRotation() != rotation) viewer->SetRotation(rotation, true);
        // The offset is read again after zoom and rotation are restored, because restoring them
        // may have moved it. Scrolling must therefore stay the last of the three.
        int32_t x = 0, y = 0;
        viewer->GetScrollOffset(x, y);
        if (x != scrollX || y != scrollY) viewer->SetScroll(scrollX, scrollY, true);
        viewer->InvalidateAll();
    }
}
