#include "shell/cTovaDialogShell.h"

#include <algorithm>

#include "shell/CatalogDialogPictures.h"
#include "shell/cTovaApp.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "windows/cGZObjectDialog.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinTextWrap.h"

namespace {

cTovaDialogShell::Announcer gTovaDialogAnnouncer;
// The object dialogs up beside the game, newest last.
std::vector<windows::cGZObjectDialog*> gTovaOpenDialogs;

// One request's dialog window: the picture dialog lives in the window tree,
// this holds a reference to it and destroys it when the request lets go.
class TovaObjectDialogWindow : public tova::iObjectDialogWindow {
public:
    explicit TovaObjectDialogWindow(tova::ObjectDialog& record)
        : mRecord(record), mpDialog(new windows::cGZObjectDialog([this](int32_t id) { mRecord.OnResult(id); })) {
        mpDialog->AddRef();
        if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr())
            mpDialog->Message()->SetFont(controls->GetFont(cIGZWinCtrlMgr::kFontLabel));
        mpDialog->Init();
    }
    ~TovaObjectDialogWindow() override {
        std::erase(gTovaOpenDialogs, mpDialog);
        mpDialog->ForgetOwner();
        cGZWinMgrW95* mgr = GZWinMgr();
        const bool live = mgr == nullptr || mgr->IsWin(mpDialog);
        // A tutorial page that was up sends the icon home from where it stood.
        if (mpIcon != nullptr && live && mpDialog->GetParent() != nullptr && (mgr == nullptr || mgr->IsWin(mpIcon)))
            mpIcon->FlyHomeFrom(mpDialog->GetScreenArea());
        if (mpIcon != nullptr) mpIcon->Release();
        if (mgr && live) {
            // The keys go back to the window it stood in, not to a button of
            // the dialog that is about to go.
            if (cGZWin* parent = mpDialog->GetParent(); parent != nullptr && Holds(mpDialog, mgr->GetFocus()))
                mgr->SetFocus(parent);
            if (Holds(mpDialog, mgr->GetCapture())) mgr->ReleaseCapture(mgr->GetCapture());
            mgr->DestroyWin(mpDialog);
        }
        mpDialog->Release();
    }

    void SetPlacement(int32_t mode, int32_t, int32_t, const tova::DialogRect& rect) override {
        const cRZRect r{rect.left, rect.top, rect.right, rect.bottom};
        mpDialog->SetPlacement(mode, mode == windows::cWinPictureDialog::kCentred ? nullptr : &r);
    }
    void SetTitle(const std::string& title) override {
        mTitle = title;
        mpDialog->SetTitle(title);
    }
    // Only pictures the catalogue made carry pixels the window can draw.
    void SetPicture(const tova::DialogImage& image, const tova::DialogRect* part) override {
        cGZBuffer* pixels = CatalogDialogPictures::PixelsOf(image);
        if (pixels == nullptr) return;
        pixels->AddRef();
        if (part != nullptr)
            mpDialog->SetPictureRect(pixels, cRZRect{part->left, part->top, part->right, part->bottom}, true);
        else
            mpDialog->SetPicture(pixels, true);
    }
    void AddButton(const std::string& caption, int32_t result) override {
        mpDialog->AddButton(caption, result);
        mIds.push_back(result);
    }
    void SetDefaultResult(int32_t result, int32_t extra) override {
        mpDialog->AddCloseButton(result, extra != 0 ? extra : windows::cWinPictureDialog::kCloseImageId);
        // Without the close button's picture an OK button closes it.
        if (mpDialog->FindButton(result) == nullptr) mpDialog->AddButton(windows::cWinPictureDialog::AnswerWord(3), result);
        mIds.push_back(result);
    }
    void SetMessage(const std::string& message) override {
        mpDialog->SetMessage(message);
        mMessage += (mMessage.empty() ? "" : " ") + message;
    }
    void AddTextEntry(const std::string& text, int32_t) override { mpDialog->AddTextField(text, 999); }
    void ChooseAfter(int32_t result, int32_t milliseconds) override { mpDialog->SetAutoPress(result, milliseconds); }
    void BindKey(int32_t key, int32_t result) override { mpDialog->AddKeyShortcut(result, key); }
    void PlaceBeside(const tova::DialogRect& rect) override {
        const cRZRect r{rect.left, rect.top, rect.right, rect.bottom};
        mpDialog->SetPlacement(windows::cWinPictureDialog::kInCorner, &r);
    }
    void SetTranslucent(bool on, int32_t opacity) override {
        // Blending needs the dialog drawn apart from what lies under it.
        mpDialog->SetFlag(kGZWinWantsOwnBuffer, on);
        mpDialog->SetTranslucency(on, static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    }
    std::string EnteredText() const override {
        std::string text;
        mpDialog->GetTextFieldText(999, text);
        return text;
    }

    // The tutorial icon that shows this page (it flies to it and home).
    void AttachTo(windows::cTutorialIcon* icon) {
        if (icon != nullptr) icon->AddRef();
        if (mpIcon != nullptr) mpIcon->Release();
        mpIcon = icon;
    }
    windows::cTutorialIcon* Icon() const { return mpIcon; }
    windows::cGZObjectDialog* Dialog() const { return mpDialog; }
    const std::string& Message() const { return mMessage; }
    tova::ObjectDialog& Record() const { return mRecord; }
    const std::string& Title() const { return mTitle; }
    const std::vector<int32_t>& Ids() const { return mIds; }

private:
    static bool Holds(const cGZWin* dialog, const cGZWin* window) {
        for (const cGZWin* w = window; w != nullptr; w = w->GetParent())
            if (w == dialog) return true;
        return false;
    }

    tova::ObjectDialog& mRecord;
    windows::cGZObjectDialog* mpDialog;
    std::string mTitle;
    std::string mMessage;
    std::vector<int32_t> mIds;
    windows::cTutorialIcon* mpIcon = nullptr;
};

// What the modal run gives back when the program's quit ended it.
constexpr int32_t kTovaDialogQuitResult = 0;

}  // namespace

