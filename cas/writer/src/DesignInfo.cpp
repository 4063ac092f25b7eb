#include "fsmd/DesignInfo.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/raw_ostream.h>

#include <llvm/ADT/DenseMap.h>

#include <algorithm>

namespace fsmd {

std::map<llvm::Value *, bool> DesignInfo::mGlobalFlag;
std::map<fsmd::Fsmd *, bool> DesignInfo::mOutputOnlyCombFsmds;

namespace {

// One attribute table, flat: the entries in a vector, each found through
// its value's id (ids are unique in a process and dense from 0), so the
// many lookups of the analysis and the printers are an index each. Values
// are mostly entered in id order; otherwise the entries are sorted once,
// when the table is next walked.
class AttrTable {
public:
  OperationAttribute *find(const fsmd::StgValue *v) {
    const std::size_t id = static_cast<std::size_t>(v->getId());
    if (id >= mSlots.size() || mSlots[id] == 0)
      return nullptr;
    std::size_t slot = mSlots[id];
    if (mEntries[slot - 1].first != v) {
      const auto other = mOthers.find(v);
      if (other == mOthers.end())
        return nullptr;
      slot = other->second;
    }
    return &mEntries[slot - 1].second;
  }

  OperationAttribute &entry(fsmd::StgValue *v) {
    if (OperationAttribute *stored = find(v))
      return *stored;
    const std::size_t id = static_cast<std::size_t>(v->getId());
    if (id >= mSlots.size())
      mSlots.resize(std::max(id + 1, mSlots.size() * 2), 0);
    if (!mEntries.empty() && !StgValueIdLess()(mEntries.back().first, v))
      mSorted = false;
    mEntries.emplace_back(v, OperationAttribute{});
    mIds.push_back(id);
    place(mEntries.size());
    return mEntries.back().second;
  }

  const DesignInfo::AttrList &ordered() {
    if (!mSorted) {
      std::sort(mEntries.begin(), mEntries.end(),
                [](const auto &a, const auto &b) { return StgValueIdLess()(a.first, b.first); });
      for (std::size_t id : mIds)
        mSlots[id] = 0;
      mOthers.clear();
      for (std::size_t i = 0; i < mEntries.size(); ++i) {
        mIds[i] = static_cast<std::size_t>(mEntries[i].first->getId());
        place(i + 1);
      }
      mSorted = true;
    }
    return mEntries;
  }

  // Touches no value: the values of the entries may be gone by now.
  void clear() {
    for (std::size_t id : mIds)
      mSlots[id] = 0;
    mIds.clear();
    mOthers.clear();
    mEntries.clear();
    mSorted = true;
  }

private:
  // Points the id of entry slot - 1 at it; a second value of the same id
  // is found through mOthers instead.
  void place(std::size_t slot) {
    std::size_t &byId = mSlots[mIds[slot - 1]];
    if (byId == 0)
      byId = slot;
    else
      mOthers[mEntries[slot - 1].first] = slot;
  }

  DesignInfo::AttrList mEntries;
  std::vector<std::size_t> mIds;   // the id of each entry, in entry order
  std::vector<std::size_t> mSlots; // by id: 1 + the entry's index; 0 for none
  // Values whose id an earlier entry holds already: ids are unique in a
  // process, but values made by hand may share one.
  llvm::DenseMap<const fsmd::StgValue *, std::size_t> mOthers;
  bool mSorted = true;
};

AttrTable localTable;
AttrTable globalTable;

void raise(OperationAttribute &stored, OperationAttribute a) {
  stored.depth = std::max(stored.depth, a.depth);
  stored.pipeIteration = std::max(stored.pipeIteration, a.pipeIteration);
}

llvm::Value *llvmValueOf(fsmd::StgValue *v) {
  const ssdm::SsdmObj *obj = v->getSsdmObj();
  return obj ? obj->getLLVMValue() : nullptr;
}

void dumpTable(llvm::raw_ostream &os, const DesignInfo::AttrList &table) {
  for (const auto &[value, attribute] : table) {
    value->print(os);
    os << " @" << static_cast<const void *>(value) << attribute << "\n";
  }
}

} // namespace

OperationAttribute &DesignInfo::entry(fsmd::StgValue *v) {
  // A value held already is in the table of its kind: found there without
  // asking its kind.
  if (OperationAttribute *stored = localTable.find(v))
    return *stored;
  if (OperationAttribute *stored = globalTable.find(v))
    return *stored;
  return (isGlobal(v) ? globalTable : localTable).entry(v);
}

bool DesignInfo::hasAttribute(fsmd::StgValue *v) { return v && (localTable.find(v) || globalTable.find(v)); }

void DesignInfo::addAttribute(fsmd::StgValue *v, OperationAttribute a) {
  if (!v)
    return;
  // Entered already (a value read by several users): no need to ask
  // whether it is global.
  if (localTable.find(v))
    return;
  if (!isGlobal(v)) {
    raise(localTable.entry(v), a);
    return;
  }
  if (globalTable.find(v))
    return;
  llvm::Value *global = llvmValueOf(v);
  if (mGlobalFlag.count(global))
    return; // entered already through another function's value
  mGlobalFlag[global] = true;
  raise(entry(v), a);
}

void DesignInfo::updateAttribute(fsmd::StgValue *v, OperationAttribute a) {
  if (v)
    raise(entry(v), a);
}

void DesignInfo::updateDepth(fsmd::StgValue *v, int d) {
  if (!v)
    return;
  OperationAttribute &stored = entry(v);
  stored.depth = std::max(stored.depth, d);
}

void DesignInfo::updatePipeIteration(fsmd::StgValue *v, int p) {
  if (!v)
    return;
  OperationAttribute &stored = entry(v);
  stored.pipeIteration = std::max(stored.pipeIteration, p);
}

OperationAttribute DesignInfo::getAttribute(fsmd::StgValue *v) {
  if (!v)
    return {};
  // A value is entered only in the table of its kind, so the first table
  // that holds it is its own.
  const OperationAttribute *stored = localTable.find(v);
  if (!stored)
    stored = globalTable.find(v);
  return stored ? *stored : OperationAttribute{};
}

DesignInfo::const_iterator DesignInfo::global_begin() { return globalTable.ordered().cbegin(); }
DesignInfo::const_iterator DesignInfo::global_end() { return globalTable.ordered().cend(); }
DesignInfo::const_iterator DesignInfo::local_begin() { return localTable.ordered().cbegin(); }
DesignInfo::const_iterator DesignInfo::local_end() { return localTable.ordered().cend(); }

void DesignInfo::dump(llvm::raw_ostream &os) {
  os << "// global varialbes\n";
  dumpTable(os, globalTable.ordered());
  os << "// local varialbes\n";
  dumpTable(os, localTable.ordered());
}

void DesignInfo::clear_local() { localTable.clear(); }

void DesignInfo::clear_global() {
  globalTable.clear();
  mGlobalFlag.clear();
}

void DesignInfo::addOutputOnlyCombFsmd(fsmd::Fsmd *f) { mOutputOnlyCombFsmds[f] = true; }

bool DesignInfo::isOutputOnlyCombFsmd(fsmd::Fsmd *f) { return mOutputOnlyCombFsmds.count(f) != 0; }

} // namespace fsmd
