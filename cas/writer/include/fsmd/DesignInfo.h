// Per-value attribute tables: which values of the scheduled function become
// variables of the model, and with which array shape.
#pragma once

#include "fsmd/CasExport.h"
#include "fsmd/CasNames.h"

#include <map>
#include <utility>
#include <vector>

namespace llvm {
class raw_ostream;
class Value;
} // namespace llvm

namespace fsmd {

class Fsmd;
class StgValue;

// {depth, pipeIteration}: the number of states a value lives over and the
// iteration count of the pipeline that holds it; -1 where not known.
struct OperationAttribute {
  int depth = -1;
  int pipeIteration = -1;
};

class FSMD_EXPORT DesignInfo {
public:
  // A table's entries, walked in id order (StgValueIdLess).
  using AttrList = std::vector<std::pair<fsmd::StgValue *, OperationAttribute>>;
  using const_iterator = AttrList::const_iterator;

  static void addAttribute(fsmd::StgValue *v, OperationAttribute a);
  static void updateAttribute(fsmd::StgValue *v, OperationAttribute a);
  static void updateDepth(fsmd::StgValue *v, int d);
  static void updatePipeIteration(fsmd::StgValue *v, int p);
  static OperationAttribute getAttribute(fsmd::StgValue *v);
  // v is entered in one of the tables.
  static bool hasAttribute(fsmd::StgValue *v);

  static const_iterator global_begin();
  static const_iterator global_end();
  static const_iterator local_begin();
  static const_iterator local_end();

  static void dump(llvm::raw_ostream &os);

  static void clear_local();
  // Empties the global table and forgets which LLVM globals were entered,
  // so the next design enters its globals afresh.
  static void clear_global();

  static void addOutputOnlyCombFsmd(fsmd::Fsmd *f);
  static bool isOutputOnlyCombFsmd(fsmd::Fsmd *f);

private:
  // The stored attribute of v in its table, entered with {-1, -1} if new.
  static OperationAttribute &entry(fsmd::StgValue *v);

  static std::map<llvm::Value *, bool> mGlobalFlag;
  static std::map<fsmd::Fsmd *, bool> mOutputOnlyCombFsmds;
};

} // namespace fsmd
