/*
 * Splits small text sources into keyword lines, reads their words and builds their line-numbered
 * error messages.
 */
#include "tools/contentc/KeywordLines.h"

bool ForEachKeywordLine(const std::string& name, const std::string& text, int& lines, std::string& error,
                        const std::function<KeywordResult(const std::string& key, std::istringstream& values)>& take) {
    std::istringstream in(text);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) {
        // Counted before take runs and for blank lines too, so errors match the source's own
        // numbering.
        ++lines;
        // The cut comes before any splitting, so a '#' ends the line even within a value.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        const KeywordResult result = take(key, words);
        if (result == KeywordResult::kTaken) continue;
        error = name + ":" + std::to_string(lines) + ": " +
                (result == KeywordResult::kUnknown ? "unknown keyword '" + key + "'" : "bad value for '" + key + "'");
        return false;
    }
    return true;
}

bool SourceLineFail(std::string& error, const std::string& name, int line, const std::string& why) {
    error = name + ":" + std::to_string(line) + ": " + why;
    return false;
}

// Empty quotes give true with an empty word. At the end of the line the plain read fails, which
// gives false.
bool ReadSourceWord(std::istringstream& in, std::string& out) {
    in >> std::ws;
    if (in.peek() != '"') return static_cast<bool>(in >> out);
    in.get();
    // The closing quote found stops the read before the end of the line.
    return std::getline(in, out, '"') && !in.eof();
}
