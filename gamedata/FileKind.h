#pragma once
// Only regular files are read or copied as a player's data: a named pipe
// would block the reader for ever, a device or socket feed it what is no
// file. Their kind is told by path, found without opening them.

#include <string>

namespace tova {

// "" for a regular file (or a link to one) or nothing there; else what
// stands at the path in words, as the platform's file door tells it: "a
// folder", "a named pipe", "a device", "a socket", "a link that leads
// nowhere".
std::string NonFileKind(const std::string& path);

// A free name beside the file for its damaged copy: "<stem>-damaged<ext>",
// then "<stem>-damaged-2<ext>" and on.
std::string DamagedCopyName(const std::string& path);

}  // namespace tova
