// The household figures the budget dialog shows: the simulator's two
// arrays of eight budget values (the current one and the sum of the three
// stored ones), the funds, the household's worth and the day count, with
// the language's money format. The game answers it above this folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace windows {

class iBudgetSource {
public:
    using Values = std::array<int64_t, 8>;

    // Brings the house's value figures up to date before they are read.
    virtual void UpdateHouseValue() = 0;
    virtual Values CopyBudgetValues() const = 0;
    virtual Values SumBudgetValues() const = 0;
    virtual int64_t GetFunds() const = 0;
    virtual int64_t GetWorth() const = 0;
    virtual int32_t GetDays() const = 0;
    virtual std::string FormatMoney(int64_t amount) const = 0;

protected:
    ~iBudgetSource() = default;
};

}  // namespace windows
