#include "gamedata/TreeOperandCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "framework/PrintableText.h"
#include "gamedata/Behavior.h"
#include "gamedata/BehaviorTree.h"
#include "gamedata/CatalogueServices.h"
#include "gamedata/ObjectFileCheck.h"
#include "gamedata/ResourceSource.h"
#include "resfile/ResLanguage.h"
#include "resfile/ResRecordNames.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"

namespace tova {

namespace {

std::string KindName(ResType type) {
  std::string name;
  for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>((type >> shift) & 0xFF);
  return "'" + PrintableText(name) + "'";
}

// How many elements a record holds as the game counts them, or -1 when
// the file does not hold it (or holds it too damaged to count: that is
// its own check's to tell).
class RecordCounts {
 public:
  int Count(iResFile* file, ResType type, ResId id) {
    if (file == nullptr) return -1;
    const auto key = std::make_pair(file, std::make_pair(type, id));
    const auto known = counts_.find(key);
    if (known != counts_.end()) return known->second;
    return counts_[key] = Read(*file, type, id);
  }

 private:
  static int Read(iResFile& file, ResType type, ResId id) {
    if (type == kTypeBCON) {
      MemHandle h = file.GetResource(type, id, SwapConstants);
      if (h == nullptr) return -1;
      const int32_t size = GetMemHandleSize(h);
      const uint8_t* data = GetMemHandleData(h);
      int count = kUncounted;
      if (size > 0 && IsValidConstants(std::span<const uint8_t>(data, static_cast<size_t>(size))))
        count = (data[0] | data[1] << 8) & 0x7FFF;
      file.ReleaseResource(h);
      return count;
    }
    if (type == kTypeSTR) {
      if (!HoldsRecord(file, type, id)) return -1;
      StringSet set;
      set.SetSource(&file, id, type, false, kLanguageCurrent);
      return set.Load(false, true) == 0 ? set.GetCount() : kUncounted;
    }
    return HoldsRecord(file, type, id) ? kUncounted : -1;
  }

 public:
  // Held, but with no count the check relies on.
  static constexpr int kUncounted = 0x7FFFFFFF;

 private:
  std::map<std::pair<iResFile*, std::pair<ResType, ResId>>, int> counts_;
};

class OperandCheck {
 public:
  OperandCheck(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services, RunnerRecords* keep,
               const RunnerTrees* runs)
      : file_(file), semi_(semiGlobal), global_(global), services_(services), lines_(PrintablePath(file)) {
    isGlobal_ = &file == global;
    isShared_ = isGlobal_ || &file == semiGlobal;
    keep_ = isShared_ ? keep : nullptr;
    runs_ = isShared_ ? nullptr : runs;
    if (!isShared_) {
      MemHandle h = file.GetResource(kTypeGLOB, 1, nullptr);
      namesSemi_ = h != nullptr;
      if (h != nullptr) file.ReleaseResource(h);
    }
  }

  std::string Run() {
    const int count = file_.CountResources(kTypeBHAV);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file_.GetIndexedResource(kTypeBHAV, i, nullptr);
      if (h == nullptr) continue;  // the tree check's to tell
      ResId id = 0;
      std::string label;
      file_.GetId(h, id);
      file_.GetLabel(h, label);
      std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + std::max<int32_t>(GetMemHandleSize(h), 0));
      file_.ReleaseResource(h);
      if (!IsRunnableTree(std::span<const uint8_t>(bytes))) continue;
      who_ = KindName(kTypeBHAV) + " " + std::to_string(id) + " (" + PrintableText(label) + ")";
      RunnerRecords::Tree* kept = nullptr;
      if (keep_ != nullptr) {
        kept = &keep_->trees[id];
        kept->label = label;
      }
      if (services_ != nullptr) {
        for (const OperandRecord& r : services_->TreeOperandRecords(bytes)) {
          Check(r);
          if (kept != nullptr && AsksRunner(r)) kept->records.push_back(r);
        }
      }
      if (isShared_) CheckCalls(bytes, kept);
    }
    if (runs_ != nullptr) CheckRunTrees();
    return lines_.Text();
  }

