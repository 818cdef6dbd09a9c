/*
 * Fills sentences that come from data with a number, a name or a money text, scanning them instead
 * of handing them to printf. Filled sentences are held to kPopupTextLimit bytes.
 */
#include "windows/PopupTexts.h"

#include <cstdio>

#include "framework/cRZLanguageUtility.h"
#include "framework/cRZString.h"
#include "windows/WindowFormat.h"

namespace windows {

namespace {
std::string BoundPopupText(std::string text) {
    if (text.size() > kPopupTextLimit) text.resize(kPopupTextLimit);
    return text;
}
}  // namespace

std::string FillNumberLabel(const std::string& label, int32_t value) {
    FormatRules rules;
    rules.conversion = FormatRules::Conversion::kApply;
    rules.maxFilled = 1;
    return FillFormat(label, {FormatArg::Number(value)}, rules, kPopupTextLimit);
}

std::string FillNameAndMoney(const std::string& sentence, const std::string& name, const std::string& money) {
    std::string out;
    bool nameDone = false, moneyDone = false;
    for (char c : sentence) {
        // Once its flag is set, a further sign is copied as written: "% has $, 50%" with the name
        // Ann and the money 5 gives "Ann has 5, 50%".
        if (c == '%' && !nameDone) {
            out += name;
            nameDone = true;
        } else if (c == '$' && !moneyDone) {
            out += money;
            moneyDone = true;
        } else {
            out += c;
        }
    }
    // The cut comes after filling, so the inserted name and money count towards the limit.
    return BoundPopupText(std::move(out));
}

std::string FormatMoneyText(int64_t amount, int32_t language) {
    cRZLanguageUtility utility(static_cast<uint32_t>(language));
    cRZString text;
    if (!utility.FormatMoney(amount, text)) {
        cRZLanguageUtility english(1);
        english.FormatMoney(amount, text);
    }
    return text.c_str();
}

}  // namespace windows
