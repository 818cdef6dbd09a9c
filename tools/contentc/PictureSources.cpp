/*
 * Turns a PNG into an indexed picture with a palette of its own, and writes such a picture as a
 * run-length bitmap below the data root. Reading scans row by row and gives each new colour the
 * next free index, so the palette's order follows the image. Writing derives its target path from
 * the source's name and takes the picture as it was read.
 */
#include "tools/contentc/PictureSources.h"

#include <filesystem>
#include <map>
#include <string_view>

#include "framework/CTGFileManager.h"
#include "platform/AtomicFile.h"
#include "platform/PngFile.h"

bool ReadPictureSource(const std::string& name, Rle8Picture& picture, std::string& error,
                       const std::string& artFolder) {
    constexpr std::string_view kArtPrefix = "%ART%/";
    std::string path = name;
    std::string_view inside = name;
    if (inside.starts_with(kArtPrefix)) {
        inside.remove_prefix(kArtPrefix.size());
        if (artFolder.empty()) {
            error = name + ": names artgen's folder, but no --art folder was given";
            return false;
        }
        path = artFolder + "/" + std::string(inside);
    }
    // The prefix is off by now, so one test holds names in artgen's folder and in the content
    // folder to their own base.
    if (!StaysInsideFolder(inside)) {
        error = name + ": a picture source is named relative to the content folder";
        return false;
    }
    std::string why;
    const auto image = platform::ReadPngFile(path, &why);
    if (!image) {
        error = name + ": " + why;
        return false;
    }
    std::map<uint32_t, uint8_t> indexOf;
    picture = Rle8Picture{};
    picture.width = image->width;
    picture.height = image->height;
    picture.indices.reserve(static_cast<size_t>(image->width) * static_cast<size_t>(image->height));
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = image->At(x, y);
            // Alpha 127 turns a pixel magenta, 128 keeps its colour; clear pixels share their
            // entry with opaque magenta ones.
            const bool clear = image->channels == 4 && p[3] < 128;
            const uint32_t colour = clear ? 0xFF00FFu : uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                // Tested before adding, so a new index is at most 255 and fits its uint8_t.
                if (picture.palette.size() == 256) {
                    error = name + ": more than 256 colours";
                    return false;
                }
                found = indexOf.emplace(colour, static_cast<uint8_t>(picture.palette.size())).first;
                picture.palette.push_back(colour);
            }
            picture.indices.push_back(found->second);
        }
    return true;
}

bool WritePicture(const std::string& sourceName, const Rle8Picture& picture, const std::string& root,
                  std::string& error) {
    std::filesystem::path target = std::filesystem::path(root) / sourceName;
    target.replace_extension(".bmp");
    std::error_code ec;
    // With ec the call does not throw; the result is left to the file steps below.
    std::filesystem::create_directories(target.parent_path(), ec);
    platform::AtomicFile file(target);
    if (!file.Begin() || !file.Write(WriteRle8Bitmap(picture)) || !file.Commit()) {
        error = sourceName + ": " + file.Error();
        return false;
    }
    return true;
}
