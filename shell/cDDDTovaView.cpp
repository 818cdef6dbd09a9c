// The game's main view: construction, its texts and key map, the scroller,
// the picture-in-picture inset's place and the window messages it takes.
// Input, drawing and commands have files of their own
// (cDDDTovaViewInput.cpp, cDDDTovaViewDraw.cpp, cDDDTovaViewCommands.cpp,
// and the tool tip's cDDDTovaViewToolTip.cpp).
#include "shell/cDDDTovaView.h"

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/EdgeDetectScroller.h"
#include "shell/ScrollingStrategy.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/cWinPictureInPicture.h"

namespace shell {

namespace {

// Added to the height left above the panel, so the visible part reaches this many pixels behind
// the panel's top edge.
constexpr int32_t kTovaViewPanelOverlap = 50;

}  // namespace

cDDDTovaView::cDDDTovaView(CPState& state, iMainViewGame& game, bool demo)
    : mState(state), mGame(game), mbDemo(demo) {
    mFpsTimer.Init(1000);
    // The lot acts on presses over the view itself: a dialog or panel over
    // it holds every press that lands on it.
    SetFlag(kGZWinOwnPressesOnly, true);
}

// Defined here rather than in the header, where the scroller types are only declared: destroying
// the unique_ptr members needs them complete.
cDDDTovaView::~cDDDTovaView() = default;

void cDDDTovaView::LoadTexts() {
    StringSet banner;
    if (tova::LoadUIStringSet(148, "UIText", banner, false)) {
        // A missing or empty text leaves the built-in "Paused" in place.
        if (const char* text = banner.GetString(1); text != nullptr && *text != '\0') mPausedText = text;
        int ms = 0;
        // Only a number above zero replaces the default of 3000 ms.
        if (const char* text = banner.GetString(2); text != nullptr && std::sscanf(text, "%d", &ms) == 1 && ms > 0)
            mnBannerMs = ms;
    }
    StringSet texts;
    if (tova::LoadUIStringSet(154, "UIText", texts, false))
        if (const char* text = texts.GetString(3)) mToolTipFormat = text;
    StringSet keys;
    if (tova::LoadUIStringSet(161, "UIText", keys, true)) LoadKeyMap(keys, -1);
}

void cDDDTovaView::LoadKeyMap(const StringSet& set, int32_t currentLanguage) {
    mKeyMap.clear();
    for (int n = 1; n <= 28; ++n) {
        // Strings 21 to 25 are left out of the key map.
        if (n >= 21 && n <= 25) continue;
        const char* local = set.GetString(n, currentLanguage);
        const char* base = set.GetString(n, 0);
        // Only the first byte of each string counts. Local "z" over base "y" gives a pair that
        // turns z into y; equal bytes need no pair, since MapCharacter returns unmapped characters
        // as they are.
        if (local == nullptr || base == nullptr || *local == '\0' || *base == '\0' || *local == *base) continue;
        mKeyMap.emplace_back(*local, *base);
    }
}

char cDDDTovaView::MapCharacter(char c) const {
    // If two entries share a local character, the earlier string number wins.
    for (const auto& [local, base] : mKeyMap)
        if (local == c) return base;
    return c;
}

void cDDDTovaView::SetScroller(std::unique_ptr<ScrollingStrategy> scroller, std::unique_ptr<iScrollerHost> host) {
    // Replacing the scroller first destroys the old one while its old host still exists; the
    // reverse order would leave it briefly with a dead host. The header declares the host before
    // the scroller for the same reason, as members are destroyed in reverse.
    mpScroller = std::move(scroller);
    mpScrollerHost = std::move(host);
}

void cDDDTovaView::OnPanelHidden(bool hidden) {
    if (mpScroller) mpScroller->ControlPanelHidden(hidden);
    PlacePictureInPicture(hidden);
}

bool cDDDTovaView::CreatePictureInPicture(windows::iPipHost& host, cIGZFont* font) {
    if (mpPip != nullptr) return true;
    auto* pip = new windows::cWinPictureInPicture(host);
    pip->SetFont(font);
    pip->SetArea(0, 0, kPipSize, kPipSize);
    if (!AddChild(pip)) return false;
    if (!pip->Init()) {
        // Already a child by now, the inset is ended through the manager, and mpPip stays null so
        // that a later call can try again.
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(pip);
        return false;
    }
    pip->Hide();
    // Must be set before the placing, which returns at once on a null inset.
    mpPip = pip;
    PlacePictureInPicture(mState.GetPanelHidden());
    return true;
}

void cDDDTovaView::PlacePictureInPicture(bool panelHidden) {
    if (mpPip == nullptr) return;
    const int32_t w = mpPip->Width(), h = mpPip->Height();
    // The inset sits in the lower right corner: just the edge margin from the bottom while the
    // panel is hidden, otherwise higher, by an amount that depends on the language.
    const int32_t above = panelHidden                 ? windows::cWinPictureInPicture::kEdge
                          : mState.IsAsianLanguage() ? windows::cWinPictureInPicture::kAbovePanelAsian
                                                     : windows::cWinPictureInPicture::kAbovePanel;
    const int32_t left = Width() - windows::cWinPictureInPicture::kEdge - w, top = Height() - above - h;
    mpPip->SetArea(left, top, left + w, top + h);
}

uint32_t cDDDTovaView::Hide() {
    mbPainted = false;
    if (mpScroller) mpScroller->Disable();
    if (mpPip != nullptr) mpPip->HideInset();
    return cGZWin::Hide();
}

bool cDDDTovaView::DoMessage(const cGZMessage& message) {
    if (message.type == kGZMsgEndModal) {
        auto* child = reinterpret_cast<cGZWin*>(message.a);
        cGZWinMgrW95* mgr = GZWinMgr();
        // Only a direct child that the manager still knows is ended here; any other message of
        // this type goes on to the base class.
        if (child != nullptr && child->GetParent() == this && mgr != nullptr && mgr->IsWin(child)) {
            child->EndModal();
            mgr->DestroyWin(child);
            return true;
        }
    }
    if (message.type == kGZMsgFadeDone && message.b > 0) {
        cGZWin* panel = mGame.ControlPanel();
        if (panel != nullptr && reinterpret_cast<cGZWin*>(message.a) == panel) {
            // For a view 600 high and a panel of 150 this gives 600 - 150 + 50 = 500, which the
            // house view is then told.
            mnVisibleHeight = Height() - panel->Height() + kTovaViewPanelOverlap;
            mGame.SetViewVisibleHeight(mnVisibleHeight);
            return true;
        }
    }
    return cGZWin::DoMessage(message);
}

bool cDDDTovaView::Shutdown() {
    // The banner comes down while its pointers are still set. The child pointers are then cleared
    // before the base class shuts the window down, so nothing here reaches a child afterwards.
    SetPausedBanner(false, false);
    mpPip = nullptr;
    mpBanner = nullptr;
    mpFpsWindow = nullptr;
    mpAnchor = nullptr;
    if (!mbOptionsSaved) {
        // Set before the save, so repeated or nested shutdowns save the options once.
        mbOptionsSaved = true;
        mGame.SaveOptions();
    }
    return cGZWin::Shutdown();
}

}  // namespace shell
