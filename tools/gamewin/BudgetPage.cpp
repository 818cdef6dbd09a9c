/*
 * Shows the budget dialog over fixed household figures and reports its texts to a script. The page
 * owns the figures and makes them in its constructor, because the dialog is built on a reference
 * to them. The dialog can go away while the page lives, so a query first asks the window manager
 * whether it still exists.
 */
#include "BudgetPage.h"

#include "windows/PopupTexts.h"

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinBudgetRow.h"
#include "windows/iBudgetSource.h"
#include "shell/ShellBudgetSource.h"

// A household that earned at work, sold a chair and paid for food, bills
// and furniture: spending is stored positive (money went), income negative.
class GameWinBudget final : public windows::iBudgetSource {
public:
    void UpdateHouseValue() override { ++updates; }
    // The entries follow the order of the Values fields. These add up to 1211 and those in
    // SumBudgetValues to 3208, with income counted as negative.
    Values CopyBudgetValues() const override { return {40, -325, 0, 120, 36, 0, 1250, 90}; }
    Values SumBudgetValues() const override { return {160, -975, -45, 360, 108, 50, 3240, 310}; }
    int64_t GetFunds() const override { return 18450; }
    int64_t GetWorth() const override { return 61200; }
    int32_t GetDays() const override { return 3; }
    std::string FormatMoney(int64_t amount) const override { return windows::FormatMoneyText(amount, 1); }
    int updates = 0;
};

BudgetPage::BudgetPage() : mSource(std::make_unique<GameWinBudget>()) {}
BudgetPage::~BudgetPage() = default;

cGZWin* BudgetPage::Focus() const { return mpDialog; }

bool BudgetPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    auto* dialog = new windows::cWinBudgetDlg(*mSource);
    dialog->SetFont(context.font);
    ground.AddChild(dialog);
    if (!dialog->Init()) {
        error = "the budget dialog did not start";
        return false;
    }
    const int32_t w = dialog->Width(), h = dialog->Height();
    // Centred by halving the space left over: a dialog 400 wide on a screen of 800 runs from 200
    // to 600. The size is read after Init has succeeded.
    dialog->SetArea((context.width - w) / 2, (context.height - h) / 2, (context.width - w) / 2 + w,
                    (context.height - h) / 2 + h);
    dialog->Show();
    mpDialog = dialog;
    mpGround = &ground;
    mNamed = {{"budget", dialog}, {"ok", dialog->GetOkButton()}};
    return true;
}

std::string BudgetPage::State(const std::string& name) const {
    cGZWinMgrW95* mgr = GZWinMgr();
    // IsWin comes first so that the flag is not read from a dialog that has been destroyed. A
    // hidden dialog counts as closed too.
    const bool open = mgr != nullptr && mgr->IsWin(mpDialog) && mpDialog->TestFlag(kGZWinVisible);
    if (name == "closed") return open ? "0" : "1";
    // The rows are read past this point, so a closed dialog answers with an empty text instead.
    if (!open) return "";
    if (name == "funds") return mpDialog->GetRow(windows::cWinBudgetDlg::kFunds)->GetFormattedText();
    if (name == "days") return mpDialog->GetRow(windows::cWinBudgetDlg::kDays)->GetFormattedText();
    if (name == "total")
        return mpDialog->GetRow(windows::cWinBudgetDlg::kTotal)->GetLeftText() + " " +
               mpDialog->GetRow(windows::cWinBudgetDlg::kTotal)->GetRightText();
    return "";
}