 private:
  // Whether a shared tree's record is the running object's to hold (a
  // constant outside every table is told with the tree's own file).
  bool AsksRunner(const OperandRecord& r) const {
    if (r.type == kTypeBCON && r.id == 0) return false;
    return r.scope == OperandRecord::kRunnerFile || r.scope == OperandRecord::kRunnerFileOrSemiGlobal ||
           (isGlobal_ && r.scope == OperandRecord::kRunnerSemiGlobal);
  }

  // The shared and global trees the object file's definitions run, and
  // every one those call, asking of this file what their files' checks
  // kept: each record is looked up as for the file's own trees.
  void CheckRunTrees() {
    std::set<int32_t> seen;
    std::vector<int32_t> next(runs_->reached.begin(), runs_->reached.end());
    while (!next.empty()) {
      const int32_t id = next.back();
      next.pop_back();
      if (!seen.insert(id).second) continue;
      const int scope = Behavior::GetTreeIdScope(id);
      const RunnerRecords* from = scope == kScopeGlobal       ? runs_->global
                                  : scope == kScopeSemiGlobal ? runs_->semiGlobal
                                                              : nullptr;
      if (from == nullptr) continue;
      const auto tree = from->trees.find(id);
      if (tree == from->trees.end()) continue;  // a tree not there is told by the reference check
      who_ = KindName(kTypeBHAV) + " " + std::to_string(id) + " (" + PrintableText(tree->second.label) + ") of " +
             (scope == kScopeGlobal ? "the global file" : "its shared tree file");
      for (const OperandRecord& r : tree->second.records) Check(r);
      for (const auto& [node, called] : tree->second.calls) {
        if (Behavior::GetTreeIdScope(called) != kScopeOwn) {
          next.push_back(called);
        } else if (counts_.Count(&file_, kTypeBHAV, static_cast<ResId>(called)) < 0) {
          Tell(node, "calls tree " + std::to_string(called) + ", which the file does not hold",
               "tree " + std::to_string(called));
        }
      }
    }
  }

  // Told once per record that is not there (or holds too few), by the
  // first node that names it: the file is named, and the rest follows.
  void Tell(int node, const std::string& what, const std::string& record) {
    if (!record.empty() && !toldRecords_.insert(record).second) return;
    lines_.Tell("records named by trees missing", who_ + " at node " + std::to_string(node) + " " + what);
  }


  // The file a record of the scope is looked up in, or null when it is
  // not known here (a record of whichever object runs a shared tree, a
  // shared file not opened or told already). `where` names it.
  iResFile* Where(OperandRecord::Scope scope, std::string& where, bool& unnamedSemi) const {
    unnamedSemi = false;
    switch (scope) {
      case OperandRecord::kTreeFile:
        where = "the file";
        return &file_;
      case OperandRecord::kGlobalFile:
        where = isGlobal_ ? "the file" : "the global file";
        return global_;
      case OperandRecord::kRunnerFile:
        where = "the file";
        return isShared_ ? nullptr : &file_;
      case OperandRecord::kRunnerSemiGlobal:
        if (isGlobal_) return nullptr;
        if (&file_ == semi_) {
          where = "the file";
          return semi_;
        }
        unnamedSemi = !namesSemi_;
        where = "its shared tree file";
        return semi_;
      case OperandRecord::kRunnerFileOrSemiGlobal:
        return nullptr;  // looked up by `CheckEither`
    }
    return nullptr;
  }

