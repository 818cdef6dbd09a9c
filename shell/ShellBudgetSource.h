// The budget dialog's figures from the simulator: today's amounts of the
// eight statistic types and the sum of the three days before, the funds,
// the day count; the household's worth and the house's value update and
// the money format as the game hands them in. Amounts are what was spent
// (money in counts negative), so the dialog shows them negated.
#pragma once

#include <functional>
#include <string>

#include "windows/iBudgetSource.h"

namespace tova {
class cSimulator;
}  // namespace tova

namespace shell {

class ShellBudgetSource final : public windows::iBudgetSource {
public:
    static constexpr int32_t kStoredDays = 3;

    struct Hooks {
        std::function<void()> updateHouseValue;
        std::function<int64_t()> worth;
        // Without one: "$" and the digits in groups of three.
        std::function<std::string(int64_t)> formatMoney;
    };

    ShellBudgetSource(const tova::cSimulator& simulator, Hooks hooks);

    void UpdateHouseValue() override;
    Values CopyBudgetValues() const override;
    Values SumBudgetValues() const override;
    int64_t GetFunds() const override;
    int64_t GetWorth() const override;
    int32_t GetDays() const override;
    // The hook's text, else the money text of language 1 ("$1,000", "-$5").
    std::string FormatMoney(int64_t amount) const override;

private:
    const tova::cSimulator& mSimulator;
    Hooks mHooks;
};

}  // namespace shell
