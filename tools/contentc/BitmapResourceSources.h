// Bitmap resource sources (".bitmaps"): pictures and small value tables put
// into a resource file of the data root that another step made (a person's
// character file, a lot's house file), replacing resources of the same id:
//
//   file UserData/Characters/User00002.iff
//   bitmap 2002 "faces" UserData/Portraits/ann_faces.png
//   values THMB 512 10 -20 30 40 50
//
// Pictures are PNG sources of at most 256 colours under the content folder
// (or under artgen's folder when named "%ART%/NAME.png"),
// stored as 8-bit run-length 'BMP_' resources; values are 32-bit numbers
// stored little-endian as one resource of the given type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BitmapResourceSource {
    std::string file;
    struct Item {
        bool picture = true;
        std::string type;  // values only
        int32_t id = 0;
        std::string label;
        std::string png;
        std::vector<int32_t> values;
    };
    std::vector<Item> items;
};

bool ParseBitmapResourceSource(const std::string& name, const std::string& text, BitmapResourceSource& out,
                               std::string& error);
// `artFolder`: where the pictures named "%ART%/..." are (contentc --art).
bool WriteBitmapResources(const BitmapResourceSource& source, const std::string& root, std::string& error,
                          const std::string& artFolder = {});
