// The cost of passing a collection through a collection-valued option and
// back as the command's result, against building the same plain Tcl list
// with lrepeat or lappend. Each runs at several sizes so the growth shows
// (Big-O fitted by the library).

#include "HTCCommandFamily.h"
#include "HPAParamMgr.h"
#include "collection_conversions.h"
#include "tcl_value_semantic.h"

#include <benchmark/benchmark.h>
#include <tcl.h>

#include <string>

using namespace brx::tcltasks;

namespace {

struct BenchTag1 {};
struct BenchTag2 {};
using Strings = tcl_collection<HSTVector<std::string>>;

// bench::echo -items <collection>: hands its option's collection back.
class EchoTask : public HTCITaskHelper<EchoTask, null_tag> {
public:
  static const char *fullName() { return "bench::echo"; }
  int execute(Tcl_Interp *interp) override { return set_collection_result(interp, get_value<Strings>(*this, "items")); }
};
class EchoFactory : public HTCIFactoryHelper<EchoTask> {};

Tcl_Interp *benchInterp() {
  static Tcl_Interp *interp = [] {
    Tcl_FindExecutable(nullptr);
    Tcl_Interp *i = Tcl_CreateInterp();
    HTCRegisterFactory<EchoFactory>(i);
    options_description &t = HTCBeginOptionTable<EchoTask>("Echo a collection", "the collection");
    t.add_options();
    t.add_option("items", new tcl_value_semantic<Strings, tcltypes::tclcoll, BenchTag1, BenchTag2>(),
                 HTCTclTaskOptions::OptionDescription("items", 0));
    Tcl_Eval(i, "proc build {n} { set l {}; for {set k 0} {$k < $n} {incr k} { lappend l "
                "item$k }; return $l }");
    return i;
  }();
  return interp;
}

// A list of n distinct strings, built once per size.
Tcl_Obj *itemList(int n) {
  Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
  for (int k = 0; k < n; ++k) {
    const std::string item = "item" + std::to_string(k);
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(item.c_str(), -1));
  }
  Tcl_IncrRefCount(list);
  return list;
}

// freshList: each call gets a new list object over the same elements, as a
// script's [lrepeat ...] or [list ...] gives it; otherwise one list object
// is passed again and again.
void roundTrip(benchmark::State &state, bool plainList, bool freshList = false) {
  Tcl_Interp *interp = benchInterp();
  HPAParamMgr::set("tcl.disableCollections", plainList ? "true" : "false");
  Tcl_Obj *list = itemList(static_cast<int>(state.range(0)));
  Tcl_Obj *words[] = {Tcl_NewStringObj("bench::echo", -1), Tcl_NewStringObj("-items", -1), list};
  Tcl_IncrRefCount(words[0]);
  Tcl_IncrRefCount(words[1]);
  int count = 0;
  Tcl_Obj **elements = nullptr;
  Tcl_ListObjGetElements(nullptr, list, &count, &elements);
  for (auto _ : state) {
    if (freshList) {
      words[2] = Tcl_NewListObj(count, elements);
      Tcl_IncrRefCount(words[2]);
    }
    const int status = Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    if (freshList)
      Tcl_DecrRefCount(words[2]);
    if (status != TCL_OK) {
      state.SkipWithError(Tcl_GetStringResult(interp));
      break;
    }
    Tcl_Obj *result = Tcl_GetObjResult(interp);
    int length = 0;
    if (plainList)
      Tcl_ListObjLength(nullptr, result, &length);
    else
      length = static_cast<int>(detail::get_collection(result)->size());
    benchmark::DoNotOptimize(length);
    Tcl_ResetResult(interp);
  }
  Tcl_DecrRefCount(words[0]);
  Tcl_DecrRefCount(words[1]);
  Tcl_DecrRefCount(list);
  HPAParamMgr::set("tcl.disableCollections", "false");
  state.SetComplexityN(state.range(0));
}

void BM_CollectionOptionAndBack(benchmark::State &state) { roundTrip(state, false); }
void BM_CollectionOptionAndBackAsList(benchmark::State &state) { roundTrip(state, true); }
void BM_CollectionOptionAndBackFreshList(benchmark::State &state) { roundTrip(state, false, true); }

void tclScript(benchmark::State &state, const std::string &script) {
  Tcl_Interp *interp = benchInterp();
  Tcl_Obj *obj = Tcl_NewStringObj(script.c_str(), -1);
  Tcl_IncrRefCount(obj);
  for (auto _ : state) {
    if (Tcl_EvalObjEx(interp, obj, TCL_EVAL_GLOBAL) != TCL_OK) {
      state.SkipWithError(Tcl_GetStringResult(interp));
      break;
    }
    Tcl_ResetResult(interp);
  }
  Tcl_DecrRefCount(obj);
  state.SetComplexityN(state.range(0));
}

void BM_PlainListLrepeat(benchmark::State &state) {
  tclScript(state, "lrepeat " + std::to_string(state.range(0)) + " item");
}
void BM_PlainListLappend(benchmark::State &state) { tclScript(state, "build " + std::to_string(state.range(0))); }

} // namespace

BENCHMARK(BM_CollectionOptionAndBack)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_CollectionOptionAndBackFreshList)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_CollectionOptionAndBackAsList)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_PlainListLrepeat)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(BM_PlainListLappend)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
