// The starter template person with a main tree that runs what its queue
// holds and otherwise calls the global idle tree, instead of choosing what
// to do: people in a test do only what the test tells them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tova_test {

inline std::string IdlePersonSource() {
  std::ifstream in(std::string(TOVA_SOURCE_DIR) + "/content/GameData/Objects/PersonTemplate.res");
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  const size_t from = source.find("tree 4097 \"Person: main\"");
  const size_t to = from == std::string::npos ? from : source.find("\nend\n", from);
  if (to == std::string::npos) return source;
  source.replace(from, to - from,
                 "tree 4097 \"Person: main\"\n  version 1\n  locals 1\n"
                 "take: 17 0 1 0 0 -> idle idle\nidle: 256 0 0 0 0 -> take take");
  return source;
}

}  // namespace tova_test
