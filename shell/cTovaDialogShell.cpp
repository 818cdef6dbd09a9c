#include "shell/cTovaDialogShell.h"

#include "shell/cTovaApp.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "windows/cGZObjectDialog.h"
#include "windows/cWinTextWrap.h"

namespace {

cTovaDialogShell::Announcer gTovaDialogAnnouncer;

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
        mpDialog->ForgetOwner();
        if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mgr->IsWin(mpDialog)) mgr->DestroyWin(mpDialog);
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
    // The request's pictures carry no pixels the windows can draw yet.
    void SetPicture(const tova::DialogImage&, const tova::DialogRect*) override {}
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
    void SetMessage(const std::string& message) override { mpDialog->SetMessage(message); }
    void AddTextEntry(const std::string& text, int32_t) override { mpDialog->AddTextField(text, 999); }
    void ChooseAfter(int32_t result, int32_t milliseconds) override { mpDialog->SetAutoPress(result, milliseconds); }
    void BindKey(int32_t key, int32_t result) override { mpDialog->AddKeyShortcut(result, key); }
    void PlaceBeside(const tova::DialogRect& rect) override {
        const cRZRect r{rect.left, rect.top, rect.right, rect.bottom};
        mpDialog->SetPlacement(windows::cWinPictureDialog::kInCorner, &r);
    }
    void SetTranslucent(bool, int32_t) override {}
    std::string EnteredText() const override {
        std::string text;
        mpDialog->GetTextFieldText(999, text);
        return text;
    }

    windows::cGZObjectDialog* Dialog() const { return mpDialog; }
    tova::ObjectDialog& Record() const { return mRecord; }
    const std::string& Title() const { return mTitle; }
    const std::vector<int32_t>& Ids() const { return mIds; }

private:
    tova::ObjectDialog& mRecord;
    windows::cGZObjectDialog* mpDialog;
    std::string mTitle;
    std::vector<int32_t> mIds;
};

}  // namespace

void cTovaDialogShell::SetAnnouncer(Announcer announcer) { gTovaDialogAnnouncer = std::move(announcer); }

std::unique_ptr<tova::iObjectDialogWindow> cTovaDialogShell::CreateObjectDialog(tova::ObjectDialog& record) {
    return std::make_unique<TovaObjectDialogWindow>(record);
}

void cTovaDialogShell::RunDialog(tova::iObjectDialogWindow& window, bool modal) {
    auto& w = static_cast<TovaObjectDialogWindow&>(window);
    if (gTovaDialogAnnouncer) gTovaDialogAnnouncer(w.Title(), w.Ids());
    windows::cGZObjectDialog* dialog = w.Dialog();
    dialog->SetNotModal(!modal);
    const int32_t answer = mApp.ShowDialog(dialog, modal, 0);
    if (!modal && dialog->GetParent() != nullptr) {
        // Up beside the game: laid out and placed as a modal one would be.
        dialog->BeginModal();
        return;
    }
    // An answer given for the player (a script's) never clicked a button.
    if (!dialog->WasAnswered() && answer >= 0) w.Record().OnResult(answer);
}
