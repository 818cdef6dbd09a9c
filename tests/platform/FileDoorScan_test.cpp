// Every file the game and its tools open goes through the platform's door
// (FileDoor.h): a stream, a C file or a copy opened any other way would
// read a pipe, a folder or a device as if it were data. The sources are
// scanned for the other ways; a new one is named with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/BuildFolders.h"

namespace {

namespace fs = std::filesystem;

// Folders of the game and its tools. Tests, benchmarks and fuzz targets
// make their own fixtures and are not the game.
bool Scanned(const fs::path& relative) {
  static const std::set<std::string> skipped = {"tests", "bench", "fuzz", "build", "content", "docs", "scripts",
                                                "cmake"};
  const std::string top = relative.begin()->string();
  return top.rfind(".", 0) != 0 && top.rfind("build", 0) != 0 && !skipped.count(top);
}

// The platform's own descriptors that are no file of the game's: the door
// itself, lock files, the process's own figures under /proc, and the save's
// temporary (its target passes the door's look first).
bool MayOpenRaw(const std::string& relative) {
  static const std::set<std::string> allowed = {"platform/FileDoor.cpp", "platform/SingleInstance.cpp",
                                                "platform/ProcessMemory.cpp", "platform/FrameWatchdog.cpp",
                                                "platform/AtomicFile.cpp"};
  return allowed.count(relative) != 0;
}

std::string WithoutLineComment(const std::string& line) {
  const size_t at = line.find("//");
  return at == std::string::npos ? line : line.substr(0, at);
}

std::vector<std::string> OtherWaysIn(const fs::path& root) {
  static const std::regex stream(R"((\bstd::)?\b(i|o)?fstream\b|#\s*include\s*<fstream>)");
  static const std::regex cfile(R"(\b(fopen|freopen|fdopen|popen)\s*\()");
  static const std::regex copy(R"(\bcopy_file\s*\(|\bfilesystem::copy\s*\(|\bfs::copy\s*\()");
  static const std::regex raw(R"((^|[^A-Za-z0-9_.>])(::)?(open|openat|creat)\s*\()");
  std::vector<std::string> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && it.depth() == 0 && !Scanned(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c")) continue;
    const std::string name = relative.generic_string();
    const bool platform = name.rfind("platform/", 0) == 0;
    if (MayOpenRaw(name)) continue;
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = WithoutLineComment(line);
      // The patterns are slow; most lines hold none of their words.
      if (code.find("stream") == std::string::npos && code.find("open") == std::string::npos &&
          code.find("copy") == std::string::npos && code.find("creat") == std::string::npos)
        continue;
      const bool other = std::regex_search(code, stream) || std::regex_search(code, cfile) ||
                         std::regex_search(code, copy) ||
                         (platform && std::regex_search(code, raw));
      if (other) found.push_back(name + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(FileDoorScan, NoFileIsOpenedAroundTheDoor) {
  const std::vector<std::string> found = OtherWaysIn(TOVA_SOURCE_DIR);
  std::string listed;
  for (const std::string& f : found) listed += f + "\n";
  EXPECT_TRUE(found.empty()) << "opened around platform/FileDoor.h:\n" << listed;
}

}  // namespace
