/*
 * Fills a template with the foreign texts of a tokens file, one step after another, each failure
 * having its own exit code. Run parses the tokens file twice, once per section, into two maps; the
 * english one serves only the check for missing or untranslated texts. Parsing and filling both
 * work by cutting a TextBuffer at markers, so they move forward only and never look back. The
 * output is built whole in memory and saved last.
 */
#include "translation/Vornel.h"

#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace translation {

// Returns the stream so that the message can be chained on. The usage text and the "mapping:"
// lines go to mOut directly and carry no program name.
std::ostream& Vornel::Say() { return mOut << kProgramName << ": "; }

int Vornel::Run(int argc, const char* const* argv) {
    if (argc != 4) {
        mOut << "\nUsage: " << kProgramName << " RAW_TEMPLATE_FILE  TOKENS_FILE  OUTPUT_FILE\n";
        return kExitUsage;
    }
    const std::string templateFile = argv[1];
    const std::string tokensFile = argv[2];
    const std::string outputFile = argv[3];

    TokenMap foreign, english;
    // The foreign section is read first, so a tokens file that can't be found ends the run here
    // with kExitForeignTokens.
    if (!ReadTokenSection(tokensFile, foreign, kForeignMarker)) {
        Say() << "Error reading foreign Tokens\n";
        return kExitForeignTokens;
    }
    if (!ReadTokenSection(tokensFile, english, kEnglishMarker)) {
        Say() << "Error reading english Tokens\n";
        return kExitEnglishTokens;
    }
    if (!CheckUntranslatedStrings(foreign, english, tokensFile)) {
        Say() << "Error checking for untranslated strings\n";
        return kExitCheck;
    }
    TextBuffer templateText;
    if (!ReadTemplateFile(templateFile, templateText)) {
        Say() << "Error reading Template\n";
        return kExitTemplate;
    }
    Say() << "Inserting " << tokensFile << " into " << templateFile << ".  Creating " << outputFile << ".\n";

    std::string output;
    // FillTemplate has already named the missing token, so nothing is added here. The output file
    // has not been touched at this point.
    if (!FillTemplate(std::move(templateText), foreign, output)) return kExitMissingToken;
    if (!WriteOutputFile(outputFile, output)) {
        Say() << "Error writing output file " << outputFile << "\n";
        return kExitOutput;
    }
    return kExitOk;
}

bool Vornel::ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::optional<platform::FileStatus> status = platform::GetFileStatus(path);
    if (!status) {
        Say() << "Couldn't find file " << path << "\n";
        return false;
    }
    if (status->isDirectory) {
        Say() << "Couldn't read " << path << ", it is a folder\n";
        return false;
    }
    platform::File file;
    // -1 stands for failure: a file that doesn't open and one whose size can't be told both skip
    // the read and end in the same message.
    int64_t size = -1;
    if (file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting)) size = file.Size();
    if (size >= 0) {
        bytes.resize(static_cast<std::size_t>(size));
        // A short read counts as a failure, and the partial bytes are cleared below so that the
        // caller never gets half a file.
        if (file.Read(bytes.data(), bytes.size()) == size) return true;
    }
    bytes.clear();
    Say() << "Couldn't read " << path << "\n";
    return false;
}

bool Vornel::ReadTokenSection(const std::string& tokensFile, TokenMap& map, std::string_view section) {
    std::string bytes;
    if (!ReadWholeFile(tokensFile, bytes)) return false;
    ParseTokenSection(std::move(bytes), map, section, tokensFile);
    return true;
}

