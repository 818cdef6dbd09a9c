// texmake: makes the texture images of the data root from their text
// sources.
//
//   texmake --out FOLDER SOURCE.tex...
//
// A source names its kind (bmp8, bmp8rle, bmp24 or ppm), its size, one
// colour per key character and then one line of key characters per row, top
// row first; '#' starts a comment line. The image is written beside the
// others as NAME.bmp or NAME.ppm, NAME being the source's own name.
#include "character/TextureImage.h"
#include "platform/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "platform/FileDoor.h"
#include "platform/ProgramHelp.h"

namespace {

// Turns each text source into an image file: Make reads the whole source into a colour table and a
// list of rows, checks them against each other, then encodes them as the kind asks. Nothing is
// written until every check has passed. Make reports through its error text, and main adds the
// source's name, counts the failure and goes on with the next source.
bool Make(const std::filesystem::path& source, const std::filesystem::path& folder, std::string& error) {
    std::string text;
    if (!platform::ReadWholeFile(source.string(), text)) {
        error = "cannot read";
        return false;
    }
    std::istringstream in(text);
    std::string kind;
    int width = 0, height = 0;
    std::map<char, TextureRgb> colours;
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a CRLF line end in place; kept, it would make each row one
        // character too wide.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "kind") {
            words >> kind;
        } else if (word == "size") {
            words >> width >> height;
        } else if (word == "colour") {
            std::string key;
            int r, g, b;
            // Reading the key as a word means a space can't be a key, and a key of two characters
            // is refused. A key given twice keeps its later colour.
            if (!(words >> key >> r >> g >> b) || key.size() != 1) {
                error = "bad colour line: " + line;
                return false;
            }
            colours[key[0]] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        } else {
            // A line whose first word is none of the three keywords is a row, kept whole with its
            // spaces. A row can't begin with '#', since such a line was skipped above as a
            // comment.
            rows.push_back(line);
        }
    }
    // A source without a size line still has 0 by 0 and fails here. "size 4 2" needs exactly two
    // rows; their widths are checked below.
    if (width <= 0 || height <= 0 || static_cast<int>(rows.size()) != height) {
        error = "size and rows disagree";
        return false;
    }
    std::map<char, uint8_t> index;
    TexturePalette palette;
    // Palette places follow the map's key order, not the order of the colour lines: with 'b'
    // declared before 'a', 'a' gets 0 and 'b' gets 1.
    for (const auto& [key, colour] : colours) {
        index[key] = static_cast<uint8_t>(palette.size());
        palette.push_back(colour);
    }
    // Both forms are filled in one pass, whatever the kind: one palette index per pixel for the
    // 8-bit images, three bytes per pixel for the others.
    std::vector<uint8_t> indices, rgb;
    for (const std::string& row : rows) {
        if (static_cast<int>(row.size()) != width) {
            error = "row of the wrong width: " + row;
            return false;
        }
        for (char c : row) {
            // Tested before the lookups because operator[] would quietly add an entry for an
            // unknown key and draw it as a real colour.
            if (!colours.count(c)) {
                error = std::string("no colour for '") + c + "'";
                return false;
            }
            indices.push_back(index[c]);
            rgb.insert(rgb.end(), colours[c].begin(), colours[c].end());
        }
    }
    std::string bytes, extension = ".bmp";
    if (kind == "bmp8" || kind == "bmp8rle") {
        bytes = WriteBmp8(width, height, indices.data(), palette, false, kind == "bmp8rle");
    } else if (kind == "bmp24") {
        bytes = WriteBmp24(width, height, rgb.data());
    } else if (kind == "ppm") {
        bytes = WritePpm(width, height, rgb.data());
        extension = ".ppm";
    } else {
        error = "unknown kind '" + kind + "'";
        return false;
    }
    // Only the last extension is replaced: "wall.tex" of kind ppm becomes "wall.ppm" in the
    // folder, wherever the source itself lies.
    const std::filesystem::path target = folder / (source.stem().string() + extension);
    if (!platform::SaveFileAtomically(target, bytes, &error)) return false;
    return true;
}

}  // namespace

constexpr const char* kTexmakeUsage = "usage: texmake --out FOLDER SOURCE.tex...\n";

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kTexmakeUsage);
    if (argc < 3 || std::string(argv[1]) != "--out") {
        std::fputs(kTexmakeUsage, stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Failures are counted instead of ending the loop, so one bad source does not hold up the
    // rest; a single one still makes the exit code 1.
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        std::string error;
        if (!Make(argv[i], folder, error)) {
            std::fprintf(stderr, "texmake: %s: %s\n", argv[i], error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
