/*
 * Reads a list of pictures and number tables and writes them as resources into an existing
 * resource file. ParseBitmapResourceSource turns the text into a target path and a list of items
 * without opening any file; WriteBitmapResources then opens the target, turns each item into bytes
 * and stores them one by one through BitmapSourcePut. Both stop at the first error. Items written
 * before a failure are not taken back.
 */
#include "tools/contentc/BitmapResourceSources.h"

#include <cstring>
#include <sstream>

#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "tools/contentc/KeywordLines.h"
#include "tools/contentc/PictureSources.h"

namespace {

// Stores `bytes` under type and id, deleting a resource that already has them. Returns 0 on
// success. `type` must have at least four characters, as four are copied without a check.
int BitmapSourcePut(iResFile& file, const std::string& type, int32_t id, const std::string& label, const std::string& bytes) {
    // Zero-filled, so the four copied characters are followed by a terminator.
    char name[5] = {};
    std::memcpy(name, type.data(), 4);
    const ResType code = TypeCode(name);
    if (MemHandle old = file.GetResource(code, static_cast<ResId>(id), nullptr)) file.DeleteResource(old);
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    if (!h) return -1;
    std::memcpy(GetMemHandleData(h), bytes.data(), bytes.size());
    int status = file.AddResource(h, code, static_cast<ResId>(id), label, true);
    if (status != 0) {
        // Until AddResource succeeds the handle is still ours to dispose. After that it is handed
        // back with ReleaseResource, whether or not the write worked.
        DisposeMemHandle(h);
        return status;
    }
    status = file.WriteResource(h);
    file.ReleaseResource(h);
    return status;
}

}  // namespace

bool ParseBitmapResourceSource(const std::string& name, const std::string& text, BitmapResourceSource& out,
                               std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        BitmapResourceSource::Item item;
        if (word == "file") {
            // One path serves all items; they do not remember it themselves.
            if (!(in >> out.file)) return SourceLineFail(error, name, number, "file needs a path");
            continue;
        }
        if (word == "bitmap") {
            if (!(in >> item.id) || !ReadSourceWord(in, item.label) || !(in >> item.png))
                return SourceLineFail(error, name, number, "bitmap needs ID \"LABEL\" PICTURE.png");
        } else if (word == "values") {
            item.picture = false;
            if (!(in >> item.type) || item.type.size() != 4 || !(in >> item.id))
                return SourceLineFail(error, name, number, "values needs a four-letter TYPE and an ID");
            // Wider than the stored type, so a number just beyond 32 bits can be read and reported
            // as out of range.
            int64_t v = 0;
            while (in >> v) {
                if (v < INT32_MIN || v > INT32_MAX) return SourceLineFail(error, name, number, "value out of range");
                item.values.push_back(static_cast<int32_t>(v));
            }
            // The loop ends at the end of the line or at a word that is no number; only the first
            // sets eof. For "10 x" it stops before the x and the line is refused.
            if (!in.eof()) return SourceLineFail(error, name, number, "values are whole numbers");
        } else {
            return SourceLineFail(error, name, number, "unknown line \"" + word + "\"");
        }
        if (item.id < INT16_MIN || item.id > INT16_MAX) return SourceLineFail(error, name, number, "id out of range");
        // Checked for each item, so the file line must come before the first one.
        if (out.file.empty()) return SourceLineFail(error, name, number, "no file line before it");
        out.items.push_back(std::move(item));
    }
    if (out.file.empty()) return SourceLineFail(error, name, number, "no file line");
    return true;
}

bool WriteBitmapResources(const BitmapResourceSource& source, const std::string& root, std::string& error,
                          const std::string& artFolder) {
    IFFResFile2 file;
    const std::string path = root + "/" + source.file;
    if (file.Open(path) != 0) {
        error = source.file + ": cannot open it in the data root";
        return false;
    }
    for (const auto& item : source.items) {
        std::string bytes;
        if (item.picture) {
            Rle8Picture picture;
            if (!ReadPictureSource(item.png, picture, error, artFolder)) {
                file.Close();
                return false;
            }
            bytes = WriteRle8Bitmap(picture);
        } else {
            // Lowest byte first, whatever the host's byte order: 258 becomes 2, 1, 0, 0. The
            // unsigned cast makes the shift of a negative number well defined, so -1 gives four
            // 0xFF bytes.
            for (int32_t v : item.values)
                for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        }
        if (BitmapSourcePut(file, item.picture ? "BMP_" : item.type, item.id, item.label, bytes) != 0) {
            error = source.file + ": cannot write resource " + std::to_string(item.id);
            file.Close();
            return false;
        }
    }
    // A failed close counts as a failed write, even though every item went in.
    if (file.Close() != 0) {
        error = source.file + ": cannot close it";
        return false;
    }
    return true;
}
