// The main view's keys that act on the lot view: the drawing switches "a"
// and "s", Enter's highlight of the selected person, and the stalker camera
// on F7 and F8.
#include <string>

#include "gamedata/GlobalContext.h"
#include "houseview/HouseStalkerView.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingSettings.h"
#include "houseview/cStalkerCam.h"
#include "shell/cDDDTovaView.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaViewGame.h"
#include "shell/iLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/cXPerson.h"
#include "windows/cWinPeople.h"
#include "windows/iPeoplePanelHost.h"
#include "world/cFixedWorld.h"

namespace shell {

namespace {

constexpr uint32_t kKeyF8 = 119;
constexpr uint32_t kShiftKey = 1;

}  // namespace

// Null without a lot view, without a tool viewer, or when that viewer is no HouseViewer, so
// callers test the result.
tova::HouseViewer* cTovaViewGame::Viewer() const {
    iLotView* lot = GetLotView();
    return lot != nullptr ? dynamic_cast<tova::HouseViewer*>(lot->GetToolViewer()) : nullptr;
}

void cTovaViewGame::ToggleViewSwitch(char which) {
    tova::HouseViewer* viewer = Viewer();
    if (which == 'a') {
        // The sprite switch is global and flips even without a viewer; "s" belongs to the viewer
        // and needs one.
        tova::SetSpriteAntialias(tova::gSpriteAntialias == 0);
    } else if (which == 's' && viewer != nullptr) {
        viewer->Switches().staticPass = !viewer->Switches().staticPass;
    }
    if (viewer != nullptr) viewer->InvalidateAll();
}

bool cTovaViewGame::HasSelectedPerson() const {
    tova::ObjectModule* module = mContext.simulator != nullptr ? mContext.simulator->GetObjectModule() : nullptr;
    return module != nullptr && module->GetSelectedPerson() != nullptr;
}

// Takes the selection from the people panel's host, where HasSelectedPerson asks the object
// module; a negative index means nobody is selected.
void cTovaViewGame::HighlightSelectedPerson() {
    cTovaSubPanels* panels = mApp.SubPanels();
    windows::cWinPeople* people = panels != nullptr ? panels->GetPeople() : nullptr;
    if (people == nullptr) return;
    const int32_t selected = people->GetHost().GetSelectedPerson();
    if (selected >= 0) people->HighlightPerson(selected);
}

void cTovaViewGame::StalkerCamera(uint32_t key, uint32_t modifiers) {
    tova::HouseViewer* viewer = Viewer();
    if (key == kKeyF8) {
        // F8 acts only once F7 has made the camera and it follows someone. Shift is tested as a
        // bit, so other modifiers held with it do not matter.
        if (mpStalker == nullptr || mpStalker->GetObjectId() == tova::cStalkerCam::kNoObject) return;
        if ((modifiers & kShiftKey) != 0) mpStalker->SetFileName("");
        else mpStalker->TakePicture();
        return;
    }
    // The camera draws the lot through the people's 3D device: none, no camera.
    if (viewer == nullptr || viewer->GetPeople() == nullptr || viewer->GetWorld() == nullptr) return;
    // Kept for the test further down: a camera made by this very press is not one to switch off.
    const bool made = mpStalker == nullptr;
    if (made) {
        // The camera is built on the view, so the view comes first. Both stay when following
        // stops, and later presses reuse them.
        mpStalkerView = std::make_unique<tova::HouseStalkerView>(*viewer, viewer->Parts().module);
        mpStalker = std::make_unique<tova::cStalkerCam>(*mpStalkerView);
    }
    // The camera's point: where the followed person stands on the lot.
    const auto point = [&]() {
        // The followed id is read when this is called, so its place around Follow matters: before
        // Follow(kNoObject) it still finds the old person, after Follow with a new id the new one.
        TileLocation tile;
        mpStalkerView->GetObjectTile(mpStalker->GetObjectId(), tile);
        return tile.GetCenterPoint();
    };
    const int32_t followed = mpStalker->GetObjectId();
    const tova::cXPerson* under = tova::GetPersonUnderCursor();
    if (under != nullptr) {
        // With 12 followed, F7 over 12 centres on that person and lets go; F7 over 15 follows 15
        // and scrolls there smoothly.
        if (followed == under->GetId()) {
            viewer->CenterOn(point(), viewer->GetLevel());
            mpStalker->Follow(tova::cStalkerCam::kNoObject);
        } else {
            mpStalker->Follow(under->GetId());
            viewer->CenterOnSmoothly(point(), viewer->GetLevel());
        }
        return;
    }
    if (followed != tova::cStalkerCam::kNoObject && !made) {
        viewer->CenterOn(point(), viewer->GetLevel());
        mpStalker->Follow(tova::cStalkerCam::kNoObject);
        return;
    }
    ShowBox("Please put the cursor over a person before turning on the stalker camera.", "Error", 0);
}

void cTovaViewGame::StepStalkerCamera() {
    // The null test must stay first; IsDue is asked only while someone is followed.
    if (mpStalker == nullptr || mpStalker->GetObjectId() == tova::cStalkerCam::kNoObject || !mpStalker->IsDue())
        return;
    mpStalker->TakePicture();
}

}  // namespace shell
