// The popups' sentences from interface texts on arbitrary bytes: the bytes
// up to the first line break are a label filled with a number (the first
// byte's value), the rest a sentence filled with a name and a money text
// taken from its two halves. Nothing may crash, read past the text or grow
// past the popups' limit.
#include "windows/PopupTexts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto value = static_cast<int32_t>(static_cast<int8_t>(data[0])) * 100003;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = text.find('\n');
    const std::string label = text.substr(0, split);
    const std::string rest = split == std::string::npos ? std::string() : text.substr(split + 1);
    const std::string filled = windows::FillNumberLabel(label, value);
    const std::string name = rest.substr(0, rest.size() / 2), money = rest.substr(rest.size() / 2);
    const std::string sentence = windows::FillNameAndMoney(label, name, money);
    if (filled.size() > windows::kPopupTextLimit || sentence.size() > windows::kPopupTextLimit) std::abort();
    return 0;
}
