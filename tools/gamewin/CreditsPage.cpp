#include "CreditsPage.h"

#include "gamedata/FrameClock.h"
#include "platform/Clock.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinCredits.h"

bool CreditsPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    // The game's clock has run before any dialog opens; without this first
    // tick the credits' clock would catch up from zero at 50 ms a read.
    FrameClock::Global().TickAt(platform::TimeMs());
    mpCredits = new windows::cWinCredits(context.font);
    const int32_t w = 640, h = 480, left = (context.width - w) / 2, top = (context.height - h) / 2;
    mpCredits->SetArea(left, top, left + w, top + h);
    ground.AddChild(mpCredits);
    if (!mpCredits->Init()) {
        error = "the credits did not start";
        return false;
    }
    if (mpCredits->Lines().empty()) {
        error = "no credits (set 163 of GameData/Credits)";
        return false;
    }
    mpCredits->Show();
    mNamed = {{"credits", mpCredits}};
    if (mpCredits->GetClosingButton() != nullptr) mNamed["close"] = mpCredits->GetClosingButton();
    return true;
}

cGZWin* CreditsPage::Focus() const { return mpCredits; }

std::string CreditsPage::State(const std::string& name) const {
    if (name == "ended") return mpCredits->HasEnded() ? "1" : "0";
    if (name == "lines") return std::to_string(mpCredits->Lines().size());
    return "";
}