  void Check(const OperandRecord& r) {
    const bool constant = r.type == kTypeBCON;
    if (constant && r.id == 0) {
      Tell(r.node, "names a constant outside every tuning table", {});
      return;
    }
    // A string numbered 0 names no string: the primitive shows nothing.
    if (r.type == kTypeSTR && r.element < 1) return;
    if (r.scope == OperandRecord::kRunnerFileOrSemiGlobal) {
      CheckEither(r);
      return;
    }
    std::string where;
    bool unnamedSemi = false;
    iResFile* holder = Where(r.scope, where, unnamedSemi);
    const std::string record = KindName(r.type) + " " + std::to_string(r.id);
    const std::string named = constant ? "constant " + std::to_string(r.element) + " of " + record
                                       : r.type == kTypeSTR ? "string " + std::to_string(r.element) + " of " + record
                                                            : record;
    if (unnamedSemi) {
      Tell(r.node, "names " + named + " of a shared tree file, but the file names none", record + " unnamed");
      return;
    }
    if (holder == nullptr) return;
    const int count = counts_.Count(holder, r.type, static_cast<ResId>(r.id));
    if (count < 0) {
      Tell(r.node, "names " + named + ", which " + where + " does not hold", record + " " + where);
    } else if (r.element >= (constant ? count : count + 1)) {
      Tell(r.node, "names " + named + ", which holds " + std::to_string(count), record + " " + where);
    }
  }

  // A sound is looked up in the running object's file, then its shared
  // tree file.
  void CheckEither(const OperandRecord& r) {
    // A shared tree's sound may be held by whichever object runs it; a
    // shared file not opened here is not known to lack it.
    if (isShared_ || (namesSemi_ && semi_ == nullptr)) return;
    const auto id = static_cast<ResId>(r.id);
    if (counts_.Count(&file_, r.type, id) >= 0 || counts_.Count(semi_, r.type, id) >= 0) return;
    const std::string record = KindName(r.type) + " " + std::to_string(r.id);
    Tell(r.node, "names " + record + ", which neither the file nor " +
                     (namesSemi_ ? "its shared tree file holds" : "a shared tree file holds"),
         record);
  }

  // A shared file's trees call trees of their own file and of the global
  // one by id (trees of the running object's range are its own).
  // Every call is kept for the objects that run the tree (`kept`).
  void CheckCalls(std::span<const uint8_t> tree, RunnerRecords::Tree* kept) {
    std::vector<uint8_t> bytes(tree.begin(), tree.end());
    const TreeView view{std::span<uint8_t>(bytes)};
    for (int n = 0; n < view.NodeCount(); ++n) {
      const int32_t called = view.Node(n).Opcode();
      if (called < 256) continue;
      if (kept != nullptr) kept->calls.emplace_back(n, called);
      const int scope = Behavior::GetTreeIdScope(called);
      iResFile* holder = scope == kScopeGlobal ? global_ : scope == kScopeSemiGlobal && !isGlobal_ ? &file_ : nullptr;
      if (holder == nullptr) continue;
      if (counts_.Count(holder, kTypeBHAV, static_cast<ResId>(called)) < 0)
        Tell(n,
             "calls tree " + std::to_string(called) + ", which " +
                 (holder == &file_ ? std::string("the file") : std::string("the global tree file")) + " does not hold",
             "tree " + std::to_string(called));
    }
  }

  iResFile& file_;
  iResFile* semi_;
  iResFile* global_;
  CatalogueServices* services_;
  bool isGlobal_ = false;
  bool isShared_ = false;
  bool namesSemi_ = false;
  RunnerRecords* keep_ = nullptr;
  const RunnerTrees* runs_ = nullptr;
  std::string who_;
  RecordCounts counts_;
  std::set<std::string> toldRecords_;
  CheckLines lines_;
};

}  // namespace

std::string MissingOperandRecords(iResFile& file, iResFile* semiGlobal, iResFile* global, CatalogueServices* services,
                                  RunnerRecords* keep, const RunnerTrees* runs) {
  return OperandCheck(file, semiGlobal, global, services, keep, runs).Run();
}

}  // namespace tova
