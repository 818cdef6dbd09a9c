/*
 * Shows the help dialog on the ground and answers script queries about its topic, its text and
 * whether it is closed.
 */
#include "HelpPage.h"

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinTextList.h"
#include "windows/cWinHelp.h"

cGZWin* HelpPage::Focus() const { return mpHelp; }

bool HelpPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    auto* help = new windows::cWinHelp(context.font, 1);
    ground.AddChild(help);
    if (!help->Init()) {
        error = "the help window did not start";
        return false;
    }
    help->Show();
    mpHelp = help;
    mNamed = {{"help", help}, {"close", help->GetCloseButton()}};
    for (int32_t i = 0; i < help->GetTopicCount(); ++i) mNamed["topic" + std::to_string(i)] = help->GetList()->GetItem(i);
    return true;
}

std::string HelpPage::State(const std::string& name) const {
    cGZWinMgrW95* mgr = GZWinMgr();
    // IsWin comes before TestFlag so that a window the manager no longer knows is not
    // dereferenced. Without a manager, or once hidden, closed gives 1 and the other states an
    // empty string.
    const bool open = mgr != nullptr && mgr->IsWin(mpHelp) && mpHelp->TestFlag(kGZWinVisible);
    if (name == "closed") return open ? "0" : "1";
    if (!open) return "";
    if (name == "topic") return std::to_string(mpHelp->GetTopic());
    if (name == "text") return mpHelp->GetShownText();
    return "";
}
