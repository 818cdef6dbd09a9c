#include "framework/PrintableText.h"

#include "platform/CodePage.h"

std::string PrintableText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const platform::CodePage& page = platform::CurrentCodePage();
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A lead byte with its second byte is one character of a two-byte page.
        if (page.IsLeadByte(byte) && i + 1 < bytes.size() && bytes[i + 1] != '\0') {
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
