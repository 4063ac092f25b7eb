// Test-only Tcl extension for the value layer: one command of the task
// framework (kelqtest::options) whose option table holds one option of each
// value type and whose body reports what it read, and plain helper commands
// that build model objects and collections and look inside the caches.

#include "HTCCommandFamily.h"
#include "HTCModelBridges.h"
#include "HTCTclResult.h"
#include "collection_conversions.h"
#include "collection_settings.h"
#include "native_conversions.h"
#include "tcl_value_semantic.h"

#include "HADAFileMgr.h"
#include "HDDATypeMgr.h"
#include "HPAParamMgr.h"
#include "HPIComputeUnit.h"
#include "HPIKernelMgr.h"
#include "HPITaskUtils.h"
#include "HVEXAPlatformUtils.h"

#include <tcl.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brx::tcltasks;

namespace {

// Exposes the value layer to Tcl scripts in two ways: a framework task that reads its options and
// returns them as a list, and helper commands whose first word picks an operation. Loading
// registers the task's factory, builds its option table if needed and then adds the helpers.
// Helper calls go through one dispatcher, which turns exceptions into Tcl errors. Model objects
// leave as Tcl values through n2t and come back through t2n, so a script can pass one call's
// result to the next. The open solution, the caches and the display settings outlive a single
// call.
struct OptionsTag1 {};
struct OptionsTag2 {};
// Value describes an option holding one value and List an option holding a collection; they differ
// only in the tclobj or tclcoll argument.
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, OptionsTag1, OptionsTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, OptionsTag1, OptionsTag2>;
using Strings = tcl_collection<HSTVector<std::string>>;
using Units = tcl_collection<HSTVector<HPIComputeUnit *>>;
using Runs = tcl_collection<HSTVector<HPIExpRun *>>;
using Sets = tcl_collection<HSTVector<HADAFileSet *>>;
using Platforms = tcl_collection<HSTVector<HPLPlatform *>>;
using Files = tcl_collection<HSTVector<HDDASrcFile *>>;

// T is a pointer type. A null pointer gives the word "null", so a script can tell an unset option
// or a failed conversion from an object.
template <class T> std::string nameOf(T object) {
  return object ? detail::model_bridge<T>::display_text(object) : "null";
}

// An unset collection gives an empty list, the same as a collection with no elements. The list is
// returned without a reference of its own; the caller must hand it to an owner.
template <class C> Tcl_Obj *textsOf(const C &coll) {
  Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
  if (!coll)
    return list;
  for (std::size_t i = 0; i < coll.size(); ++i)
    Tcl_ListObjAppendElement(nullptr, list, detail::string_to_tclobj(coll.get()->element_string(i)));
  return list;
}

// The body reads options by name, so each name used in execute must also be in the table made by
// buildOptionsTable, with the same value type.
class KelqTestOptionsTask : public HTCITaskHelper<KelqTestOptionsTask, null_tag> {
public:
  static const char *fullName() { return "kelqtest::options"; }
  std::string short_name(const std::string &) const override { return "options"; }
  const char *owner() const override { return "kelq-tests"; }

