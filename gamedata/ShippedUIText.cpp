/*
 * Searches the compiled-in text sources line by line for one table of one interface file and
 * copies its English entries into a string set. Keyword lines set the state (current file, table,
 * language, entry number) and quoted lines are stored under that state. The first matching table
 * that reaches its end line settles the result.
 */
#include "gamedata/ShippedUIText.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "framework/LanguageTables.h"
#include "platform/CodePage.h"
#include "resfile/StringSet.h"

namespace tova {

namespace {

constexpr const char* kShippedSources[] = {
#include "gamedata/ShippedUIText.inc"
};

// "ui/UIText.IFF" becomes "uitext". The cast to unsigned char is needed because tolower is
// undefined for negative values.
std::string FoldedFileName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string folded;
  for (char c : name) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (folded.size() > 4 && folded.compare(folded.size() - 4, 4, ".iff") == 0) folded.resize(folded.size() - 4);
  return folded;
}

// The quoted text that starts at pos (its \" \\ \n and \t escapes undone);
// pos moves past the closing quote.
std::string QuotedText(const std::string& line, size_t& pos) {
  std::string text;
  for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
    char c = line[pos];
    // Taking the escaped character here keeps \" from ending the text.
    if (c == '\\' && pos + 1 < line.size()) {
      c = line[++pos];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
    }
    text += c;
  }
  ++pos;
  return text;
}

bool IsWord(const std::string& line, const char* word) {
  const size_t n = std::char_traits<char>::length(word);
  // A space or the line's end must follow, so "ending" is not taken for "end".
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ');
}

}  // namespace

bool LoadShippedUIText(int id, const std::string& fileName, StringSet& set) {
  const std::string wanted = FoldedFileName(fileName);
  const platform::CodePage& english = platform::CodePage::Get(LanguageTables::CodePage(1));
  for (const char* source : kShippedSources) {
    std::istringstream in(source);
    std::string line, file;
    bool inTable = false;
    int language = 1;
    int entry = 0;
    bool found = false;
    while (std::getline(in, line)) {
      if (IsWord(line, "file")) {
        file = FoldedFileName(line.substr(5));
      } else if (IsWord(line, "strings")) {
        inTable = file == wanted && std::atoi(line.c_str() + 8) == id;
        language = 1;
        entry = 0;
      } else if (!inTable) {
        // Standing before the remaining keywords, this keeps other tables' lines from changing
        // language or entry.
        continue;
      } else if (IsWord(line, "end")) {
        return found;
      } else if (IsWord(line, "language")) {
        language = std::atoi(line.c_str() + 9);
      } else if (IsWord(line, "at")) {
        // One less, because storing counts up first: after "at 5" the next text becomes entry 5,
        // the one after it 6.
        entry = std::atoi(line.c_str() + 3) - 1;
      } else if (language == 1 && !line.empty() && line[0] == '"') {
        size_t pos = 0;
        const std::string text = english.FromUtf8(QuotedText(line, pos));
        set.PadTo(entry, -1);
        set.SetString(++entry, text.c_str(), -1);
        found = true;
      }
    }
  }
  return false;
}

}  // namespace tova
