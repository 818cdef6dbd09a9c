// tutorialicon: the tutorial's icon at the top right corner with picture 300
// of the starter tutorial object's file, and a framed "dialog" hidden in the
// middle. A click on the icon asks for the situation, which here sends the
// icon flying onto the dialog, revealing it; a click on the dialog closes
// it and the icon flies home. `print state` shows the icon's flight state,
// `print asked` the behaviours asked, `print dialog` 1 while it shows.
#pragma once

#include <memory>

#include "GameWinPage.h"

namespace windows {
class cTutorialIcon;
}
class GameWinTutorialSource;

class TutorialIconPage : public GameWinPage {
public:
    TutorialIconPage();
    ~TutorialIconPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpGround; }
    std::string State(const std::string& name) const override;
    intptr_t CommandValue(intptr_t code, intptr_t source) const override;
    void Step() override;

private:
    cGZWin* mpGround = nullptr;
    windows::cTutorialIcon* mpIcon = nullptr;
    cGZWin* mpDialog = nullptr;
    std::unique_ptr<GameWinTutorialSource> mpSource;
};
