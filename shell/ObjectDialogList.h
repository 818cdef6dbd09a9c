// The object-dialog tool: every dialog instruction of every object's own
// behaviour trees in the catalogue, numbered, with the texts it would show.
// The list is written to a tab-separated file for review, read back from
// one, and any entry can be shown on the current lot as the object would
// show it, so its texts can be checked in the picture dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class iResFile;

namespace tova {
class Behavior;
class ObjectFolder;
class ObjectModule;
}  // namespace tova

struct ObjectDialogEntry {
    static constexpr size_t kLongestFileName = 63;

    int32_t index = 0;
    int16_t treeId = 0;
    int16_t node = 0;
    std::string file;
    std::string message;
    std::string description;
    std::array<uint8_t, 8> operands{};

    // Queues the dialog on the lot's objects: the object of the entry's file
    // asks, a person (when there is one) stands by it. False when no
    // definition has the file or the lot has nothing to ask.
    bool Show(tova::ObjectFolder& catalogue, tova::ObjectModule& module) const;
};

class ObjectDialogList {
public:
    static constexpr const char* kDefaultFile = "ObjectDialogs.txt";
    static constexpr uint16_t kDialogOpcode = 36;
    static constexpr int32_t kDialogStrings = 301;

    void Scan(const tova::ObjectFolder& catalogue);
    // One definition's file: its own trees in ascending id order.
    void ScanFile(const std::string& fileName, iResFile* file, const tova::Behavior* behavior);

    // False when the file cannot be written (an old file stays whole).
    bool Write(const std::string& path) const;
    // False when the file cannot be read or a line is malformed; the entries
    // read before it stay.
    bool Read(const std::string& path);

    const std::vector<ObjectDialogEntry>& Entries() const { return mEntries; }
    const ObjectDialogEntry* Find(int32_t index) const;

private:
    std::vector<ObjectDialogEntry> mEntries;
};

// A text on one line of the file: "\r\n" as "<CR>", a tab as "<TAB>".
std::string EscapeObjectDialogText(const std::string& text);
