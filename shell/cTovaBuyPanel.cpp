#include "shell/cTovaBuyPanel.h"

#include "gamedata/ObjectDefinition.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/CatalogWinHost.h"
#include "shell/Product.h"
#include "shell/ProductPictures.h"
#include "ui/cGZWinMgrW95.h"
#include "windows/cWinCatalog.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cTool.h"
#include "windows/cWinCatalogPopup.h"

namespace shell {

cTovaBuyPanel::cTovaBuyPanel(CPState& state, cGZWin& view, std::string dataRoot, cIGZFont* font)
    : mState(state), mView(view), mDataRoot(std::move(dataRoot)), mpFont(font) {}

cTovaBuyPanel::~cTovaBuyPanel() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mpCatalog != nullptr && mgr != nullptr && mgr->IsWin(mpCatalog)) mgr->DestroyWin(mpCatalog);
    mpCatalog = nullptr;
}

bool cTovaBuyPanel::Open() {
    if (mpCatalog != nullptr) return true;
    if (mbOpenFailed) return false;
    Catalog* catalog = mState.GetCatalog();
    if (catalog == nullptr) {
        mbOpenFailed = true;
        return false;
    }
    mpPictures = std::make_unique<ProductPictures>(mDataRoot);
    ProductPictures* pictures = mpPictures.get();
    mpHost = std::make_unique<CatalogWinHost>(mState, *catalog, [pictures](Product& product) {
        tova::ObjectDefinition* definition = product.GetDefinition();
        return definition != nullptr ? pictures->MakePicture(*definition) : pictures->MakeGround();
    });
    auto* window = new windows::cWinCatalog(*mpHost, nullptr);
    window->SetArea(0, mView.Height() - kHeight, mView.Width(), mView.Height());
    window->SetFonts(mpFont, mpFont);
    window->SetPopupView(&mView);
    if (!mView.AddChild(window)) {
        mbOpenFailed = true;
        return false;
    }
    window->Hide();
    mpCatalog = window;
    return true;
}

void cTovaBuyPanel::Step(bool onLot) {
    const bool buying = onLot && mState.GetMode() == CPState::kBuy;
    if (!buying) {
        if (mpCatalog != nullptr && mbShown) {
            mpCatalog->SetAlwaysRedraw(false);
            mpCatalog->Hide();
        }
        mbShown = false;
        mnShownScheme = -1;
        // The buy tool (and what it carries) goes with buy mode.
        if (mpAppliedTool != nullptr && GetCurrentTool() == mpAppliedTool) SetCurrentTool(nullptr);
        mpAppliedTool = nullptr;
        mnAppliedArgument = -2;
        return;
    }
    if (!Open()) return;
    if (!mbShown) {
        mbShown = true;
        // Over the lot's picture, which its sibling draws afresh every frame.
        mpCatalog->SetAlwaysRedraw(true);
        mpCatalog->Show();
    }
    KeepOnTop();
    const int32_t scheme = mpHost->GetScheme(), category = mpHost->GetCategory(), page = mpHost->GetPage();
    if (scheme != mnShownScheme || category != mnShownCategory || page != mnShownPage) {
        mnShownScheme = scheme;
        mnShownCategory = category;
        mnShownPage = page;
        mpCatalog->Refresh();
    }
    // The chosen entry makes the move tool the buying tool: the tool set
    // gets it once, so a carried purchase is not set back every frame.
    if (mState.GetToolObject() != mpAppliedTool || mState.GetToolArgument() != mnAppliedArgument) {
        mpAppliedTool = mState.GetToolObject();
        mnAppliedArgument = mState.GetToolArgument();
        // A tool that is current already starts afresh with its new
        // argument: a purchase goes onto the cursor as it activates.
        if (mpAppliedTool != nullptr && GetCurrentTool() == mpAppliedTool) SetCurrentTool(nullptr);
        mState.Apply(kCPTool);
    }
}

void cTovaBuyPanel::KeepOnTop() {
    // The lot's picture comes forward when it is clicked; the catalogue
    // (which never reorders itself) goes back over it.
    for (cGZWin* child : mView.GetChildren()) {
        if (child == mpCatalog) return;
        if (child->TestFlag(kGZWinVisible) && child != mpCatalog->GetPopup()) break;
    }
    mpCatalog->SetFlag(kGZWinReorderable, true);
    mView.MoveChildToTop(mpCatalog);
    mpCatalog->SetFlag(kGZWinReorderable, false);
}

std::string cTovaBuyPanel::Describe() const {
    if (!mpHost) return std::to_string(mState.GetBuyBrowseMode() == 0 ? mState.GetBuyCategoryA()
                                                                       : mState.GetBuyCategoryB()) +
                        " " + std::to_string(mState.GetBuyScroll());
    return std::to_string(mpHost->GetCategory()) + " " + std::to_string(mpHost->GetPage());
}

}  // namespace shell
