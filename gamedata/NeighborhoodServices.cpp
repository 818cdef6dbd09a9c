/*
 * Hands the neighbourhood's default file operations straight to the platform layer, except
 * replacement, which reads the whole source into memory and writes it out atomically.
 */
#include "gamedata/NeighborhoodServices.h"

#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace tova {

bool NeighborhoodServices::MoveFile(const std::string& from, const std::string& to) {
  return platform::MoveFile(from, to);
}

bool NeighborhoodServices::CopyFile(const std::string& from, const std::string& to, bool replace) {
  // The platform's last argument has the opposite sense: true keeps an existing target.
  return platform::CopyFile(from, to, !replace);
}

bool NeighborhoodServices::DeleteFile(const std::string& path) { return platform::DeleteFile(path); }

bool NeighborhoodServices::ReplaceFile(const std::string& from, const std::string& to) {
  std::string bytes;
  const bool read = platform::ReadWholeFile(from, bytes);
  // A failed read skips the write, so the target keeps its old contents.
  const bool replaced = read && platform::SaveFileAtomically(to, bytes);
  // After a false result the caller cannot retry from this source.
  platform::DeleteFile(from);
  return replaced;
}

bool NeighborhoodServices::FileExists(const std::string& path) { return platform::FileExists(path); }

}  // namespace tova
