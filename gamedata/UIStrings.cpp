#include "gamedata/UIStrings.h"

#include "gamedata/ShippedUIText.h"
#include "resfile/ResStatus.h"
#include "resfile/SeqResFile.h"
#include "resfile/StringSet.h"

namespace tova {

namespace {
std::string& UIDirectory() {
  static std::string directory = "GameData";
  return directory;
}
// Interface paths keep within the game's 260-byte limit.
constexpr size_t kMaxPath = 259;
}  // namespace

void SetUIDirectory(const std::string& directory) { UIDirectory() = directory; }
const std::string& GetUIDirectory() { return UIDirectory(); }

bool LoadUIStringSet(int id, const std::string& fileName, StringSet& set, bool allLanguages) {
  std::string path = UIDirectory();
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += fileName;
  if (path.size() > kMaxPath) return false;
  StdResFile file;
  if (file.Open(path) != 0) return false;
  const int status = set.LoadFromFile(&file, id, allLanguages);
  file.Close();
  if (status == 0) return true;
  // A table that is there but does not read whole gives the English the
  // content ships, never a box without words.
  if (status == kResNotFound) return false;
  StringSet shipped;
  if (!LoadShippedUIText(id, fileName, shipped)) return false;
  set.CopyFrom(shipped);
  return true;
}

}  // namespace tova
