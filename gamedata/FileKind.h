#pragma once
// Only regular files are read or copied as a player's data: a named pipe
// would block the reader for ever, a device or socket feed it what is no
// file. Their kind is told by path, found without opening them.

#include <string>

namespace tova {

// "" for a regular file or nothing there; else what stands at the path in
// words: "a folder", "a named pipe", "a device", "a socket" or "no file".
std::string NonFileKind(const std::string& path);

// A free name beside the file for its damaged copy: "<stem>-damaged<ext>",
// then "<stem>-damaged-2<ext>" and on.
std::string DamagedCopyName(const std::string& path);

}  // namespace tova
