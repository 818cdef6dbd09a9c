// budget: the budget dialog centred on the screen over a demonstration
// household's figures (a day's and three days' spending, some income, the
// funds, worth and days). Script name: ok. States: closed (1 once OK
// closed it), funds, days (the format rows' texts).
#pragma once

#include <memory>
#include <string>

#include "GameWinPage.h"

namespace windows {
class cWinBudgetDlg;
}
class GameWinBudget;

class BudgetPage : public GameWinPage {
public:
    BudgetPage();
    ~BudgetPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    std::unique_ptr<GameWinBudget> mSource;
    windows::cWinBudgetDlg* mpDialog = nullptr;
    cGZWin* mpGround = nullptr;
};
