#include "gamedata/UIStrings.h"

#include <map>
#include <mutex>
#include <optional>

#include "framework/PrintableText.h"
#include "gamedata/FileKind.h"
#include "gamedata/ObjectFileCheck.h"
#include "gamedata/ShippedUIText.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"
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

// What is known of each interface file this run: whether it reads whole,
// and what was found wrong with it, told once.
struct FileState {
  bool checked = false;
  std::optional<platform::FileStatus> seen;  // the file as it was checked
  std::string damage;  // "" while the file reads whole
  std::string told;    // the damage told last
};

bool SameFile(const std::optional<platform::FileStatus>& a, const std::optional<platform::FileStatus>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->size == b->size && a->modifiedNs == b->modifiedNs && a->inode == b->inode;
}
std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, FileState>& States() {
  static std::map<std::string, FileState> states;
  return states;
}

// What keeps the file at `path` from reading whole as a file, "" when it
// does: checked once a run, not for every table read from it.
std::string FileDamageOnce(const std::string& path) {
  std::lock_guard<std::mutex> hold(StateLock());
  FileState& state = States()[path];
  // Checked again only when the file changed (put back, or spoiled).
  const std::optional<platform::FileStatus> now = platform::GetFileStatus(path);
  if (state.checked && SameFile(state.seen, now)) return state.damage;
  state.checked = true;
  state.seen = now;
  state.damage.clear();
  const std::string resolved = path;
  if (const std::string kind = NonFileKind(resolved); !kind.empty()) {
    state.damage = kind == "no file" ? "it is missing" : "it is " + kind + ", not a file";
  } else if (!platform::FileExists(resolved)) {
    state.damage = "it is missing";
  } else {
    WholeResFile file;
    if (file.Open(resolved) != 0) {
      state.damage = "it does not open as an interface file";
    } else {
      state.damage = file.FindDamage();
      file.Close();
    }
  }
  return state.damage;
}

// The first thing found wrong with a file whose table had to come from
// the shipped English, kept to be told.
void NoteDamage(const std::string& path, const std::string& damage) {
  std::lock_guard<std::mutex> hold(StateLock());
  FileState& state = States()[path];
  if (state.damage.empty()) state.damage = damage;
}

}  // namespace

void SetUIDirectory(const std::string& directory) { UIDirectory() = directory; }
const std::string& GetUIDirectory() { return UIDirectory(); }

bool LoadUIStringSet(int id, const std::string& fileName, StringSet& set, bool allLanguages) {
  std::string path = UIDirectory();
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += fileName;
  if (path.size() > kMaxPath) return false;
  // One file whichever name it was asked by ("UIText", "uitext.iff").
  path = OnDiskPath(path);
  if (path.rfind("./", 0) == 0) path.erase(0, 2);
  // A damaged file gives every table it should hold from the English the
  // content ships, never some of its own beside them nor a box without
  // words; a table of a whole file that is missing, does not read or holds
  // no text gives the English too.
  std::string damage = FileDamageOnce(path);
  if (damage.empty()) {
    StdResFile file;
    if (file.Open(path) != 0) {
      damage = "it does not open as an interface file";
    } else {
      const int status = set.LoadFromFile(&file, id, allLanguages);
      file.Close();
      if (status == 0 && set.GetCount() > 0) return true;
      damage = status == kResNotFound ? "its table " + std::to_string(id) + " is missing"
               : status == 0          ? "its table " + std::to_string(id) + " holds no text"
                                      : "its table " + std::to_string(id) + " does not read whole";
    }
  }
  StringSet shipped;
  if (!LoadShippedUIText(id, fileName, shipped)) return false;
  // A table the content ships empty is whole when it reads empty.
  if (shipped.GetCount() == 0 && damage.find("holds no text") != std::string::npos) return true;
  NoteDamage(path, damage);
  set.CopyFrom(shipped);
  return true;
}

void NoteUIFileDamage(const std::string& path, const std::string& damage) { NoteDamage(path, damage); }

std::string TakeUIFileDamage() {
  std::lock_guard<std::mutex> hold(StateLock());
  std::string told;
  for (auto& [path, state] : States()) {
    if (state.damage.empty() || state.told == state.damage) continue;
    state.told = state.damage;
    told += PrintableText(path) + ": " + PrintableText(state.damage) + ".\n";
  }
  return told;
}

void ForgetUIFileStates() {
  std::lock_guard<std::mutex> hold(StateLock());
  States().clear();
}

}  // namespace tova
