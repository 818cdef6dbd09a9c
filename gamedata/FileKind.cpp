#include "gamedata/FileKind.h"

#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace tova {

std::string NonFileKind(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return {};
  std::error_code ec;
  const fs::file_status status = fs::status(platform::ResolvePath(path), ec);
  switch (status.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
      return {};
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a named pipe";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return ec ? std::string() : "no file";
  }
}

std::string DamagedCopyName(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  const std::string stem = file.stem().string(), ext = file.extension().string();
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string name = stem + "-damaged" + (n > 1 ? "-" + std::to_string(n) : "") + ext;
    const fs::path there = file.parent_path() / name;
    if (!fs::exists(there, ec) && !ec) return there.string();
  }
}

}  // namespace tova
