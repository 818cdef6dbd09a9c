#include "neighborhood/DamagedNeighborhood.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "framework/PrintableText.h"
#include "gamedata/FileKind.h"
#include "gamedata/Neighborhood.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace tova {
namespace {

namespace fs = std::filesystem;

constexpr int kOkBox = 0;
constexpr int kYesNoBox = 2;
constexpr int kYes = 4;
const char* const kCaption = "Damaged neighbourhood";

}  // namespace

namespace {

std::string FileBytes(const fs::path& path) {
  // A pipe is never opened: it would wait for a writer for ever.
  if (!NonFileKind(path.string()).empty()) return {};
  std::string bytes;
  return platform::ReadWholeFile(path.string(), bytes) ? bytes : std::string();
}

}  // namespace

std::string KeepDamagedCopy(const std::string& path, const std::string& folder) {
  const fs::path file(path);
  // Only a file's bytes are copied: a pipe, device or folder has none.
  if (!NonFileKind(path).empty()) return {};
  const fs::path copyOf = folder.empty() ? file : fs::path(folder) / file.filename();
  const std::string bytes = FileBytes(file);
  std::error_code ec;
  // A file refused again and again is kept once.
  for (int n = 1;; ++n) {
    const fs::path there = copyOf.parent_path() / (copyOf.stem().string() + "-damaged" +
                                                   (n > 1 ? "-" + std::to_string(n) : "") + copyOf.extension().string());
    if (!fs::exists(there, ec) || ec) break;
    if (FileBytes(there) == bytes) return there.filename().string();
  }
  const std::string aside = DamagedCopyName(copyOf.string());
  return platform::CopyFile(file.string(), aside, true) ? fs::path(aside).filename().string() : std::string();
}

namespace {

// Each damaged character file in a box: whose it was, what is wrong, and
// where its bytes are kept; its person plays on as a missing one does.
void TellDamagedCharacters(const Neighborhood& hood, const DamageBox& box) {
  const std::string folder = fs::path(hood.GetPath()).parent_path().string();
  std::string told;
  for (const Neighborhood::DamagedCharacter& damaged : hood.GetDamagedCharacters()) {
    const std::string file = fs::path(damaged.path).filename().string();
    // Names and problems quote what the damaged files hold.
    const std::string name = PrintableText(damaged.name);
    const std::string whose = name.empty() ? "The character file " : name + "'s character file ";
    std::string problem = PrintableText(damaged.problem);
    while (!problem.empty() && problem.back() == '.') problem.pop_back();
    if (!problem.empty()) problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    if (const std::string kind = NonFileKind(damaged.path); !kind.empty()) {
      told += whose + file + " is " + kind + ", not a file: nothing of it is read. ";
      told += name.empty() ? "Its person" : name;
      told += " stays in the family, out of play, until the file is put back.\n\n";
      continue;
    }
    told += whose + file + " is damaged. " + problem + ". ";
    told += name.empty() ? "Its person" : name;
    told += " stays in the family, out of play, until the file is put back whole. The file is left as it is";
    const std::string kept = KeepDamagedCopy(damaged.path, folder);
    told += kept.empty() ? " (a copy could not be made)." : ", and a copy is kept as " + kept + ".";
    told += "\n\n";
  }
  while (!told.empty() && told.back() == '\n') told.pop_back();
  if (!told.empty()) box(told, "Damaged character file", kOkBox);
}

}  // namespace

bool SettleNeighborhoodFile(Neighborhood& hood, int status, const DamageBox& box, const std::string& starter) {
  const std::string path = hood.GetPath();
  std::error_code ec;
  if (status != 0) {
    if (!hood.RefusedItsFile()) return true;
    const std::string aside = DamagedCopyName(path);
    const std::string asked = "The neighbourhood file cannot be read. " + PrintableText(hood.GetLoadProblem()) +
                              " Start a new neighbourhood? If you do, the damaged file is kept as " +
                              fs::path(aside).filename().string() +
                              "; if not, the game ends and leaves the file as it is.";
    if (box(asked, kCaption, kYesNoBox) != kYes) return false;
    // Moved, never copied over: the damaged bytes stay as they were.
    fs::rename(path, aside, ec);
    if (ec) {
      box("The damaged neighbourhood file could not be moved aside, so no new neighbourhood was begun.", kCaption,
          kOkBox);
      return false;
    }
    // A save that fails leaves the new neighbourhood playing; the player's
    // own next save tries again.
    hood.BeginAnew(starter);
    return true;
  }
  TellDamagedCharacters(hood, box);
  if (!hood.GetCharacterMends().empty()) {
    std::string told = "A character file was damaged: this game holds what it read.";
    for (const std::string& mend : hood.GetCharacterMends()) told += " " + PrintableText(mend);
    box(told + " The file itself is kept as it is.", "Damaged character file", kOkBox);
  }
  if (hood.GetMends().empty()) return true;
  std::string told = "The neighbourhood file was damaged and has been mended.";
  for (const std::string& mend : hood.GetMends()) told += " " + PrintableText(mend);
  const std::string kept = hood.KeepCopyBeforeMending();
  if (kept.empty()) {
    // Without a copy, the file is left as it is: the mended neighbourhood
    // plays, and no save takes the old file's place.
    box(told + " The file as it was could not be copied aside, so the mended neighbourhood is not saved over it.",
        kCaption, kOkBox);
    return true;
  }
  box(told + " The file as it was is kept as " + kept + ".", kCaption, kOkBox);
  hood.Save(hood.GetSaveVersion());
  return true;
}

}  // namespace tova
