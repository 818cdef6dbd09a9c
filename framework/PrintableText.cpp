#include "framework/PrintableText.h"

#include "platform/CodePage.h"

namespace {

bool IsCharacter(const platform::CodePage& page, std::string_view pair) {
    if (static_cast<unsigned char>(pair[1]) < 0x40) return false;
    bool exact = false;
    const std::string text = page.ToUtf8(pair, &exact);
    return exact && !text.empty();
}

}  // namespace

std::string PrintableText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const platform::CodePage& page = platform::CurrentCodePage();
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A lead byte with its second byte is one character of a two-byte
        // page, when the page has a character for the pair: a control byte
        // after a lead byte is no second byte, and goes escaped.
        if (page.IsLeadByte(byte) && i + 1 < bytes.size() && IsCharacter(page, bytes.substr(i, 2))) {
            out.append(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (page.IsPrint(byte) && !page.IsLeadByte(byte)) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
        ++i;
    }
    return out;
}
