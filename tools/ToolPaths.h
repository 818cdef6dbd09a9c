#pragma once
// The developer programs' checks of the paths they are given: an empty
// name, a path that is not there, a folder where a file belongs or a file
// that cannot be opened is told in one sentence on the standard error
// ("<program>: ..."), so that the program can stop with exit 1 before it
// makes anything of the path.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/File.h"
#include "platform/FileDoor.h"

namespace tova_tools {

// Each check is true when the path will do; else it has told why.
inline bool ToolRefuses(const char* program, const std::string& sentence) {
  std::fprintf(stderr, "%s: %s\n", program, sentence.c_str());
  return false;
}

// A path to read from: named, and there.
inline bool NamedAndThere(const char* program, const std::string& path, const char* what) {
  std::error_code ec;
  if (path.empty()) return ToolRefuses(program, std::string("no ") + what + " was named.");
  if (!std::filesystem::exists(path, ec))
    return ToolRefuses(program, std::string("the ") + what + " " + path + " is not there.");
  return true;
}

// A file to read: there, not a folder, and opening for reading.
inline bool InputFileWillDo(const char* program, const std::string& path, const char* what = "file") {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!NamedAndThere(program, path, what)) return false;
  if (fs::is_directory(path, ec))
    return ToolRefuses(program, std::string("the ") + what + " " + path + " is a folder, not a file.");
  platform::File file;
  if (!file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting)) {
    // A pipe, a device or a link that leads nowhere is no file to read.
    const std::string kind = platform::NotAFileKind(path);
    if (!kind.empty()) return ToolRefuses(program, std::string("the ") + what + " " + path + " is " + kind + ", not a file.");
    return ToolRefuses(program, std::string("the ") + what + " " + path + " cannot be read.");
  }
  return true;
}

// A file whose absence the program reports in its own words: named, and
// not a folder.
inline bool NamedNotFolder(const char* program, const std::string& path, const char* what) {
  std::error_code ec;
  if (path.empty()) return ToolRefuses(program, std::string("no ") + what + " was named.");
  if (std::filesystem::is_directory(path, ec))
    return ToolRefuses(program, std::string("the ") + what + " " + path + " is a folder, not a file.");
  return true;
}

// A folder to read from: named, there and a folder.
inline bool InputFolderWillDo(const char* program, const std::string& path, const char* what = "folder") {
  std::error_code ec;
  if (!NamedAndThere(program, path, what)) return false;
  if (!std::filesystem::is_directory(path, ec))
    return ToolRefuses(program, std::string("the ") + what + " " + path + " is not a folder.");
  return true;
}

// A data root: a folder holding the game's GameData folder.
inline bool DataRootWillDo(const char* program, const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!InputFolderWillDo(program, root, "data root")) return false;
  if (!fs::is_directory(fs::path(root) / "GameData", ec))
    return ToolRefuses(program, "the data root " + root + " holds no GameData folder.");
  return true;
}

// A file to write: named, and not a folder (the folders it goes in are made
// as it is written).
inline bool OutputFileWillDo(const char* program, const std::string& path, const char* what = "output file") {
  std::error_code ec;
  if (path.empty()) return ToolRefuses(program, std::string("no ") + what + " was named.");
  if (std::filesystem::is_directory(path, ec))
    return ToolRefuses(program, std::string("the ") + what + " " + path + " is a folder, not a file.");
  return true;
}

}  // namespace tova_tools
