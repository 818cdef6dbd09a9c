#include "windows/PopupTexts.h"

#include <cstdio>

#include "framework/cRZLanguageUtility.h"
#include "framework/cRZString.h"

namespace windows {

namespace {
std::string BoundPopupText(std::string text) {
    if (text.size() > kPopupTextLimit) text.resize(kPopupTextLimit);
    return text;
}
}  // namespace

std::string FillNumberLabel(const std::string& label, int32_t value) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < label.size() && out.size() <= kPopupTextLimit;) {
        if (label[i] != '%') {
            out += label[i++];
            continue;
        }
        if (i + 1 < label.size() && label[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Flags, width and precision, then the conversion letter.
        size_t end = i + 1;
        while (end < label.size() && std::string("-+ #0").find(label[end]) != std::string::npos) ++end;
        while (end < label.size() && label[end] >= '0' && label[end] <= '9') ++end;
        if (end < label.size() && label[end] == '.') {
            ++end;
            while (end < label.size() && label[end] >= '0' && label[end] <= '9') ++end;
        }
        const bool number = end < label.size() && (label[end] == 'd' || label[end] == 'i' || label[end] == 'u');
        // A width past 3 digits is not a label's: it is copied as text.
        if (!number || filled || end - i > 8) {
            out += label[i++];
            continue;
        }
        std::string conversion = label.substr(i, end - i) + (label[end] == 'u' ? "u" : "d");
        char text[64];
        if (label[end] == 'u')
            std::snprintf(text, sizeof text, conversion.c_str(), static_cast<unsigned>(value));
        else
            std::snprintf(text, sizeof text, conversion.c_str(), value);
        out += text;
        filled = true;
        i = end + 1;
    }
    return BoundPopupText(std::move(out));
}

std::string FillNameAndMoney(const std::string& sentence, const std::string& name, const std::string& money) {
    std::string out;
    bool nameDone = false, moneyDone = false;
    for (char c : sentence) {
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