void cTovaDialogShell::SetAnnouncer(Announcer announcer) { gTovaDialogAnnouncer = std::move(announcer); }

void cTovaDialogShell::Announce(const std::string& title, const std::vector<int32_t>& ids, const std::string& message) {
    if (gTovaDialogAnnouncer) gTovaDialogAnnouncer(title, ids, message);
}

bool cTovaDialogShell::AnswerOpenDialog(int32_t id) {
    for (auto it = gTovaOpenDialogs.rbegin(); it != gTovaOpenDialogs.rend(); ++it)
        if ((*it)->AnswerWith(id)) return true;
    return false;
}

// The game runs in its data root, where the pictures are read.
cTovaDialogShell::cTovaDialogShell(cTovaApp& app)
    : mApp(app), mpPictures(std::make_unique<CatalogDialogPictures>("", [](int32_t id) {
          cGZBuffer* picture = nullptr;
          return LoadImageByResID(id, picture, 0) ? picture : nullptr;
      })) {}

cTovaDialogShell::~cTovaDialogShell() = default;

tova::iDialogPictures* cTovaDialogShell::Pictures() { return mpPictures.get(); }

std::unique_ptr<tova::iObjectDialogWindow> cTovaDialogShell::CreateObjectDialog(tova::ObjectDialog& record) {
    return std::make_unique<TovaObjectDialogWindow>(record);
}

windows::cTutorialIcon* cTovaDialogShell::ShownTutorialIcon() const {
    windows::cTutorialIcon* icon = mApp.TutorialIcon();
    cGZWinMgrW95* mgr = GZWinMgr();
    if (icon == nullptr || (mgr != nullptr && !mgr->IsWin(icon)) || icon->GetParent() == nullptr) return nullptr;
    // Hidden while it stands in for an open page, yet still the tutorial's.
    return icon->TestFlag(kGZWinVisible) || icon->GetState() != windows::cTutorialIcon::kIdle || icon->HasPicture()
               ? icon
               : nullptr;
}

std::optional<tova::DialogRect> cTovaDialogShell::TutorialWindowRect() {
    const windows::cTutorialIcon* icon = ShownTutorialIcon();
    if (icon == nullptr) return std::nullopt;
    // The page hangs from the icon's home corner.
    const cRZRect& view = icon->GetParent()->GetScreenArea();
    const cRZRect& home = icon->GetHome();
    return tova::DialogRect{view.left + home.left, view.top + home.top, view.left + home.right, view.top + home.bottom};
}

void cTovaDialogShell::AttachToTutorialWindow(tova::iObjectDialogWindow& window) {
    static_cast<TovaObjectDialogWindow&>(window).AttachTo(ShownTutorialIcon());
}

void cTovaDialogShell::RunDialog(tova::iObjectDialogWindow& window, bool modal) {
    auto& w = static_cast<TovaObjectDialogWindow&>(window);
    // The program is ending: a question it would ask again is not shown.
    if (mbQuitting) return;
    // On the neighbourhood screen the player is on no lot: a lot loaded
    // behind it (for the web pages) raises no dialog and is given no answer
    // the player did not give. Entering the lot runs its objects afresh.
    if (mApp.NeighborhoodScreen() != nullptr) return;
    if (gTovaDialogAnnouncer) gTovaDialogAnnouncer(w.Title(), w.Ids(), w.Message());
    windows::cGZObjectDialog* dialog = w.Dialog();
    if (windows::cTutorialIcon* icon = w.Icon()) {
        RunTutorialPage(w, *icon);
        return;
    }
    dialog->SetNotModal(!modal);
    if (modal) mApp.ObjectQuestionOpen(true);
    const int32_t answer = mApp.ShowDialog(dialog, modal, -1);
    if (modal) mApp.ObjectQuestionOpen(false);
    if (!modal && dialog->GetParent() != nullptr) {
        // Up beside the game: laid out and placed as a modal one would be.
        dialog->BeginModal();
        gTovaOpenDialogs.push_back(dialog);
        return;
    }
    if (dialog->WasAnswered() || answer < 0) return;
    // The quit ended the modal run: nobody answered.
    if (modal && answer == kTovaDialogQuitResult) {
        mbQuitting = true;
        return;
    }
    // An answer given for the player (a script's) never clicked a button.
    w.Record().OnResult(answer);
}

void cTovaDialogShell::RunTutorialPage(tova::iObjectDialogWindow& window, windows::cTutorialIcon& icon) {
    auto& w = static_cast<TovaObjectDialogWindow&>(window);
    windows::cGZObjectDialog* dialog = w.Dialog();
    // An answer the script gave for the player ends the page before it shows.
    const int32_t answer = mApp.ShowDialog(dialog, false, -1);
    if (answer >= 0 && dialog->GetParent() == nullptr) {
        w.AttachTo(nullptr);
        w.Record().OnResult(answer);
        return;
    }
    // The page stands beside the game in the icon's view, never modal: the
    // game keeps its keys and its panel while the page waits.
    cGZWin* view = icon.GetParent();
    if (dialog->GetParent() != view) {
        if (cGZWin* parent = dialog->GetParent()) parent->RemoveChild(dialog);
        view->AddChild(dialog);
    }
    dialog->SetNotModal(true);
    dialog->BeginModal();
    // Hidden until the icon has flown onto it.
    dialog->Hide();
    gTovaOpenDialogs.push_back(dialog);
    icon.BringToFront();
    icon.FlyToWindow(dialog);
}
