/*
 * Supplies the text work behind the exported web pages: picking a language row, escaping values,
 * filling templates and coding the content file. ReplaceWebTokensInFile reads a template, passes
 * its bytes through ReplaceWebTokens, which escapes values for HTML output, and saves the result.
 * ScrambleContentFile and UnscrambleContentFile are a matched pair: both use WebContentCheckStep
 * on the plain bytes, so a change to one must be made in the other. The functions keep no changing
 * state between calls.
 */
#include "neighborhood/WebTokens.h"

#include <cctype>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace {

const WebLanguage kWebLanguageEnglish = {"en-us", "iso-8859-1", "english/"};

// The caret counts as a token byte because the loop in ReplaceWebTokens reads the closing carets
// along with the name. The argument is unsigned since isalnum may not be given a negative char.
bool WebTokenByte(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '^'; }

// A zero byte turns the check into 0, and every later product would then be 0 too; restarting from
// the seed keeps the following bytes in the check. Bytes from 0x80 up multiply as negative
// numbers, so 0xE9 counts as -23, and the unsigned product wraps at 32 bits.
uint32_t WebContentCheckStep(uint32_t check, uint8_t seed, unsigned char c) {
    const uint32_t base = check != 0 ? check : seed;
    return base * static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
}

}  // namespace

const WebLanguage& WebLanguageFor(int32_t language) {
    static const WebLanguage kTable[] = {
        {"en-us", "iso-8859-1", "english/"},          {"en-gb", "iso-8859-1", "english UK/"},
        {"fr", "iso-8859-1", "french/"},              {"de", "iso-8859-1", "german/"},
        {"it", "iso-8859-1", "italian/"},             {"es", "iso-8859-1", "spanish/"},
        {"nl", "iso-8859-1", "dutch/"},               {"en-us", "us-ascii", "english/"},
        {"sv", "iso-8859-1", "swedish/"},             {"en-us", "iso-8859-1", "english/"},
        {"en-us", "iso-8859-1", "english/"},          {"en-us", "iso-8859-1", "english/"},
        {"en-us", "iso-8859-1", "english/"},          {"pt", "iso-8859-1", "portuguese/"},
        {"ja", "Shift-JIS", "japanese/"},             {"pl", "windows-1250", "polish/"},
        {"zh-cn", "gb2312", "simplified chinese/"},   {"zh-tw", "big5", "traditional chinese/"},
        {"th", "windows-874", "thai/"},               {"ko", "ks_c_5601-1987", "korean/"},
    };
    // Ids count from 1, so id 1 takes row 0 and id 20 the last row. Rows must keep their places,
    // because the id is nothing more than a position in the table.
    return language >= 1 && language <= 20 ? kTable[language - 1] : kWebLanguageEnglish;
}

int32_t WebFloorArea(int32_t squareFeet, int32_t language) {
    if (language == 1 || language == 2) return squareFeet;
    // The cast cuts off the fraction: 1000 square feet give 92.903 and so 92.
    return static_cast<int32_t>(static_cast<double>(squareFeet) * 0.092903);
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is looked at once, so the '&' of a reference just written is not
    // escaped again.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string HtmlCaption(const std::string& text) {
    std::string out;
    // Escaping has to come first, or the brackets of the added "<br>" would be escaped as well.
    // "a<", a line feed and "b" come out as "a&lt;<br>b".
    for (const char c : EscapeHtml(text)) out += c == '\n' ? std::string("<br>") : std::string(1, c);
    return out;
}

std::string ReplaceWebTokens(const std::string& text, const std::vector<std::string>& names,
                             const std::vector<std::string>& values, int32_t x, bool html) {
    std::string out;
    out.reserve(text.size());
    // Looks the whole token up, carets included, so `names` must hold the carets too. The first
    // match wins, and an unknown token is written out as text.
    auto finish = [&](const std::string& token) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == token) {
                // A name that has no value at its index is replaced by nothing.
                const std::string& value = i < values.size() ? values[i] : std::string();
                out += html ? EscapeHtml(value) : value;
                return;
            }
        out += token;
    };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] != '^') {
            out += text[i++];
            continue;
        }
        size_t carets = 0;
        // Stops at four carets, so a fifth one is left for the token loop, where it counts as a
        // closing caret.
        while (i < n && text[i] == '^' && carets < 4) {
            ++carets;
            ++i;
        }
        // One to three carets are ordinary text and are copied as they came.
        if (carets < 4) {
            out.append(carets, '^');
            continue;
        }
        // A token: names, then four closing carets.
        std::string token = "^^^^";
        int32_t closing = 4;
        bool bounded = true;
        while (i < n && closing > 0 && WebTokenByte(static_cast<unsigned char>(text[i]))) {
            if (token.size() >= kLongestWebToken) {
                bounded = false;
                break;
            }
            const char c = text[i++];
            if (c == '^') {
                --closing;
                token += c;
            } else if (c == 'X' && x != -1) {
                token += std::to_string(x);
            } else {
                token += c;
            }
        }
        // Past the longest name the text stays text.
        if (!bounded) out += token;
        else finish(token);
    }
    return out;
}

bool ReplaceWebTokensInFile(const std::string& templatePath, const std::string& outputPath,
                            const std::vector<std::string>& names, const std::vector<std::string>& values, int32_t x) {
    std::string bytes;
    // The template is read before the output is touched, so a missing template leaves an existing
    // page alone.
    if (!platform::ReadWholeFile(templatePath, bytes)) return false;
    const size_t dot = outputPath.rfind('.');
    std::string extension = dot == std::string::npos ? "" : outputPath.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-cased extension of the output decides about escaping: "Page.HTM" gets escaped
    // values, "family.pub" gets them as they are.
    const bool html = extension == "htm" || extension == "html";
    if (platform::FileExists(outputPath)) platform::SetReadOnly(outputPath, false);
    return platform::SaveFileAtomically(outputPath, ReplaceWebTokens(bytes, names, values, x, html));
}

std::string ContentFileValue(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\r' || c == '\n') continue;
        if (c == '"') out += '\\';
        out += c;
    }
    return out;
}

// With seed 0x5A the text "A" (0x41) gives the byte 0x1B, and the check is 90 x 65 = 5850, or
// 0x16DA. The result is 1B DA 16 00 00.
std::string ScrambleContentFile(const std::string& text, uint8_t seed) {
    std::string out;
    out.reserve(text.size() + 4);
    uint8_t running = seed;
    uint32_t check = seed;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        running = static_cast<uint8_t>(running ^ c);
        out += static_cast<char>(running);
        check = WebContentCheckStep(check, seed, c);
    }
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((check >> shift) & 0xFF);
    return out;
}

bool UnscrambleContentFile(const std::string& bytes, std::string& text, uint8_t seed) {
    text.clear();
    // The size is tested against 4 first, since the unsigned subtraction would wrap for a shorter
    // input.
    if (bytes.size() < 4 || bytes.size() - 4 > kLongestContentText) return false;
    const size_t length = bytes.size() - 4;
    uint8_t running = seed;
    uint32_t check = seed;
    for (size_t i = 0; i < length; ++i) {
        const auto written = static_cast<uint8_t>(bytes[i]);
        const auto c = static_cast<unsigned char>(running ^ written);
        // The next byte was coded with this written byte, so the running value takes that and not
        // the decoded one.
        running = written;
        text += static_cast<char>(c);
        check = WebContentCheckStep(check, seed, c);
    }
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[length + k])) << (8 * k);
    // The text was built up while the check was computed, so on a mismatch it is cleared and the
    // caller gets no partial result.
    if (stored != check) {
        text.clear();
        return false;
    }
    return true;
}
