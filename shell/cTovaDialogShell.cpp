#include "shell/cTovaDialogShell.h"

#include <algorithm>

namespace shell {

namespace {

// The dialog as the box shows it: what the record gave, and where its
// answer goes.
class cTovaDialogBox : public tova::iObjectDialogWindow {
public:
    explicit cTovaDialogBox(tova::ObjectDialog& record) : mRecord(record) {}

    void SetPlacement(int32_t, int32_t, int32_t, const tova::DialogRect&) override {}
    void SetTitle(const std::string& title) override { mTitle = title; }
    void SetPicture(const tova::DialogImage&, const tova::DialogRect*) override {}
    void AddButton(const std::string&, int32_t) override { ++mButtons; }
    void SetDefaultResult(int32_t, int32_t) override {}
    void SetMessage(const std::string& message) override { mMessage = message; }
    void AddTextEntry(const std::string& text, int32_t) override { mEntry = text; }
    void ChooseAfter(int32_t, int32_t) override {}
    void BindKey(int32_t, int32_t) override {}
    void PlaceBeside(const tova::DialogRect&) override {}
    void SetTranslucent(bool, int32_t) override {}
    std::string EnteredText() const override { return mEntry; }

    tova::ObjectDialog& mRecord;
    std::string mTitle, mMessage, mEntry;
    int32_t mButtons = 0;
};

}  // namespace

int32_t cTovaDialogShell::ResultForBox(int32_t boxAnswer, int32_t buttons) {
    // OK and Yes are the first answer, No the second, Cancel the third (or
    // the last there is).
    switch (boxAnswer) {
        case 2: return buttons >= 2 ? tova::ObjectDialog::kSecond : tova::ObjectDialog::kFirst;
        case 1: return tova::ObjectDialog::kFirst + std::max(0, std::min(buttons, 3) - 1);
        default: return tova::ObjectDialog::kFirst;
    }
}

std::unique_ptr<tova::iObjectDialogWindow> cTovaDialogShell::CreateObjectDialog(tova::ObjectDialog& record) {
    return std::make_unique<cTovaDialogBox>(record);
}

void cTovaDialogShell::RunDialog(tova::iObjectDialogWindow& window, bool) {
    auto& box = static_cast<cTovaDialogBox&>(window);
    const int32_t buttons = std::max(1, box.mButtons);
    const int32_t set = buttons == 1 ? 0 : buttons == 2 ? 2 : 3;
    const int32_t answer = mBox ? mBox(box.mMessage, box.mTitle, set) : 3;
    box.mRecord.OnResult(ResultForBox(answer, buttons));
}

}  // namespace shell
