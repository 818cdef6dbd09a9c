/*
 * Keeps one popup window in the view that shows the held object and what disposing of it gives.
 * Show stores the object's id and refund flag, makes or reuses the window and gives it this class
 * as subject and host, through which it can ask for name, value, picture and disposal. The object
 * is kept by id and looked up again for each question, so no pointer to it is held between calls.
 * The view can destroy the window on its own, so the stored pointer is checked with the window
 * manager before the window is used.
 */
#include "shell/cTovaSellPopup.h"

#include <algorithm>

#include "gamedata/ObjectDefinition.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/Product.h"
#include "shell/ProductPictures.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "ui/cGZWin.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/tools/cMoveTool.h"

namespace shell {

cTovaSellPopup::cTovaSellPopup(CPState& state, ProductPictures& pictures, cGZWin* view, cIGZFont* font,
                               int32_t language)
    : mState(state), mPictures(pictures), mpView(view), mpFont(font), mnLanguage(language) {}

cTovaSellPopup::~cTovaSellPopup() {
    // The window speaks of this object: it goes first, unless the view
    // took it along already.
    if (windows::cWinDisposePopup* popup = LiveWindow(); popup != nullptr && popup->GetParent() != nullptr)
        popup->GetParent()->DeleteChild(popup);
    mpPopup = nullptr;
}

// Id 0 stands for nothing held. Null also comes back without a simulator or module, so callers
// have to test the result.
tova::cXObject* cTovaSellPopup::Object() const {
    tova::cSimulator* sim = mState.GetLinks().simulator;
    tova::ObjectModule* module = sim != nullptr ? sim->GetObjectModule() : nullptr;
    return module != nullptr && mnObject != 0 ? module->GetObjectById(static_cast<int16_t>(mnObject)) : nullptr;
}

windows::cWinDisposePopup* cTovaSellPopup::LiveWindow() {
    // The view destroys its children when it goes, the popup with them.
    cGZWinMgrW95* mgr = GZWinMgr();
    // Clearing the pointer here lets MakeWindow build a new popup after the view has destroyed the
    // old one.
    if (mpPopup != nullptr && (mgr == nullptr || !mgr->IsWin(mpPopup))) mpPopup = nullptr;
    return mpPopup;
}

// The cast gives null both for no tool and for a tool of another kind; IsMoveToolCurrent rests on
// that.
cMoveTool* cTovaSellPopup::MoveTool() const { return dynamic_cast<cMoveTool*>(mState.GetToolObject()); }

bool cTovaSellPopup::MakeWindow() {
    if (LiveWindow() != nullptr) return true;
    if (mpView == nullptr) return false;
    mpPopup = new windows::cWinDisposePopup(*this);
    mpPopup->SetFont(mpFont);
    if (!mpView->AddChild(mpPopup)) {
        mpPopup = nullptr;
        return false;
    }
    return mpPopup->Init();
}

void cTovaSellPopup::Show(int32_t object, bool shown, bool refund, float factor) {
    // The id must be stored before the test below, because Object() reads it; Hide sets it back to
    // 0 if the test fails.
    mnObject = object;
    mbRefund = refund;
    // MakeWindow comes last, so no window is built for a report that shows nothing or names an
    // unknown object.
    if (!shown || Object() == nullptr || !MakeWindow()) {
        Hide();
        return;
    }
    // In the control panel: over its sub-panel row along the view's
    // bottom right, where the catalogue stands while nothing is held.
    const int32_t w = windows::cWinDisposePopup::kWidth, h = windows::cWinDisposePopup::kHeight;
    const int32_t right = mpView->Width(), bottom = mpView->Height();
    mpPopup->SetArea(right - w, bottom - h, right, bottom);
    // Both flags: a price shows only when the tool pays one back.
    mpPopup->SetObject(this, true, refund, refund ? factor : 0.0f);
    mpPopup->SetFlag(kGZWinAlwaysRedraw, true);
    mpPopup->Show();
    mpView->MoveChildToTop(mpPopup);
    mpPopup->StartRise();
}

void cTovaSellPopup::Hide() {
    // Cleared even when there is no window, so that Object() and IsShown() stop answering for the
    // old object.
    mnObject = 0;
    if (LiveWindow() == nullptr) return;
    mpPopup->SetObject(nullptr, false, false, 0.0f);
    mpPopup->Hide();
}

// Being const, this cannot drop a dead pointer as LiveWindow does, so it asks the window manager
// itself before touching the window.
bool cTovaSellPopup::IsShown() const {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mpPopup != nullptr && mnObject != 0 && mgr != nullptr && mgr->IsWin(mpPopup) && mpPopup->IsVisibleUpward();
}

std::string cTovaSellPopup::GetSentence() const { return IsShown() ? mpPopup->GetSentence() : std::string(); }

int32_t cTovaSellPopup::GetPrice() const { return IsShown() ? mpPopup->GetPrice() : 0; }

const Product* cTovaSellPopup::HeldProduct() const {
    tova::cXObject* object = Object();
    Catalog* catalog = mState.GetCatalog();
    if (object == nullptr || catalog == nullptr || object->GetDefinition() == nullptr) return nullptr;
    tova::ObjectDefinition* definition = object->GetDefinition();
    // The object's own entry wins; the master definition is tried only for a group part that has
    // none.
    if (const Product* product = catalog->FindEntry(definition)) return product;
    return definition->IsGroupPart() ? catalog->FindEntry(definition->GetMasterDefinition()) : nullptr;
}

bool cTovaSellPopup::GetProductName(std::string& name) const {
    const Product* product = HeldProduct();
    if (product == nullptr) return false;
    name = product->GetName();
    return true;
}

int16_t cTovaSellPopup::GetCurrentValue() const {
    // The value the tool refunds from, so that the sentence and the money
    // agree even for an object that has lost value.
    const tova::cXObject* object = Object();
    const int32_t value = object != nullptr ? object->GetSaleValue() : 0;
    // Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

bool cTovaSellPopup::PassesSaleTest() const {
    tova::cXObject* object = Object();
    return object != nullptr && object->CanDelete();
}

void cTovaSellPopup::DrawCatalogPicture(cGZBuffer& target, const cRZRect& area) {
    tova::cXObject* object = Object();
    if (object == nullptr || object->GetDefinition() == nullptr) return;
    const Product* product = HeldProduct();
    cGZBuffer* picture =
        product != nullptr ? mPictures.MakeProductPicture(*product) : mPictures.MakePicture(*object->GetDefinition());
    if (picture == nullptr) return;
    const int32_t w = picture->Width(), h = picture->Height();
    // Centres the picture: 60 wide in an area from 10 to 110 gives x = 10 + (100 - 60) / 2 = 30. A
    // larger picture gets a negative offset and reaches over both sides.
    const int32_t x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    target.Blit(*picture, {0, 0, w, h}, {x, y, x + w, y + h});
    picture->Release();
}

void cTovaSellPopup::DisposeHeldObject() {
    // With another tool current there is nothing to remove, and the call does nothing.
    if (cMoveTool* tool = MoveTool()) tool->RemoveCarried();
}

}  // namespace shell
