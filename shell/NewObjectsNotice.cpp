#include "shell/NewObjectsNotice.h"

#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "windows/cWinPictureDialog.h"
#include "windows/cWinTextWrap.h"

namespace shell {

std::string NewObjectsNotice::Message(const std::vector<std::string>& names, int32_t told) {
    std::string message;
    for (size_t n = told < 0 ? 0 : static_cast<size_t>(told); n < names.size(); ++n) message += names[n] + "\n";
    return message;
}

cGZWin* NewObjectsNotice::MakeDialog(const std::string& title, const std::string& message) {
    auto* dialog = new windows::cWinPictureDialog();
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr())
        dialog->Message()->SetFont(controls->GetFont(cIGZWinCtrlMgr::kFontLabel));
    dialog->Init();
    dialog->SetTitle(title);
    cGZBuffer* picture = nullptr;
    if (LoadImageByResID(kPictureId, picture, 0) && picture != nullptr) dialog->SetPicture(picture, true);
    dialog->SetMessage(message);
    dialog->AddButton(windows::cWinPictureDialog::AnswerWord(kOk), kOk);
    return dialog;
}

}  // namespace shell
