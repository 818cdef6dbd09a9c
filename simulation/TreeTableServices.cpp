/*
 * Serves the object catalogue by building a temporary simulation object for each table request,
 * letting it read or write the resource file, and passing back plain data. Loading moves the table
 * out and saving copies it in, so no table object outlives its call. Only the text object and its
 * file source persist between calls.
 */
#include "simulation/TreeTableServices.h"

#include <algorithm>

#include "gamedata/Motives.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/ReconObject.h"
#include "simulation/TreeProperties.h"
#include "simulation/TreeOperandRecords.h"
#include "simulation/TreeTable.h"
#include "simulation/cTreeConstants.h"

namespace tova {

// The name callback keeps the bare folder pointer, so the folder must outlive this object. An
// unknown GUID yields an empty name.
TreeTableServices::TreeTableServices(iResFile* behaviorFile, const ObjectFolder* folder)
    : source_(behaviorFile), text_(behaviorFile ? &source_ : nullptr, behaviorFile) {
  if (folder) {
    text_.SetGuidNames([folder](uint32_t guid) {
      const ObjectDefinition* d = folder->FindByGUID(guid);
      return d ? d->GetName() : std::string();
    });
  }
}

std::unique_ptr<TreeTableData> TreeTableServices::LoadTreeTable(iResFile& file, ResId id) {
  TreeTable table(kMotiveCount);
  if (table.Load(&file, id, XObjLang::GetOperandSwapper()) != 0) return nullptr;
  return std::make_unique<TreeTableData>(std::move(table.Data()));
}

bool TreeTableServices::RecordReadsWhole(iResFile& file, ResType type, ResId id) {
  if (type == kTypeTTAB) return TreeTable::ReadsWhole(file, id, kMotiveCount);
  if (type == kTypeTRCN) return cTreeConstants::LabelsReadWhole(file, id);
  if (type == kTypeTPRP) {
    // A tree's parameter and local names, read as its text is drawn.
    MemHandle h = file.GetResource(type, id, SwapReconHeader);
    if (h == nullptr) return false;
    const int32_t size = GetMemHandleSize(h);
    // Parsing works on a private copy, so the resource is released at one place before anything
    // can fail in the read.
    MemHandle copy = NewMemHandle(size);
    if (copy != nullptr && size > 0) std::copy_n(GetMemHandleData(h), size, GetMemHandleData(copy));
    file.ReleaseResource(h);
    if (copy == nullptr) return false;
    TreeProperties names(nullptr, static_cast<int16_t>(id));
    SimpleReconObject<TreeProperties> record(&names, kTypeTPRP);
    const bool whole = size > 0 && ReconObject::ReadFromHandle(record, copy) == 0;
    DisposeMemHandle(copy);
    return whole;
  }
  // Types without a check here count as whole.
  return true;
}

std::vector<OperandRecord> TreeTableServices::TreeOperandRecords(std::span<const uint8_t> tree) {
  return ListTreeOperandRecords(tree);
}

int TreeTableServices::SaveTreeTable(iResFile& file, ResId id, const TreeTableData& data, const std::string& label) {
  TreeTable table(kMotiveCount);
  table.Data() = data;
  return table.Save(&file, id, label);
}

}  // namespace tova
