/*
 * Reads the simulator afresh on each call and keeps no copy, so the dialog gets the figures of the
 * moment it asks. The three hooks are optional: without them the value update does nothing, the
 * worth is 0 and money is written by FormatMoneyText. The simulator is held by reference and must
 * outlive this object.
 */
#include "shell/ShellBudgetSource.h"

#include "windows/PopupTexts.h"

#include "simulation/cSimulator.h"

namespace shell {

ShellBudgetSource::ShellBudgetSource(const tova::cSimulator& simulator, Hooks hooks)
    : mSimulator(simulator), mHooks(std::move(hooks)) {}

void ShellBudgetSource::UpdateHouseValue() {
    if (mHooks.updateHouseValue) mHooks.updateHouseValue();
}

ShellBudgetSource::Values ShellBudgetSource::CopyBudgetValues() const {
    Values values{};
    for (int32_t type = 0; type < tova::kSimStatisticTypes; ++type)
        values[static_cast<size_t>(type)] = mSimulator.GetStatistic(0, type);
    return values;
}

ShellBudgetSource::Values ShellBudgetSource::SumBudgetValues() const {
    Values values{};
    // Day 0 is left out, so type 2 gets days 1 + 2 + 3.
    for (int32_t day = 1; day <= kStoredDays; ++day)
        for (int32_t type = 0; type < tova::kSimStatisticTypes; ++type)
            values[static_cast<size_t>(type)] += mSimulator.GetStatistic(day, type);
    return values;
}

int64_t ShellBudgetSource::GetFunds() const { return mSimulator.GetFunds(); }

int64_t ShellBudgetSource::GetWorth() const { return mHooks.worth ? mHooks.worth() : 0; }

int32_t ShellBudgetSource::GetDays() const { return mSimulator.GetDayCount(); }

std::string ShellBudgetSource::FormatMoney(int64_t amount) const {
    return mHooks.formatMoney ? mHooks.formatMoney(amount) : windows::FormatMoneyText(amount, 1);
}


}  // namespace shell
