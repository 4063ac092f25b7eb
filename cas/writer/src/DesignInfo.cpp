#include "fsmd/DesignInfo.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/raw_ostream.h>

#include <algorithm>

namespace fsmd {

DesignInfo::AttrMap DesignInfo::mLocal2Attr;
DesignInfo::AttrMap DesignInfo::mGlobal2Attr;
std::map<llvm::Value*, bool> DesignInfo::mGlobalFlag;
std::map<fsmd::Fsmd*, bool> DesignInfo::mOutputOnlyCombFsmds;

namespace {

void raise(OperationAttribute& stored, OperationAttribute a) {
    stored.depth = std::max(stored.depth, a.depth);
    stored.pipeIteration = std::max(stored.pipeIteration, a.pipeIteration);
}

llvm::Value* llvmValueOf(fsmd::StgValue* v) {
    const ssdm::SsdmObj* obj = v->getSsdmObj();
    return obj ? obj->getLLVMValue() : nullptr;
}

void dumpTable(llvm::raw_ostream& os, const DesignInfo::AttrMap& table) {
    for (const auto& [value, attribute] : table) {
        value->print(os);
        os << " @" << static_cast<const void*>(value) << attribute << "\n";
    }
}

} // namespace

DesignInfo::AttrMap& DesignInfo::tableOf(fsmd::StgValue* v) {
    return isGlobal(v) ? mGlobal2Attr : mLocal2Attr;
}

void DesignInfo::addAttribute(fsmd::StgValue* v, OperationAttribute a) {
    if (!v)
        return;
    if (!isGlobal(v)) {
        if (mLocal2Attr.count(v))
            return;
        raise(mLocal2Attr[v], a);
        return;
    }
    if (mGlobal2Attr.count(v))
        return;
    llvm::Value* global = llvmValueOf(v);
    if (mGlobalFlag.count(global))
        return; // entered already through another function's value
    mGlobalFlag[global] = true;
    raise(mGlobal2Attr[v], a);
}

void DesignInfo::updateAttribute(fsmd::StgValue* v, OperationAttribute a) {
    if (v)
        raise(tableOf(v)[v], a);
}

void DesignInfo::updateDepth(fsmd::StgValue* v, int d) {
    if (!v)
        return;
    OperationAttribute& stored = tableOf(v)[v];
    stored.depth = std::max(stored.depth, d);
}

void DesignInfo::updatePipeIteration(fsmd::StgValue* v, int p) {
    if (!v)
        return;
    OperationAttribute& stored = tableOf(v)[v];
    stored.pipeIteration = std::max(stored.pipeIteration, p);
}

OperationAttribute DesignInfo::getAttribute(fsmd::StgValue* v) {
    if (!v)
        return {};
    const AttrMap& table = tableOf(v);
    const auto it = table.find(v);
    return it == table.end() ? OperationAttribute{} : it->second;
}

DesignInfo::const_iterator DesignInfo::global_begin() { return mGlobal2Attr.cbegin(); }
DesignInfo::const_iterator DesignInfo::global_end() { return mGlobal2Attr.cend(); }
DesignInfo::const_iterator DesignInfo::local_begin() { return mLocal2Attr.cbegin(); }
DesignInfo::const_iterator DesignInfo::local_end() { return mLocal2Attr.cend(); }

void DesignInfo::dump(llvm::raw_ostream& os) {
    os << "// global varialbes\n";
    dumpTable(os, mGlobal2Attr);
    os << "// local varialbes\n";
    dumpTable(os, mLocal2Attr);
}

void DesignInfo::clear_local() { mLocal2Attr.clear(); }

void DesignInfo::clear_global() {
    mGlobal2Attr.clear();
    mGlobalFlag.clear();
}

void DesignInfo::addOutputOnlyCombFsmd(fsmd::Fsmd* f) { mOutputOnlyCombFsmds[f] = true; }

bool DesignInfo::isOutputOnlyCombFsmd(fsmd::Fsmd* f) { return mOutputOnlyCombFsmds.count(f) != 0; }

} // namespace fsmd
