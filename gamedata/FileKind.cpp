/*
 * Tells by path what stands there, and probes numbered names until one is free.
 */
#include "gamedata/FileKind.h"

#include <filesystem>
#include <system_error>

#include "platform/FileDoor.h"

namespace tova {

std::string NonFileKind(const std::string& path) { return platform::NotAFileKind(path); }

std::string DamagedCopyName(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  const std::string stem = file.stem().string(), ext = file.extension().string();
  std::error_code ec;
  for (int n = 1;; ++n) {
    // The number appears from the second try on. The name is only looked up, not reserved, so it
    // is free as of the check.
    const std::string name = stem + "-damaged" + (n > 1 ? "-" + std::to_string(n) : "") + ext;
    const fs::path there = file.parent_path() / name;
    if (!fs::exists(there, ec) && !ec) return there.string();
  }
}

}  // namespace tova
