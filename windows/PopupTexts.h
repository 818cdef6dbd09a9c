// Filling the popups' sentences from interface texts. The texts are data,
// so none is used as a printf format: only the expected places are filled,
// in one pass, and the result is bounded.
#pragma once

#include <cstdint>
#include <string>

namespace windows {

constexpr size_t kPopupTextLimit = 1024;

// Fills the first number conversion of a label (%d, %i or %u, with flags,
// width and precision) with the value; "%%" becomes "%"; any other
// conversion is copied as written and gets no argument.
std::string FillNumberLabel(const std::string& label, int32_t value);

// The first "%" becomes the name and the first "$" the money text, in one
// left-to-right pass over the sentence, so a name holding "$" (or money
// holding "%") is left alone.
std::string FillNameAndMoney(const std::string& sentence, const std::string& name, const std::string& money);

// Money in the language's format (1 when the language is unknown).
std::string FormatMoneyText(int64_t amount, int32_t language);

}  // namespace windows
