// actionicons: three queued actions of a person as the main view shows
// them along its top, sliding in from the right; the third was cancelled
// already. A click cancels an icon through a recording person queue, whose
// answers and sounds `print removed` and `print sounds` show.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "GameWinPage.h"

namespace shell {
class cActionIcon;
}
namespace tova {
class cUISoundLog;
}

class ActionIconsPage : public GameWinPage {
public:
    ActionIconsPage();
    ~ActionIconsPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpGround; }
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    cGZWin* mpGround = nullptr;
    bool mbSlideStarted = false;
    std::array<shell::cActionIcon*, 3> mIcons{};
    std::vector<std::string> mRemoved;
    std::unique_ptr<tova::cUISoundLog> mpSound;
};
