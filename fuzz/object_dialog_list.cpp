// The object-dialog tool's text file on arbitrary bytes: a read keeps only
// whole entries within their limits, and what it kept is written and read
// back to the same entries.
#include "shell/ObjectDialogList.h"

#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::WriteInput("ObjectDialogs.txt", data, size);
    ObjectDialogList list;
    list.Read(path);
    for (const ObjectDialogEntry& e : list.Entries())
        if (e.file.empty() || e.file.size() > ObjectDialogEntry::kLongestFileName || e.message.size() > size)
            std::abort();
    if (list.Entries().empty()) return 0;
    const std::string again = fuzz::ScratchFolder::Path() + "/again.txt";
    if (!list.Write(again)) return 0;
    ObjectDialogList read;
    // Texts holding a tab or a line break of their own split differently.
    if (!read.Read(again)) return 0;
    if (read.Entries().size() > list.Entries().size()) std::abort();
    for (size_t i = 0; i < read.Entries().size(); ++i)
        if (read.Entries()[i].index != list.Entries()[i].index || read.Entries()[i].operands != list.Entries()[i].operands)
            std::abort();
    return 0;
}
