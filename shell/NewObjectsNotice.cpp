/*
 * Turns a list of object names into page texts and builds the picture dialog that shows one of
 * them. Pages shortens each name after the told count and joins the names of a page through
 * Message; MakeDialog then takes a single page's text. No state is kept here, so the told count
 * and the current page are the caller's to track.
 */
#include "shell/NewObjectsNotice.h"

#include <algorithm>
#include <utility>

#include "framework/cGZFrameWork.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "windows/cWinPictureDialog.h"
#include "windows/cWinTextWrap.h"

namespace shell {

namespace {

constexpr const char* kNewObjectsEllipsis = "...";
// The page button's word until the language's texts give one.
constexpr const char* kNewObjectsMoreWord = "More";

// In UTF-8 the bytes after a character's first have 10 as their top bits. Skipping them counts
// characters rather than bytes.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string NewObjectsNotice::Message(const std::vector<std::string>& names, int32_t told) {
    std::string message;
    // A negative count starts at the first name; one at or past the end gives an empty message.
    for (size_t n = told < 0 ? 0 : static_cast<size_t>(told); n < names.size(); ++n) message += names[n] + "\n";
    return message;
}

std::string NewObjectsNotice::ShortName(const std::string& name) {
    std::string line = name;
    // A break or tab inside a name would start a line of its own.
    std::replace_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
    size_t characters = 0, cut = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (IsContinuationByte(line[i])) continue;
        // With a limit of 40, the cut falls where the 38th character starts: 37 characters and
        // three dots make 40. A name of exactly 40 returns whole, since only the 41st triggers the
        // cut.
        if (characters == kNameLength - 3) cut = i;
        if (++characters > kNameLength) return line.substr(0, cut) + kNewObjectsEllipsis;
    }
    return line;
}

std::vector<std::string> NewObjectsNotice::Pages(const std::vector<std::string>& names, int32_t told) {
    std::vector<std::string> pages;
    std::vector<std::string> page;
    for (size_t n = told < 0 ? 0 : static_cast<size_t>(told); n < names.size(); ++n) {
        page.push_back(ShortName(names[n]));
        // The exchange empties the page for the next names. 23 new names give pages of 10, 10 and
        // 3; 20 leave no empty third page.
        if (page.size() == kNamesPerPage) pages.push_back(Message(std::exchange(page, {}), 0));
    }
    if (!page.empty()) pages.push_back(Message(page, 0));
    return pages;
}

cGZWin* NewObjectsNotice::MakeDialog(const std::string& title, const std::string& message, bool more) {
    auto* dialog = new windows::cWinPictureDialog();
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr())
        dialog->Message()->SetFont(controls->GetFont(cIGZWinCtrlMgr::kFontLabel));
    dialog->Init();
    dialog->SetTitle(title);
    cGZBuffer* picture = nullptr;
    if (LoadImageByResID(kPictureId, picture, 0) && picture != nullptr) dialog->SetPicture(picture, true);
    dialog->SetMessage(message);
    dialog->AddButton(windows::cWinPictureDialog::AnswerWord(kOk), kOk);
    if (more) dialog->AddButton(GetButtonLabel(5).empty() ? kNewObjectsMoreWord : GetButtonLabel(5).c_str(), kMore);
    // Return and Escape both put the list away: it has been read.
    dialog->AddKeyShortcut(kOk, windows::cWinPictureDialog::kKeyEnter);
    dialog->AddKeyShortcut(kOk, windows::cWinPictureDialog::kKeyEscape);
    return dialog;
}

}  // namespace shell
