// Shows the objects' questions to the player until the picture dialog
// window exists: each as the application's message box, its title and
// message as the object gave them, with one, two or three buttons (OK; Yes
// and No; Yes, No and Cancel standing for the object's first, second and
// third answer).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "simulation/ObjectDialog.h"

namespace shell {

class cTovaDialogShell : public tova::iDialogShell {
public:
    // Shows a box (text, caption, button set) and answers the button id.
    using Box = std::function<int32_t(const std::string& text, const std::string& caption, int32_t set)>;
    explicit cTovaDialogShell(Box box) : mBox(std::move(box)) {}

    // The object's answer for a box's button id in a set of `buttons`.
    static int32_t ResultForBox(int32_t boxAnswer, int32_t buttons);

    std::unique_ptr<tova::iObjectDialogWindow> CreateObjectDialog(tova::ObjectDialog& record) override;
    void RunDialog(tova::iObjectDialogWindow& window, bool modal) override;

private:
    Box mBox;
};

}  // namespace shell
