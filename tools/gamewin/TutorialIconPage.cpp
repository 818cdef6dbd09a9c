/*
 * Joins a tutorial icon to a hidden dialog through a small source object. The icon takes its
 * picture from the source's open file and reports a click by asking the source to run a behaviour;
 * the source records the name and calls back into the page, which sends the icon to the dialog. A
 * button click travels the other way, through CommandValue, and Step moves the icon on. Build must
 * open the file before it creates the icon.
 */
#include "TutorialIconPage.h"

#include <functional>
#include <string>
#include <vector>

#include "resfile/IFFResFile2.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinGame.h"
#include "windows/iTutorialSource.h"

// The starter tutorial object's file, and the page's own answer to a click:
// the situation's dialog.
class GameWinTutorialSource : public windows::iTutorialSource {
public:
    bool HasTutorialObject() const override { return true; }
    // Gives null when the file is not open or the picture cannot be loaded.
    cGZBuffer* LoadTutorialPicture(int32_t id) override {
        cGZBuffer* picture = nullptr;
        return file.IsOpen() && LoadImageFromResFile(&file, id, picture, 0) ? picture : nullptr;
    }
    void RunTutorialBehaviour(const std::string& name) override {
        // The name is recorded before the callback runs, so the list is complete even while
        // onAsked is unset, as it is until Build nears its end.
        asked.push_back(name);
        if (onAsked) onAsked();
    }

    IFFResFile2 file;
    std::vector<std::string> asked;
    std::function<void()> onAsked;
};

TutorialIconPage::TutorialIconPage() : mpSource(std::make_unique<GameWinTutorialSource>()) {}

// Defined here because the header only declares GameWinTutorialSource, and the unique_ptr needs
// the full type to delete it.
TutorialIconPage::~TutorialIconPage() { mpSource->file.Close(); }

bool TutorialIconPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpGround = &ground;
    const std::string path = context.dataRoot + "/GameData/Objects/Tutorial.iff";
    if (mpSource->file.Open(path) != 0) {
        error = "cannot open " + path;
        return false;
    }
    auto* dialog = new windows::cWinGame();
    const int32_t w = 300, h = 160, left = (context.width - w) / 2, top = (context.height - h) / 2;
    dialog->SetArea(left, top, left + w, top + h);
    ground.AddChild(dialog);
    dialog->SetFlag(kGZWinVisible, false);
    auto* close = new cGZWinBtn();
    close->SetArea(w - 40, h - 30, w - 10, h - 10);
    close->SetOwner(&ground);
    dialog->AddChild(close);
    close->Show();
    mpDialog = dialog;

    auto* icon = new windows::cTutorialIcon(*mpSource);
    icon->SetAnchor(context.width - 1, 1);
    if (!ground.AddChild(icon)) {
        error = "the tutorial icon did not start";
        return false;
    }
    icon->SetAlwaysRedraw(true);
    icon->ShowForTutorial();
    if (!icon->HasPicture()) {
        error = "no picture 300 in " + path;
        return false;
    }
    mpIcon = icon;
    // The lambda holds the page, not the windows, so mpIcon and mpDialog are read at the time of
    // the click.
    mpSource->onAsked = [this] { mpIcon->FlyToWindow(mpDialog); };
    mNamed = {{"tutorialicon", icon}, {"dialog", dialog}, {"close", close}};
    return true;
}

intptr_t TutorialIconPage::CommandValue(intptr_t code, intptr_t source) const {
    // The dialog's button closes it, and the icon flies home from it.
    if (mpDialog != nullptr && mpDialog->TestFlag(kGZWinVisible) && code == cGZWinBtn::kCodeClick) {
        // This query also acts: while the dialog shows, a click code from any source hides it.
        // Once it is hidden, further clicks fall through to the base class.
        mpDialog->Hide();
        mpIcon->FlyHomeFrom(mpDialog->GetScreenArea());
    }
    return GameWinPage::CommandValue(code, source);
}

void TutorialIconPage::Step() {
    // The icon is null until Build has nearly finished, and stays null if Build fails.
    if (mpIcon != nullptr) mpIcon->Step();
}

std::string TutorialIconPage::State(const std::string& name) const {
    if (name == "state") return std::to_string(mpIcon->GetState());
    if (name == "dialog") return mpDialog->TestFlag(kGZWinVisible) ? "1" : "0";
    if (name == "asked") {
        std::string out;
        // Joins the names with commas in the order asked, as "a,b". An empty list gives "none",
        // since empty text would be printed as "unknown".
        for (const std::string& a : mpSource->asked) out += (out.empty() ? "" : ",") + a;
        return out.empty() ? "none" : out;
    }
    return "";
}