  int execute(Tcl_Interp *interp) override {
    // Counts body runs in a Tcl global that scripts can read or reset. A missing or non-integer
    // value counts as 0, so the next run stores 1. The count is stored before the early returns
    // below, so noresult and echo runs are counted too; a call that fails before the body starts
    // leaves it unchanged.
    Tcl_Obj *runs = Tcl_GetVar2Ex(interp, "::kelqtest::bodyRuns", nullptr, TCL_GLOBAL_ONLY);
    int count = 0;
    if (runs)
      Tcl_GetIntFromObj(nullptr, runs, &count);
    Tcl_SetVar2Ex(interp, "::kelqtest::bodyRuns", nullptr, Tcl_NewIntObj(count + 1), TCL_GLOBAL_ONLY);

    // A body that sets no result shows what parsing left behind.
    if (get_value<bool>(*this, "noresult"))
      return TCL_OK;
    // Hands the compute-unit option back as the command's collection.
    if (get_value<bool>(*this, "echo"))
      return set_collection_result(interp, get_value<Units>(*this, "cus"));
    Tcl_Obj *out = Tcl_NewListObj(0, nullptr);
    // Builds a flat list of keys and values, which a script can read as a dict. Appending makes
    // the list hold a reference to the new value, so nothing has to be released here.
    auto put = [out](const char *key, Tcl_Obj *value) {
      Tcl_ListObjAppendElement(nullptr, out, Tcl_NewStringObj(key, -1));
      Tcl_ListObjAppendElement(nullptr, out, value);
    };
    auto text = [](const std::string &s) { return detail::string_to_tclobj(s); };
    put("name", text(get_value<std::string>(*this, "name")));
    put("dir", text(get_value<std::string>(*this, "dir")));
    put("flag", Tcl_NewIntObj(get_value<bool>(*this, "flag")));
    put("enable", Tcl_NewIntObj(get_value<bool>(*this, "enable")));
    // A wide integer keeps the full unsigned range: 4294967295 would come out as -1 through a
    // plain int on common platforms.
    put("count", Tcl_NewWideIntObj(get_value<unsigned int>(*this, "count")));
    put("binary", text(nameOf(get_value<HPIClBinary *>(*this, "binary"))));
    put("kernel", text(nameOf(get_value<HPIKernel *>(*this, "kernel"))));
    put("run", text(nameOf(get_value<HPIExpRun *>(*this, "run"))));
    put("patterns", textsOf(get_value<Strings>(*this, "patterns")));
    put("words", textsOf(get_value<Strings>(*this, "words")));
    put("cus", textsOf(get_value<Units>(*this, "cus")));
    put("runs", textsOf(get_value<Runs>(*this, "runs")));
    put("filesets", textsOf(get_value<Sets>(*this, "filesets")));
    // Tells whether the option was given at all. Its default is the empty text, so the value under
    // "name" cannot show the difference between no option and an empty one.
    put("given", Tcl_NewBooleanObj(specified_option("name")));
    Tcl_SetObjResult(interp, out);
    return TCL_OK;
  }
};

class KelqTestOptionsFactory : public HTCIFactoryHelper<KelqTestOptionsTask> {};

// Describes the options to the framework, separately from the factory that is registered per
// interpreter. The mix is deliberate in what it covers: options with and without a default, with
// and without an implicit value, single values and collections.
void buildOptionsTable() {
  options_description &table = HTCBeginOptionTable<KelqTestOptionsTask>("Report the options read", "what was read");
  table.add_options();
  // The option's name also serves as its description text.
  auto opt = [&table](const char *name, itcl_value_semantic *semantic) {
    table.add_option(name, semantic, HTCTclTaskOptions::OptionDescription(name, 0));
  };
  opt("name", (new Value<std::string>())->default_value("", ""));
  opt("dir", (new Value<std::string>())->default_value(".", "."));
  // flag has an implicit value beside its default, while enable has only the default, so both
  // kinds of bool option can be tried.
  opt("flag", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"));
  opt("enable", (new Value<bool>())->default_value(false, "false"));
  opt("noresult", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"));
  opt("echo", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"));
  opt("count", new Value<unsigned int>());
  // binary has an explicit null default, while kernel and run have none; nameOf shows a null
  // pointer from any of them as "null".
  opt("binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""));
  opt("kernel", new Value<HPIKernel *>());
  opt("run", new Value<HPIExpRun *>());
  // The option table owns the semantic; the default is read through it.
  auto *patterns = new List<Strings>();
  // The default collection is parsed from "*" by the option's own semantic, and the same text is
  // passed beside it. Change both together, or the stored value and its text will differ.
  Strings star;
  detail::collection_from_text(star, *patterns, "*");
  opt("patterns", patterns->default_value(star, "*"));
  // words has the same value type as patterns but turns composing off and has no default, so the
  // two can be compared.
  opt("words", (new List<Strings>())->composing(false));
  opt("cus", new List<Units>());
  opt("runs", new List<Runs>());
  opt("filesets", new List<Sets>());
  HTCPositional<KelqTestOptionsTask>().add("patterns", -1);
}

// ---- plain helper commands ------------------------------------------------

using Args = std::vector<Tcl_Obj *>;
using Helper = std::function<int(Tcl_Interp *, const Args &)>;

std::string str(Tcl_Obj *obj) { return detail::tclobj_to_string(obj); }

// Rejects negative numbers before the cast, since -1 would turn into a huge size_t. There is no
// upper bound here; where the caller uses at(), a too large index throws and becomes a Tcl error.
std::size_t index(Tcl_Obj *obj) {
  int i = 0;
  if (Tcl_GetIntFromObj(nullptr, obj, &i) != TCL_OK || i < 0)
    throw std::runtime_error("bad index '" + str(obj) + "'");
  return static_cast<std::size_t>(i);
}

// Counts the operation word but not the command name, which dispatch has removed: "kelqtest::model
// kernel k1" arrives as two words, so kernel needs 2. Surplus words are ignored.
void need(const Args &args, std::size_t n, const char *usage) {
  if (args.size() < n)
    throw std::runtime_error(std::string("usage: ") + usage);
}

// A null object leaves the interpreter's result as it is and still counts as success.
int setObj(Tcl_Interp *interp, Tcl_Obj *obj) {
  if (obj)
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

int setText(Tcl_Interp *interp, const std::string &text) { return setObj(interp, detail::string_to_tclobj(text)); }

// kelqtest::model: solutions and their objects, and the caches.
int modelCmd(Tcl_Interp *interp, const Args &a) {
  need(a, 1, "kelqtest::model what ?args?");
  const std::string what = str(a[0]);
  if (what == "solution") {
    need(a, 3, "solution name dir");
    HPIProject *p = HPITaskUtils::createSolution(str(a[1]), str(a[2]), true, false);
    p->setHwPlatform(HVEXAPlatformUtils::getAllPlatforms().at(0));
    return setObj(interp, detail::n2t(p));
  }
  if (what == "close") {
    HPIProjectMgr::getGlobalMgr()->closeProject();
    return TCL_OK;
  }
  // watch: notes the open solution; watched: 1 while it is still in memory.
  static std::weak_ptr<const void> watched;
  if (what == "watch") {
    watched = HPIProjectMgr::getGlobalMgr()->holdOpen();
    return TCL_OK;
  }
  if (what == "watched")
    return setObj(interp, Tcl_NewBooleanObj(!watched.expired()));
  if (what == "kernel") {
    need(a, 2, "kernel name");
    HPIKernel *k = HPIProjUtils::getCurrentProjectOrError()->getKernelMgr()->getKernel(str(a[1]));
    if (!k)
      k = HPITaskUtils::createKernel(str(a[1]), HPIKernel::KT_C);
    return setObj(interp, detail::n2t(k));
  }
  if (what == "binary") {
    need(a, 2, "binary name");
    HPIClBinary *b = HPIProjUtils::getCurrentProjectOrError()->getClBinaryMgr()->getClBinary(str(a[1]));
    std::string error;
    if (!b)
      b = HPITaskUtils::createBinary(str(a[1]), "", false, error);
    if (!b)
      throw std::runtime_error(error);
    return setObj(interp, detail::n2t(b));
  }
  if (what == "cu") {
    need(a, 4, "cu binary kernel name");
    std::string error;
    HPIClBinary *binary = detail::t2n<HPIClBinary *>(a[1]);
    HPIComputeUnit *cu = binary ? binary->getComputeUnit(str(a[3])) : nullptr;
    if (!cu)
      cu = HPITaskUtils::createComputeUnit(binary, detail::t2n<HPIKernel *>(a[2]), str(a[3]), false, error);
    if (!cu)
      throw std::runtime_error(error);
    return setObj(interp, detail::n2t(cu));
  }
  if (what == "run") {
    need(a, 2, "run name");
    HPIProjRunMgr *runs = HPIProjUtils::getCurrentProjectOrError()->getRunMgr();
    HPIExpRun *r = runs->getRun(str(a[1]));
    if (!r)
      r = runs->createRun(str(a[1]), "runs/" + str(a[1]), "flow", "1", nullptr);
    return setObj(interp, detail::n2t(r));
  }
  if (what == "fileset") {
    need(a, 2, "fileset name");
    HADAFileMgr *files = HPIProjUtils::getCurrentProjectOrError()->getFileMgr();
    HADAFileSet *s = files->getFileSet(str(a[1]));
    if (!s)
      s = files->createFileSet(str(a[1]));
    return setObj(interp, detail::n2t(s));
  }
  if (what == "file") {
    need(a, 3, "file fileset path");
    HADAFileSet *set = detail::t2n<HADAFileSet *>(a[1]);
    const std::string path = str(a[2]);
    HDDASrcFile *f = set->findSrcFile(path);
    if (!f)
      f = set->addSrcFile(path, HDDATypeMgr::getGlobal()->getDefaultSFT(path), "", true);
    return setObj(interp, detail::n2t(f));
  }
  if (what == "platform") {
    need(a, 2, "platform index");
    return setObj(interp, detail::n2t(HVEXAPlatformUtils::getAllPlatforms().at(index(a[1]))));
  }
  if (what == "t2n") {
    need(a, 3, "t2n type value");
    const std::string type = str(a[1]);
    if (type == "kernel")
      return setText(interp, nameOf(detail::t2n<HPIKernel *>(a[2])));
    if (type == "binary")
      return setText(interp, nameOf(detail::t2n<HPIClBinary *>(a[2])));
    if (type == "cu")
      return setText(interp, nameOf(detail::t2n<HPIComputeUnit *>(a[2])));
    if (type == "run")
      return setText(interp, nameOf(detail::t2n<HPIExpRun *>(a[2])));
    if (type == "fileset")
      return setText(interp, nameOf(detail::t2n<HADAFileSet *>(a[2])));
    if (type == "file")
      return setText(interp, nameOf(detail::t2n<HDDASrcFile *>(a[2])));
    if (type == "platform")
      return setText(interp, nameOf(detail::t2n<HPLPlatform *>(a[2])));
    if (type == "solution")
      return setText(interp, nameOf(detail::t2n<HPIProject *>(a[2])));
    throw std::runtime_error("unknown type " + type);
  }
  if (what == "same") {
    need(a, 3, "same a b");
    return setObj(interp, Tcl_NewBooleanObj(a[1] == a[2]));
  }
  if (what == "type") {
    need(a, 2, "type value");
    return setText(interp, a[1]->typePtr ? a[1]->typePtr->name : "");
  }
  if (what == "tclany") {
    // The value through the framework's generic conversion, shown by its
    // holder: "<type-name> <text>".
    need(a, 2, "tclany value");
    tclany v = detail::tclobj_to_tclany(interp, a[1]);
    return setText(interp, std::string(v.type().name()) + " " + v.to_string());
  }
  if (what == "held")
    return setObj(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(native_cache_base::held_count())));
  if (what == "release")
    return setObj(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(native_cache_base::release_unused())));
  if (what == "cached") {
    need(a, 2, "cached kernel|cu|binary");
    const std::string type = str(a[1]);
    std::size_t n = 0;
    if (type == "kernel")
      n = native_cache<HPIKernel *>::n2t_instance().size() + native_cache<HPIKernel *>::t2n_instance().size();
    else if (type == "cu")
      n = native_cache<HPIComputeUnit *>::n2t_instance().size() + native_cache<HPIComputeUnit *>::t2n_instance().size();
    else if (type == "binary")
      n = native_cache<HPIClBinary *>::n2t_instance().size() + native_cache<HPIClBinary *>::t2n_instance().size();
    return setObj(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(n)));
  }
  throw std::runtime_error("unknown model helper " + what);
}

template <class C> int collectionResult(Tcl_Interp *interp, const C &coll) {
  return set_collection_result(interp, coll);
}

// kelqtest::coll: make collections and apply their operations.
int collCmd(Tcl_Interp *interp, const Args &a) {
  need(a, 1, "kelqtest::coll what ?args?");
  const std::string what = str(a[0]);
  if (what == "strings") {
    Strings c = Strings::create();
    // Elements start at 1 because word 0 is the operation.
    for (std::size_t i = 1; i < a.size(); ++i)
      c.container().push_back(str(a[i]));
    return collectionResult(interp, c);
  }
  if (what == "untyped") {
    tcl_collection<HSTVector<tclany>> c = tcl_collection<HSTVector<tclany>>::create();
    // Unlike strings, each element keeps whatever holder the generic conversion chooses for its
    // Tcl value.
    for (std::size_t i = 1; i < a.size(); ++i)
      c.container().push_back(detail::tclobj_to_tclany(interp, a[i]));
    return collectionResult(interp, c);
  }
  if (what == "platforms") {
    need(a, 2, "platforms count");
    Platforms c = Platforms::create();
    const auto all = HVEXAPlatformUtils::getAllPlatforms();
    // Stops at the smaller of the two numbers: asking for 5 when 2 exist gives 2. A bad count
    // throws on the first test, before anything is added.
    for (std::size_t i = 0; i < index(a[1]) && i < all.size(); ++i)
      c.container().push_back(all[i]);
    return collectionResult(interp, c);
  }
  if (what == "cus" || what == "runs" || what == "filesets" || what == "files") {
    // The elements given, converted one by one through append.
    Units units = Units::create();
    Runs runs = Runs::create();
    Sets sets = Sets::create();
    Files files = Files::create();
    // Picks the one collection to fill through the common base, so a single loop serves four
    // element types. The last arm can mean only filesets, since the enclosing test admits just
    // these four words. The typed returns below must match this choice, or an empty collection
    // would be returned.
    detail::collection_wrapper_base *c = what == "cus"     ? units.base()
                                         : what == "runs"  ? runs.base()
                                         : what == "files" ? files.base()
                                                           : sets.base();
    for (std::size_t i = 1; i < a.size(); ++i)
      c->append(interp, a[i]);
    if (what == "cus")
      return collectionResult(interp, units);
    if (what == "runs")
      return collectionResult(interp, runs);
    if (what == "files")
      return collectionResult(interp, files);
    return collectionResult(interp, sets);
  }
  if (what == "limit") {
    need(a, 3, "limit count check");
    // A word that is not a boolean leaves check at 1. Both settings stay in force after the call,
    // so a script that changes them affects later results until it sets them again.
    int check = 1;
    Tcl_GetBooleanFromObj(nullptr, a[2], &check);
    detail::set_collection_result_display_limit(static_cast<unsigned>(index(a[1])));
    detail::set_collection_result_display_limit_check(check != 0);
    return TCL_OK;
  }
  if (what == "context") {
    need(a, 2, "context on");
    // Here an unreadable boolean counts as off.
    int on = 0;
    Tcl_GetBooleanFromObj(nullptr, a[1], &on);
    detail::set_use_collection_context_string_rep(on != 0);
    return TCL_OK;
  }
  if (what == "param") {
    need(a, 3, "param name value");
    HPAParamMgr::set(str(a[1]), str(a[2]));
    return TCL_OK;
  }
  // Operations on the collection a Tcl value carries.
  need(a, 2, "kelqtest::coll op collection ?args?");
  // Everything below works directly on the collection this value carries; no copy is made first.
  // Plain text that carries no collection is refused before the operation word is examined, so an
  // unknown operation is reported only for a real collection.
  detail::collection_wrapper_base *c = detail::get_collection(a[1]);
  if (!c)
    throw std::runtime_error("'" + str(a[1]) + "' carries no collection");
  if (what == "size")
    return setObj(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(c->size())));
  if (what == "string")
    return setText(interp, c->string_rep());
  if (what == "element") {
    need(a, 3, "element coll index");
    return setText(interp, c->element_string(index(a[2])));
  }
  if (what == "elementobj") {
    need(a, 3, "elementobj coll index");
    return setObj(interp, c->element_tclobj(index(a[2])));
  }
  // Shows the element's generic holder as text, next to element, which asks for its string, and
  // elementobj, which returns its Tcl object.
  if (what == "holder") {
    need(a, 3, "holder coll index");
    return setText(interp, c->get_tclany(index(a[2])).to_string());
  }
  if (what == "list")
    return setObj(interp, c->get_collection_as_tcllist());
  // The changing operations from here to appendcoll set no result; a script sees their effect by
  // reading the collection again, for instance with list.
  if (what == "sort")
    c->sort();
  else if (what == "unique")
    c->unique();
  else if (what == "reverse")
    c->reverse();
  else if (what == "shrink")
    c->shrink_to_fit();
  else if (what == "erase") {
    need(a, 3, "erase coll index");
    c->erase(index(a[2]));
  } else if (what == "append") {
    need(a, 3, "append coll value");
    c->append(interp, a[2]);
  } else if (what == "set") {
    need(a, 4, "set coll index value");
    // Scripts give the index before the value, but the method takes the value first: "set $c 2 x"
    // passes x and then 2. insert swaps them in the same way.
    c->set(interp, a[3], index(a[2]));
  } else if (what == "insert") {
    need(a, 4, "insert coll index value");
    c->insert(interp, a[3], index(a[2]));
  } else if (what == "appendcoll") {
    need(a, 3, "appendcoll coll other");
    c->append_collection(detail::get_collection(a[2]));
  } else if (what == "clone_range") {
    need(a, 4, "clone_range coll first last");
    detail::collection_wrapper_base *copy = c->clone_range(index(a[2]), index(a[3]));
    // Holds a reference while the Tcl object is made and labelled, so the copy cannot go away in
    // between. The matching decr_ref drops only this temporary hold.
    copy->incr_ref();
    Tcl_Obj *obj = copy->get_tclobj();
    // Carries the source value's type information over to the new object. If the source has none,
    // the object stays as get_tclobj made it.
    if (const detail::itcltypeinfo *info = detail::GetTclTypeInfo(a[1]))
      detail::SetTclObjTypeInfo(obj, a[1]->typePtr, info);
    copy->decr_ref();
    return setObj(interp, obj);
  } else {
    throw std::runtime_error("unknown collection operation " + what);
  }
  return TCL_OK;
}

// kelqtest::value: encoding and result helpers.
int valueCmd(Tcl_Interp *interp, const Args &a) {
  need(a, 2, "kelqtest::value what value");
  const std::string what = str(a[0]);
  // Converts to a std::string and back, so a script can compare the outcome with its input and see
  // whether the encoding survives.
  if (what == "roundtrip")
    return setObj(interp, detail::string_to_tclobj(detail::tclobj_to_string(a[1])));
  if (what == "bytes") {
    // Measures the converted std::string in bytes, which can differ from Tcl's character count for
    // text beyond ASCII.
    const std::string text = detail::tclobj_to_string(a[1]);
    return setObj(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(text.size())));
  }
  if (what == "bool") {
    // Unreadable input leaves 0 and so gives false, not an error; the int helper below likewise
    // gives 0.
    int b = 0;
    Tcl_GetBooleanFromObj(nullptr, a[1], &b);
    return HTCTclUtils::setResult<bool>(interp, b != 0);
  }
  if (what == "int") {
    int i = 0;
    Tcl_GetIntFromObj(nullptr, a[1], &i);
    return HTCTclUtils::setResult<int>(interp, i);
  }
  if (what == "string")
    return HTCTclUtils::setResult<std::string>(interp, detail::tclobj_to_string(a[1]));
  if (what == "export")
    return setText(interp, HTCTaskHelpers::exportPathForTcl(detail::tclobj_to_string(a[1])));
  if (what == "brace")
    return setText(interp, HTCTaskHelpers::brace(detail::tclobj_to_string(a[1])));
  throw std::runtime_error("unknown value helper " + what);
}

// Drops the command name and passes the remaining words on. Exceptions have to stop here, because
// they must not unwind through Tcl's C code; their message becomes the command's error result.
int dispatch(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  const Helper &helper = *static_cast<Helper *>(data);
  try {
    return helper(interp, Args(objv + 1, objv + objc));
  } catch (const std::exception &e) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
  }
  return TCL_ERROR;
}

// The command owns the heap copy of the helper. Tcl calls the delete callback when the command or
// its interpreter goes away, so the pointer given to dispatch lasts as long as the command.
void addHelper(Tcl_Interp *interp, const char *name, Helper helper) {
  Tcl_CreateObjCommand(interp, name, dispatch, new Helper(std::move(helper)),
                       [](ClientData data) { delete static_cast<Helper *>(data); });
}

} // namespace

// Tcl's load finds this function by its name, so it needs C linkage and the exact _Init form.
extern "C" int Kelq_values_test_Init(Tcl_Interp *interp) {
  try {
    HTCRegisterFactory<KelqTestOptionsFactory>(interp);
    // The check takes only the command's name, not an interpreter: loading into a second
    // interpreter registers the factory there but does not build the table again.
    if (!taskmgr::isTaskDescriptionLoaded(KelqTestOptionsTask::fullName()))
      buildOptionsTable();
    addHelper(interp, "kelqtest::model", modelCmd);
    addHelper(interp, "kelqtest::coll", collCmd);
    addHelper(interp, "kelqtest::value", valueCmd);
  } catch (const std::exception &e) {
    // A failed registration is returned as the error of the load command.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
    return TCL_ERROR;
  }
  return TCL_OK;
}