// Each round cuts three times: up to the token marker, up to the end of the name, then to the
// section's text. From "token=####A####  foreign=####Oui####" it takes the name "A", stores it
// under "####A####" and maps that to "Oui". The map is added to, not cleared first.
void Vornel::ParseTokenSection(std::string bytes, TokenMap& map, std::string_view section,
                               const std::string& tokensFile) {
    TextBuffer text(std::move(bytes));
    std::string skipped, name, value;
    bool sectionGone = false;
    do {
        // No entry left: stop, rather than read stray text as a token.
        if (!text.CutBeforeMarker(kTokenMarker, skipped)) break;
        text.CutBeforeMarker(kMarker, name);
        // An empty name means either "token=########" or a name with no closing marker, since a
        // failed cut clears it. Both end the reading; entries already mapped stay.
        if (name.empty()) break;
        const std::string key = std::string(kMarker) + name + std::string(kMarker);

        // An entry without this section of its own takes the next entry's text
        // (the first such text after the name belongs to it); say so.
        const std::size_t sectionAt = sectionGone ? std::string_view::npos : text.Bytes().find(section);
        if (sectionAt == std::string_view::npos) {
            sectionGone = true;  // none further on either: no need to search again
            Say() << "Warning the token \"" << key << "\" has no " << section << " text - in " << tokensFile
                  << "\n";
            // In a do-while loop this jumps to the condition at the bottom, so each remaining
            // token still gets its warning, and the loop ends when no token is left.
            continue;
        }
        // Without a further token, find gives npos, the largest value, so the last entry never
        // sets this off. When it does apply, the cut below also passes the next token's name, and
        // that token gets no entry from this place.
        if (text.Bytes().find(kTokenMarker) < sectionAt) {
            Say() << "Warning the token \"" << key << "\" has no " << section
                  << " text of its own, the next token's text is used - in " << tokensFile << "\n";
        }
        text.CutBeforeMarker(section, skipped);
        text.CutBeforeMarker(kMarker, value);
        map[key] = value;  // a name given twice: the later text wins
        mOut << "mapping:" << key << " to " << value << "\n";
    } while (text.Contains(kTokenMarker));
}

bool Vornel::CheckUntranslatedStrings(const TokenMap& foreign, const TokenMap& english,
                                      const std::string& tokensFile) {
    // Different counts are worth a line of their own because the loop below walks the foreign map
    // only: a token found only in the english map shows up just in these numbers.
    if (foreign.size() != english.size()) {
        Say() << "Warning the number of english strings(" << english.size()
              << ") != the number of foreign strings(" << foreign.size() << ") - in " << tokensFile << "\n";
    }
    for (const auto& [key, text] : foreign) {
        auto it = english.find(key);
        if (it == english.end()) {
            Say() << "Warning the token \"" << key
                  << "\" exists in the foreign translation map, but not in the english translation map - in "
                  << tokensFile << "\n";
        } else if (it->second == text) {
            Say() << "Warning the token \"" << key << "\" is untranslated as \"" << text << "\" - in "
                  << tokensFile << "\n";
        }
    }
    return true;
}

bool Vornel::ReadTemplateFile(const std::string& templateFile, TextBuffer& text) {
    std::string bytes;
    if (!ReadWholeFile(templateFile, bytes)) return false;
    text = TextBuffer(std::move(bytes));
    return true;
}

// "Hi ####X####!" gives the piece "Hi ", then the name "X", whose text is added; the next cut
// finds no marker, and the "!" still in the buffer is added after the loop.
bool Vornel::FillTemplate(TextBuffer templateText, const TokenMap& foreign, std::string& output) {
    output.clear();
    std::string piece, name;
    // Goes on while a marker remains, so a token at the very start or right
    // after another token is filled like any other.
    while (templateText.CutBeforeMarker(kMarker, piece)) {
        output += piece;
        // A marker with no partner leaves the name empty and the key "########". The parser never
        // stores an empty name, so the lookup fails and the fill stops.
        templateText.CutBeforeMarker(kMarker, name);
        const std::string key = std::string(kMarker) + name + std::string(kMarker);
        auto it = foreign.find(key);
        if (it == foreign.end()) {
            Say() << "Couldn't find token " << key << " in the map.\n";
            return false;
        }
        output += it->second;
    }
    output += templateText.Bytes();
    return true;
}

bool Vornel::WriteOutputFile(const std::string& outputFile, const std::string& output) {
    // A file that does not exist yet has no status and goes straight to the save. For an existing
    // one, these tests give a message that names the cause.
    if (std::optional<platform::FileStatus> status = platform::GetFileStatus(outputFile)) {
        if (status->isDirectory) {
            Say() << "Couldn't write " << outputFile << ", it is a folder\n";
            return false;
        }
        if (status->readOnly) {
            Say() << "Couldn't write " << outputFile << ", it is read-only\n";
            return false;
        }
    }
    std::string error;
    if (!platform::SaveFileAtomically(platform::ResolvePath(outputFile), output, &error, platform::Whose::kUserNamed)) {
        Say() << error << "\n";
        return false;
    }
    return true;
}

}  // namespace translation
