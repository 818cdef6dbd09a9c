// gamewin's pages of live mode's people panel, all on the Smith family's
// fake person table:
//   people      the panel at the bottom of the screen, the tab given by
//               --tab (motives|personality|job|house|relationships); named
//               face0..face7, tabmotives.. tabrelationships, pageback and
//               pageforward; `print tab`, `print selected` (person index),
//               `print page` (relationship page).
//   deltameter  three motive bars whose delta meters start rising, falling
//               and rising fast as the page opens.
//   editbio     the biography editor for John; `print description`.
#pragma once

#include <array>
#include <memory>

#include "GameWinPage.h"
#include "SmithsPeople.h"

namespace windows {
class cWinEditBio;
class cWinPeople;
class iAverageHistory;
}  // namespace windows

class PeoplePage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    std::unique_ptr<SmithsPeople> mpPeople;
    windows::cWinPeople* mpPanel = nullptr;
};

class DeltaMeterPage : public GameWinPage {
public:
    DeltaMeterPage();
    ~DeltaMeterPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpFrame; }

private:
    std::unique_ptr<SmithsPeople> mpPeople;
    std::array<std::unique_ptr<windows::iAverageHistory>, 3> mTrends;
    cGZWin* mpFrame = nullptr;
};

class EditBioPage : public GameWinPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    std::unique_ptr<SmithsPeople> mpPeople;
    windows::cWinEditBio* mpEditor = nullptr;
};
