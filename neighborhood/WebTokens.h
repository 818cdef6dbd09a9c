// The pieces the family and neighbourhood web pages are made of: the
// language table (page language code, character set, template folder), the
// token filling of templates ("^^^^tova_house_value^^^^" becomes its value,
// every other byte is copied), the floor area in the player's units, and the
// scrambled content file (".pub") that describes an exported family.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WebLanguage {
    const char* code;
    const char* characterSet;
    const char* folder;
};

// The row of the language table for a game language id (unknown ids take
// the US English row).
const WebLanguage& WebLanguageFor(int32_t language);

// Square feet as they are; square metres (truncated) for every language
// but US and UK English.
int32_t WebFloorArea(int32_t squareFeet, int32_t language);

// Text made safe for a page: & < > " ' as character references.
std::string EscapeHtml(const std::string& text);
// A caption for a page: escaped, each line feed a "<br>".
std::string HtmlCaption(const std::string& text);

// A template's bytes with every token of `names` replaced by the value of
// the same index; a token is "^^^^", letters, digits and '_' and "^^^^"
// ('X' in it becomes `x` unless x is -1). Tokens not in the table, broken
// ones and those longer than kLongestWebToken stay as they are written.
// With `html` set the values are escaped for a page.
constexpr size_t kLongestWebToken = 256;
std::string ReplaceWebTokens(const std::string& text, const std::vector<std::string>& names,
                             const std::vector<std::string>& values, int32_t x, bool html);
// The same from a template file into an output file, which takes the new
// text in one step; false when the template cannot be read or the output
// not written.
bool ReplaceWebTokensInFile(const std::string& templatePath, const std::string& outputPath,
                            const std::vector<std::string>& names, const std::vector<std::string>& values, int32_t x);

// A value for a "KEY=value" line of the content file: no line breaks, '"'
// written as '\"', so no value can start a key of its own.
std::string ContentFileValue(const std::string& value);

// The content file's scrambling: each byte XOR the running byte (which
// starts at the seed and becomes each written byte), then a 32-bit check,
// little-endian: it starts at the seed and for each input byte c becomes
// (check, or the seed when 0) x c taken as a signed byte, wrapping.
constexpr uint8_t kContentFileSeed = 0x5A;
constexpr size_t kLongestContentText = 64000;
std::string ScrambleContentFile(const std::string& text, uint8_t seed = kContentFileSeed);
// The text back from a scrambled file; false when it is shorter than its
// check, longer than a content text may be, or the check does not match.
bool UnscrambleContentFile(const std::string& bytes, std::string& text, uint8_t seed = kContentFileSeed);
