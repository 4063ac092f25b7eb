#include "fsmd/DesignInfo.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/raw_ostream.h>

#include <llvm/ADT/DenseMap.h>

#include <algorithm>

namespace fsmd {

DesignInfo::AttrMap DesignInfo::mLocal2Attr;
DesignInfo::AttrMap DesignInfo::mGlobal2Attr;
std::map<llvm::Value *, bool> DesignInfo::mGlobalFlag;
std::map<fsmd::Fsmd *, bool> DesignInfo::mOutputOnlyCombFsmds;

namespace {

// Each table's entries by pointer: the ordered tables give the printers
// their order, the indexes make the many lookups of the analysis and the
// printers cheap. Entries of a std::map stay where they are, so the
// indexes stay valid until their table is cleared.
using AttrIndex = llvm::DenseMap<fsmd::StgValue *, OperationAttribute *>;
AttrIndex localIndex;
AttrIndex globalIndex;

void raise(OperationAttribute &stored, OperationAttribute a) {
  stored.depth = std::max(stored.depth, a.depth);
  stored.pipeIteration = std::max(stored.pipeIteration, a.pipeIteration);
}

llvm::Value *llvmValueOf(fsmd::StgValue *v) {
  const ssdm::SsdmObj *obj = v->getSsdmObj();
  return obj ? obj->getLLVMValue() : nullptr;
}

void dumpTable(llvm::raw_ostream &os, const DesignInfo::AttrMap &table) {
  for (const auto &[value, attribute] : table) {
    value->print(os);
    os << " @" << static_cast<const void *>(value) << attribute << "\n";
  }
}

} // namespace

OperationAttribute *DesignInfo::find(fsmd::StgValue *v, bool global) {
  const AttrIndex &index = global ? globalIndex : localIndex;
  const auto it = index.find(v);
  return it == index.end() ? nullptr : it->second;
}

OperationAttribute &DesignInfo::entry(fsmd::StgValue *v) {
  const bool global = isGlobal(v);
  OperationAttribute *&slot = (global ? globalIndex : localIndex)[v];
  if (!slot) {
    // Values are mostly entered in id order: the end is the usual place.
    AttrMap &table = global ? mGlobal2Attr : mLocal2Attr;
    slot = &table.emplace_hint(table.end(), v, OperationAttribute{})->second;
  }
  return *slot;
}

void DesignInfo::addAttribute(fsmd::StgValue *v, OperationAttribute a) {
  if (!v)
    return;
  if (!isGlobal(v)) {
    if (find(v, false))
      return;
    raise(entry(v), a);
    return;
  }
  if (find(v, true))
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
  const OperationAttribute *stored = find(v, isGlobal(v));
  return stored ? *stored : OperationAttribute{};
}

DesignInfo::const_iterator DesignInfo::global_begin() { return mGlobal2Attr.cbegin(); }
DesignInfo::const_iterator DesignInfo::global_end() { return mGlobal2Attr.cend(); }
DesignInfo::const_iterator DesignInfo::local_begin() { return mLocal2Attr.cbegin(); }
DesignInfo::const_iterator DesignInfo::local_end() { return mLocal2Attr.cend(); }

void DesignInfo::dump(llvm::raw_ostream &os) {
  os << "// global varialbes\n";
  dumpTable(os, mGlobal2Attr);
  os << "// local varialbes\n";
  dumpTable(os, mLocal2Attr);
}

void DesignInfo::clear_local() {
  mLocal2Attr.clear();
  localIndex.clear();
}

void DesignInfo::clear_global() {
  mGlobal2Attr.clear();
  globalIndex.clear();
  mGlobalFlag.clear();
}

void DesignInfo::addOutputOnlyCombFsmd(fsmd::Fsmd *f) { mOutputOnlyCombFsmds[f] = true; }

bool DesignInfo::isOutputOnlyCombFsmd(fsmd::Fsmd *f) { return mOutputOnlyCombFsmds.count(f) != 0; }

} // namespace fsmd
