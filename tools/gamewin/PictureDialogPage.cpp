/*
 * Puts up one modal picture dialog and lets a script ask how it looks and how it ended. Build
 * first gives the shared control manager its pictures and fonts, then starts the dialog, fills it
 * with content and begins modal mode. When the dialog is answered, a small subclass writes the
 * button's id into the page's mnAnswer, where State finds it.
 */
#include "PictureDialogPage.h"

#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinPictureDialog.h"
#include "windows/cWinTextWrap.h"

namespace {

// Keeps the answer for `print answer` before the dialog ends as usual.
class RecordingPictureDialog : public windows::cWinPictureDialog {
public:
    // Holds a reference to the page's field, so the page has to outlive the dialog.
    explicit RecordingPictureDialog(int32_t& answer) : mAnswer(answer) {}

protected:
    void Answer(int32_t id) override {
        // Stored first, so the answer is already in place while the base class does its part.
        mAnswer = id;
        windows::cWinPictureDialog::Answer(id);
    }

private:
    int32_t& mAnswer;
};

}  // namespace

bool PictureDialogPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    // The control manager as the game sets it up: the system button's and
    // the dialog frame's pictures, the interface font for labels and titles.
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    // Each pair is a slot and a picture id. A picture that fails to load is skipped, leaving that
    // slot as it was.
    for (const auto& [slot, id] : {std::pair<int32_t, int32_t>{0, 18}, {5, 22}}) {
        cGZBuffer* image = nullptr;
        if (!LoadImageByResID(id, image, 0) || image == nullptr) continue;
        image->SetColorKey(image->MakeColor(255, 0, 255));
        controls->SetImage(slot, image, true);
    }
    for (const int32_t kind : {cIGZWinCtrlMgr::kFontLabel, cIGZWinCtrlMgr::kFontDialog})
        if (context.font != nullptr) {
            // One reference is added for each SetFont call, so two in all.
            context.font->AddRef();
            controls->SetFont(kind, context.font);
        }
    auto* dialog = new RecordingPictureDialog(mnAnswer);
    dialog->Message()->SetFont(context.font);
    ground.AddChild(dialog);
    dialog->SetOwner(&ground);
    if (!dialog->Init()) {
        error = "the picture dialog did not start";
        return false;
    }
    dialog->SetTitle("A visitor");
    cGZBuffer* picture = nullptr;
    if (LoadImageByResID(1210, picture, 0) && picture != nullptr) dialog->SetPicture(picture, true);
    // The ids given here are what the shortcuts, the auto press, FindButton and the answer state
    // refer to: an answer of 4 means Yes.
    dialog->AddButton("Yes", 4);
    dialog->AddButton("No", 2);
    dialog->AddCloseButton(1);
    dialog->AddTextField("Pat", 999);
    dialog->SetMessage("Someone is at the door and asks for the family by name.");
    dialog->SetMessage("Dinner is ready and the guest smells it from the porch.");
    dialog->SetMessage("Will you let the visitor in?");
    dialog->AddKeyShortcut(4, windows::cWinPictureDialog::kKeyEnter);
    dialog->AddKeyShortcut(2, windows::cWinPictureDialog::kKeyEscape);
    dialog->SetAutoPress(2, 3000);
    dialog->BeginModal();
    dialog->Show();
    mpDialog = dialog;
    mNamed = {{"picturedialog", dialog}, {"message", dialog->Message()}};
    if (cGZWinBtn* yes = dialog->FindButton(4)) mNamed["yes"] = yes;
    if (cGZWinBtn* no = dialog->FindButton(2)) mNamed["no"] = no;
    if (cGZWinBtn* close = dialog->FindButton(1)) mNamed["close"] = close;
    return true;
}

// The dialog gave its text field the keys when it began.
cGZWin* PictureDialogPage::Focus() const { return nullptr; }

std::string PictureDialogPage::State(const std::string& name) const {
    if (mpDialog == nullptr) return "";
    if (name == "title") {
        // Found by elimination: the first child with id -1 that is not the message window. The
        // result reads left, top, width, height and then shown or hidden; it is none without such
        // a child.
        for (cGZWin* child : mpDialog->GetChildren())
            if (child->GetId() == static_cast<uint32_t>(-1) && child != mpDialog->Message())
                return std::to_string(child->GetArea().left) + " " + std::to_string(child->GetArea().top) + " " +
                       std::to_string(child->Width()) + " " + std::to_string(child->Height()) + " " +
                       (child->TestFlag(kGZWinVisible) ? "shown" : "hidden");
        return "none";
    }
    if (name == "answer") return std::to_string(mnAnswer);
    if (name == "clicks") return std::to_string(mpDialog->ClickCount());
    if (name == "size") return std::to_string(mpDialog->Width()) + " " + std::to_string(mpDialog->Height());
    if (name == "text") {
        std::string text;
        mpDialog->GetTextFieldText(999, text);
        return "\"" + text + "\"";
    }
    return "";
}
