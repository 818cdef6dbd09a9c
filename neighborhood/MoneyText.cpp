/*
 * Turns an amount into display text, falling through to a built-in dollar format when the
 * framework, its manager or its result is missing.
 */
#include "neighborhood/MoneyText.h"

#include "framework/cGZFrameWork.h"
#include "framework/cRZLanguageManager.h"

std::string MoneyText(int32_t amount) {
    cRZString text;
    if (cGZFrameWork* framework = RZGetFramework())
        if (cIGZLanguageManager* languages = framework->GetLanguageManager();
            languages && languages->FormatMoney(amount, text) && text.c_str()[0] != 0)
            return text.c_str();
    // Widened first, as the lowest int32_t has no positive counterpart.
    std::string digits = std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount);
    // Works from the right: 1234567 becomes 1234,567, then 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return std::string(amount < 0 ? "-$" : "$") + digits;
}
