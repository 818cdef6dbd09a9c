// The household's budget: a title, column headers, eight spending
// categories with this period's and the running sum's amounts, a total,
// the funds, the household's worth and the day count, and an OK button.
// Amounts are shown negated (money spent reads positive).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/SaturatedFunds.h"
#include "windows/UIPoint.h"
#include "windows/cWinGame.h"

class cIGZFont;

namespace windows {

class cWinBudgetRow;
class iBudgetSource;

class cWinBudgetDlg : public cWinGame {
public:
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kTextSet = 146;
    static constexpr int32_t kOkPicture = 4966;
    static constexpr int32_t kRowWidth = 460;
    enum Row : int32_t { kTitle = 0, kHeaders = 1, kTotal = 15, kFunds = 17, kWorth = 18, kDays = 19 };

    explicit cWinBudgetDlg(iBudgetSource& source);

    void SetFont(cIGZFont* font) { mpFont = font; }
    bool OnCommand(intptr_t code, intptr_t source) override;

    // The budget element a category row shows, or -1 for other rows.
    static int32_t ElementOfRow(int32_t row);
    // The shown value of a stored one (or of a sum of them): negated, and
    // stopped at the ends of the money range as every money sum is.
    static int64_t Shown(int64_t value) { return tova::SaturatedFunds(0, -value); }
    cWinBudgetRow* GetRow(int32_t row) const { return mRows[static_cast<size_t>(row)]; }
    cGZWinBtn* GetOkButton() const { return mpOk; }

protected:
    bool BuildChildren() override;

private:
    void ReadTexts();
    void FillValues();
    void Layout();

    iBudgetSource& mSource;
    cIGZFont* mpFont = nullptr;
    cGZWinBtn* mpOk = nullptr;
    std::array<cWinBudgetRow*, kRows> mRows{};
    // The funds, days and worth formats, in the set's order.
    std::array<std::string, 3> mFormats;
    UIPoint mOrigin, mMargin;
};

}  // namespace windows
