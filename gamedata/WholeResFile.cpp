#include "gamedata/WholeResFile.h"

#include <map>
#include <utility>

namespace tova {
namespace {

constexpr ResType kListType = TypeCode("rsmp");

std::string TypeText(ResType type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((type >> shift) & 0xFF);
    text += c >= ' ' && c <= '~' ? c : '?';
  }
  return text;
}

std::string RecordName(ResType type, ResId id) { return "'" + TypeText(type) + "' " + std::to_string(id); }

}  // namespace

std::string WholeResFile::FindDamage() { return FindWholeFileDamage(*this); }

std::string FindWholeFileDamage(IFFResFile2& file) {
  if (!file.IsOpen()) return "The file could not be opened.";
  // Every live chunk on the chain, by where it starts.
  std::map<int32_t, std::pair<ResType, ResId>> chunks;
  bool mapOnChain = false;
  const int32_t mapAt = file.HeaderMapOffset();
  const int32_t end = file.Walk([&](int32_t pos, const ChunkHeader& h) {
    if (!(h.flags & kResFlagFree) && h.type != kListType) chunks[pos] = {h.type, h.id};
    if (h.type == kListType && pos == mapAt) mapOnChain = true;
  });
  // A record list that is there but does not read was scanned past: the
  // records were found on the chain, whole. One that is gone went with the
  // end of the file.
  if (file.LostItsMap() && !mapOnChain) return "The file is cut short: its record list is gone.";
  if (end != file.GetLength())
    return "The file is cut short or damaged at byte " + std::to_string(end) + " of " + std::to_string(file.GetLength()) + ".";
  if (!file.OpenedByMap()) return "";
  // The list read must name each chunk once, and nothing else.
  std::map<int32_t, bool> named;
  for (const auto& group : file.GetMap().mGroups) {
    for (const auto& entry : group->entries) {
      if (entry->offset == -1) continue;
      const auto chunk = chunks.find(entry->offset);
      if (chunk == chunks.end() || chunk->second.first != group->type)
        return "The record " + RecordName(group->type, entry->id) + " lies over another record or outside the file.";
      if (!named.emplace(entry->offset, true).second)
        return "Two records share byte " + std::to_string(entry->offset) + ".";
    }
  }
  for (const auto& [pos, chunk] : chunks)
    if (named.find(pos) == named.end())
      return "The record " + RecordName(chunk.first, chunk.second) + " is missing from the file's record list.";
  return "";
}

}  // namespace tova
