/*
 * Answers questions about records by the cheapest way the file offers. A MappedResFile is asked
 * through its map, and a ChainResFile passes the question to its members by recursion, so chains
 * may be nested. Any other file has to fetch the record, which is released again before returning.
 */
#include "resfile/ResRecordNames.h"

#include "resfile/ChainResFile.h"
#include "resfile/MappedResFile.h"

bool GetIndexedName(iResFile& file, ResType type, int index, ResId& id, std::string& label) {
  if (!file.IsOpen() || index < 1) return false;
  if (auto* mapped = dynamic_cast<MappedResFile*>(&file)) {
    const ResEntry* entry = mapped->GetMap().FindByIndex(type, index);
    if (entry == nullptr) return false;
    id = entry->id;
    label = entry->label;
    return true;
  }
  if (auto* chain = dynamic_cast<ChainResFile*>(&file)) {
    // The chain numbers the records of its members one after another.
    for (int m = 0; m < chain->CountFiles(); ++m) {
      iResFile* member = chain->GetFile(m);
      const int count = member->CountResources(type);
      if (index <= count) return GetIndexedName(*member, type, index, id, label);
      // Turns the index into one relative to the next member: with members of 3 and 5 records,
      // index 4 becomes record 1 of the second.
      index -= count;
    }
    return false;
  }
  MemHandle h = file.GetIndexedResource(type, index, nullptr);
  if (h == nullptr) return false;
  // Id and label are looked up through the handle, so this must precede the release.
  const bool named = file.GetId(h, id) == 0 && file.GetLabel(h, label) == 0;
  file.ReleaseResource(h);
  return named;
}

bool HoldsRecord(iResFile& file, ResType type, ResId id) {
  if (!file.IsOpen()) return false;
  if (auto* mapped = dynamic_cast<MappedResFile*>(&file)) return mapped->GetMap().FindById(type, id, 0, true) != nullptr;
  if (auto* chain = dynamic_cast<ChainResFile*>(&file)) {
    // The search ends at the first member that has the record.
    for (int m = 0; m < chain->CountFiles(); ++m)
      if (HoldsRecord(*chain->GetFile(m), type, id)) return true;
    return false;
  }
  MemHandle h = file.GetResource(type, id, nullptr);
  if (h == nullptr) return false;
  file.ReleaseResource(h);
  return true;
}
