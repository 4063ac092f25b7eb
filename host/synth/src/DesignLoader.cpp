/*
 * Turns the JSON text of a design file into a Design. Control runs from loadDesignFile to
 * parseDesign, which first has StrictHandler build the JSON tree while ParsePlace tracks where the
 * parser stands. Loader then walks that tree through Node views, turning it into spec objects that
 * it hands to a DesignBuilder. The tree is dropped before the builder makes the model, and the
 * model checks run last on the specs and the built design together. Faults travel as DesignError
 * with a place inside the file, and parseDesign puts the source name in front of that place.
 */
#include "synth/DesignLoader.h"

#include "DesignChecks.h"

#include "synth/DesignBuilder.h"
#include "synth/DesignError.h"
#include "synth/TypeTable.h"

#include "ssdm/Opcodes.h"
#include "ssdm/Type.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace synth {

namespace {

using nlohmann::json;

// One JSON value with its place in the file (a JSON pointer) for messages.
// A member keeps its object's node and its key, and spells its place only
// when asked: most members are read and never named. The object's node
// outlives its members' nodes, which live within one expression or loop.
class Node {
public:
  // With no parent set, the given string is the whole place; the root passes an empty one.
  Node(const json &value, std::string path) : mValue(value), mPath(std::move(path)) {}

  const json &value() const { return mValue; }
  // Climbs the parent links, so a member "name" of the node at "/functions/0" spells
  // "/functions/0/name". The parent must still be alive at that moment.
  std::string path() const { return mParent ? mParent->path() + "/" + mPath : mPath; }
  [[noreturn]] void fail(const std::string &problem) const {
    // The root's place is the empty string, which would be unreadable in a message, so it is shown
    // as "/".
    const std::string place = path();
    throw DesignError(place.empty() ? "/" : place, problem);
  }

  // The child points back at this node, and a missing key makes the JSON library throw an
  // exception without a place. Callers therefore test has() first.
  Node at(std::string_view key) const { return Node(mValue.at(key), this, key); }
  Node at(std::size_t i) const { return Node(mValue.at(i), path() + "/" + std::to_string(i)); }
  bool has(std::string_view key) const { return mValue.is_object() && mValue.contains(key); }
  // The member named key, or none: one lookup where has() and at() take two.
  std::optional<Node> member(std::string_view key) const {
    // A value that is no object has no members here, so the lookups with a default return that
    // default. The wrong kind is only reported where expectObject() is called.
    if (!mValue.is_object())
      return std::nullopt;
    const auto it = mValue.find(key);
    if (it == mValue.end())
      return std::nullopt;
    return Node(*it, this, key);
  }

  // Refuses keys outside the list, so that a misspelt optional key is an error rather than
  // silently read as its default.
  void expectObject(std::initializer_list<std::string_view> keys) const {
    if (!mValue.is_object())
      fail("expected an object");
    // A handful of keys: a scan is cheaper than building a set per object.
    for (auto it = mValue.begin(); it != mValue.end(); ++it) {
      const std::string_view key = it.key();
      if (std::none_of(keys.begin(), keys.end(), [&](std::string_view k) { return key == k; }))
        fail("unknown key '" + it.key() + "'");
    }
  }
  std::vector<Node> items() const {
    if (!mValue.is_array())
      fail("expected an array");
    // Elements carry their whole place instead of a parent link. Callers loop over
    // at(key).items(), where the array's own node is a temporary that is gone before the loop body
    // runs.
    const std::string base = path() + "/";
    std::vector<Node> out;
    out.reserve(mValue.size());
    for (std::size_t i = 0; i < mValue.size(); ++i)
      out.emplace_back(mValue[i], base + std::to_string(i));
    return out;
  }
  // An absent key reads as an empty list, but a key that is present with anything other than an
  // array, null included, is refused.
  std::vector<Node> list(std::string_view key) const {
    const std::optional<Node> m = member(key);
    return m ? m->items() : std::vector<Node>();
  }
  std::string text() const {
    if (!mValue.is_string())
      fail("expected a string");
    return mValue.get<std::string>();
  }
  bool flag() const {
    if (!mValue.is_boolean())
      fail("expected true or false");
    return mValue.get<bool>();
  }
  // Both bounds are inclusive, and hi must not be negative, since it is converted to unsigned for
  // the first comparison.
  std::int64_t integer(std::int64_t lo, std::int64_t hi) const {
    if (!mValue.is_number_integer())
      fail("expected an integer");
    // Has to come before the conversion to a signed value: 18446744073709551615 would turn into -1
    // there and pass a range that starts at -1, as the one for "latency" does.
    if (mValue.is_number_unsigned() && mValue.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
      fail("the value is larger than " + std::to_string(hi));
    std::int64_t v = mValue.get<std::int64_t>();
    if (v < lo || v > hi)
      fail("the value " + std::to_string(v) + " is not in " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
  // The upper limit is that of int, not of unsigned, so the result also fits wherever it is later
  // stored as an int.
  unsigned count(unsigned lo = 0) const { return static_cast<unsigned>(integer(lo, std::numeric_limits<int>::max())); }

  std::string text(std::string_view key, std::string_view dflt) const {
    const std::optional<Node> m = member(key);
    return m ? m->text() : std::string(dflt);
  }
  bool flag(std::string_view key, bool dflt) const {
    const std::optional<Node> m = member(key);
    return m ? m->flag() : dflt;
  }
  // The lower bound applies to a value in the file only; dflt is returned unchecked, so the caller
  // must pick one that is in range.
  unsigned count(std::string_view key, unsigned dflt, unsigned lo = 0) const {
    const std::optional<Node> m = member(key);
    return m ? m->count(lo) : dflt;
  }

private:
  Node(const json &value, const Node *parent, std::string_view key) : mValue(value), mPath(key), mParent(parent) {}

  const json &mValue;
  std::string mPath; // the whole place, or the key under mParent
  const Node *mParent = nullptr;
};

// Used in two phases around DesignBuilder::build(): load() fills the builder, and checkForModels()
// needs the specs the builder kept as well as the type map load() filled. Both the builder and its
// type table are held by reference and must outlive the loader.
class Loader {
public:
  explicit Loader(DesignBuilder &builder) : mBuilder(builder), mTypes(builder.types()) {}

  void load(const Node &root) {
    root.expectObject({"format", "version", "name", "top", "options", "globals", "functions"});
    // Only checks that the name is a string. parseDesign has already read it, because the builder
    // needs a name before loading starts.
    if (root.has("name"))
      root.at("name").text();
    // A wrong format is reported at the "format" member, a missing one at the root, as there is no
    // member to point to.
    if (root.text("format", "") != "kelq-design")
      (root.has("format") ? root.at("format") : root).fail("not a design file: \"format\" must be \"kelq-design\"");
    if (!root.has("version"))
      root.fail("the design file has no \"version\"");
    std::int64_t version = root.at("version").integer(1, std::numeric_limits<int>::max());
    if (version > kDesignFormatVersion)
      root.at("version").fail("version " + std::to_string(version) + " is newer than this program reads (" +
                              std::to_string(kDesignFormatVersion) + ")");
    if (root.has("options"))
      loadOptions(root.at("options"));
    // Globals go to the builder ahead of the functions, and their types are noted for the operand
    // check that runs after the build.
    for (const Node &g : root.list("globals")) {
      GlobalSpec spec = loadGlobal(g);
      // Must precede the move on the next line, which may leave the spec's name empty. For a
      // repeated name, emplace keeps the first type.
      mGlobalTypes.emplace(spec.name, spec.type);
      mBuilder.addGlobal(std::move(spec));
    }
    if (!root.has("functions") || root.at("functions").items().empty())
      root.fail("the design has no functions");
    for (const Node &f : root.list("functions"))
      mBuilder.addFunction(loadFunction(f));
    if (root.has("top"))
      mBuilder.setTop(root.at("top").text(), root.at("top").path());
  }

  // After the design is built, so that its own faults are named first.
  void checkForModels(const Design &design) {
    const std::vector<FunctionSpec> &functions = mBuilder.functions();
    for (std::size_t i = 0; i < functions.size(); ++i) {
      // Entry i of the builder's specs is checked against function i of the design, so the two
      // must stay in the same order. A refusal throws, so the first failing check of the earliest
      // function is the one reported.
      checkOperandsForModels(functions[i], mGlobalTypes, mTypes);
      refuseBadMemoryAccesses(functions[i], design, i);
      refuseOperandsOfOtherKinds(functions[i], design, i);
      refuseRebinding(functions[i], design, i);
      refusePortsOfOtherInterfaces(functions[i], design, i);
      refuseUnbindableCallArguments(functions[i], design, i);
      refuseWaitsDuringPipelinedCalls(functions[i], design, i);
      refuseMultiDriverPorts(functions[i], design, i);
      refuseReadsAfterWritesOfInOutPointers(functions[i]);
    }
  }

private:
  void loadOptions(const Node &n) {
    n.expectObject({"dataflow", "debug", "monitor", "wait_unit"});
    DesignOptions o;
    o.dataflow = n.flag("dataflow", false);
    o.debug = n.flag("debug", false);
    o.monitor = n.flag("monitor", false);
    // Read with integer() because count() stops at the largest int, while this option may use the
    // full 32-bit unsigned range.
    o.waitUnit = n.has("wait_unit") ? static_cast<unsigned>(n.at("wait_unit").integer(0, 0xffffffffLL)) : 1;
    mBuilder.setOptions(o);
  }

  // A JSON array is a structure and a string is a simple type, so ["i32", ["float", "i1"]] gives a
  // structure whose second field is a structure. The depth argument counts the enclosing
  // structures, and the limit is tested before going into the fields, which bounds the recursion.
  ssdm::Type *type(const Node &n, unsigned depth = 0) {
    if (n.value().is_array()) {
      if (depth >= kMaxTypeDepth)
        n.fail("structures nest more than " + std::to_string(kMaxTypeDepth) + " deep");
      std::vector<ssdm::Type *> fields;
      for (const Node &f : n.items())
        fields.push_back(type(f, depth + 1));
      if (fields.empty())
        n.fail("a structure needs at least one field");
      try {
        return mTypes.getStruct(fields);
      } catch (const std::invalid_argument &e) {
        // The type table knows nothing of the file, so its complaint is thrown again with the
        // place of the type.
        n.fail(e.what());
      }
    }
    std::string t = n.text();
    if (t == "void")
      return mTypes.getVoid();
    if (t == "float")
      return mTypes.getFloat();
    if (t == "double")
      return mTypes.getDouble();
    // At most nine characters means at most eight digits, so std::stoul cannot overflow. "i16"
    // gives width 16, while "i", "i-8" and "i8x" fall through to the refusal at the end. A width
    // of 0 passes this test and is left to getInt().
    if (t.size() > 1 && t[0] == 'i' && t.find_first_not_of("0123456789", 1) == std::string::npos && t.size() <= 9) {
      unsigned long width = std::stoul(t.substr(1));
      if (width > kMaxIntWidth)
        n.fail("integer width " + std::to_string(width) + " is more than " + std::to_string(kMaxIntWidth));
      try {
        return mTypes.getInt(static_cast<unsigned>(width));
      } catch (const std::invalid_argument &e) {
        n.fail(e.what());
      }
    }
    n.fail("'" + t + "' is not a type (void, float, double, i<width> or a list of field types)");
  }

  static Number number(const Node &n) {
    const json &v = n.value();
    // The JSON library holds non-negative integers as unsigned, up to 18446744073709551615, which
    // a signed 64-bit value cannot hold. Those go through their decimal text, and negative ones go
    // directly.
    if (v.is_number_integer())
      return v.is_number_unsigned() ? Number::ofText(std::to_string(v.get<std::uint64_t>()))
                                    : Number::of(v.get<std::int64_t>());
    if (v.is_number_float()) {
      double d = v.get<double>();
      if (!std::isfinite(d))
        n.fail("the number is not finite");
      return Number::ofReal(d);
    }
    if (v.is_string()) // integers wider than 64 bits
      return Number::ofText(v.get<std::string>());
    n.fail("expected a number (or a decimal integer as a string)");
  }

  // A single number gives a list of one, and an absent key gives an empty list. Since [] is
  // refused, an empty result can only mean that no "init" was written.
  static std::vector<Number> init(const Node &parent) {
    if (!parent.has("init"))
      return {};
    Node n = parent.at("init");
    std::vector<Number> out;
    if (n.value().is_array()) {
      for (const Node &e : n.items())
        out.push_back(number(e));
      if (out.empty())
        n.fail("an empty initializer");
    } else {
      out.push_back(number(n));
    }
    return out;
  }

  GlobalSpec loadGlobal(const Node &n) {
    n.expectObject({"name", "type", "array", "const", "init"});
    GlobalSpec g;
    g.where = n.path();
    g.name = n.has("name") ? n.at("name").text() : "";
    if (!n.has("type"))
      n.fail("a global needs a \"type\"");
    g.type = type(n.at("type"));
    g.arraySize = n.count("array", 0);
    g.constant = n.flag("const", false);
    g.init = init(n);
    return g;
  }

  // Takes the number itself or its word, so 2 and "inout" give the same result. A value that is
  // neither number nor string is refused by text().
  static int direction(const Node &n) {
    if (n.value().is_number_integer())
      return static_cast<int>(n.integer(0, 2));
    static const std::map<std::string, int> words = {{"in", 0}, {"out", 1}, {"inout", 2}};
    auto it = words.find(n.text());
    if (it == words.end())
      n.fail("'" + n.text() + "' is not in, out or inout");
    return it->second;
  }

  // The words cover kinds 0 to 4 only, while a number up to 1000 is passed on as it stands.
  static int interfaceKind(const Node &n) {
    if (n.value().is_number_integer())
      return static_cast<int>(n.integer(0, 1000));
    static const std::map<std::string, int> words = {
        {"wire", 0}, {"memory", 1}, {"memory2", 2}, {"fifo", 3}, {"bus", 4}};
    auto it = words.find(n.text());
    if (it == words.end())
      n.fail("'" + n.text() + "' is not wire, memory, memory2, fifo or bus");
    return it->second;
  }

  PortSpec loadPort(const Node &n) {
    n.expectObject({"name", "type", "pointer", "dir", "interface", "unsigned", "array", "const", "global", "static",
                    "hidden", "registered", "df_pipeline", "mem_ports", "init"});
    PortSpec p;
    p.where = n.path();
    p.name = n.has("name") ? n.at("name").text() : "";
    // Read ahead of the type, because only a port marked global may leave its "type" out.
    p.global = n.flag("global", false);
    if (n.has("type"))
      p.type = type(n.at("type"));
    else if (!p.global)
      n.fail("a port needs a \"type\"");
    p.pointer = n.flag("pointer", false);
    p.direction = n.has("dir") ? direction(n.at("dir")) : 0;
    p.ifType = n.has("interface") ? interfaceKind(n.at("interface")) : 0;
    p.isUnsigned = n.flag("unsigned", false);
    p.arraySize = n.count("array", 0);
    p.constant = n.flag("const", false);
    p.isStatic = n.flag("static", false);
    p.hidden = n.flag("hidden", false);
    p.registered = n.flag("registered", false);
    // The presence of the key sets the flag. The number may be any int, zero and negatives
    // included, so no value of it could stand for "not given".
    if (n.has("df_pipeline")) {
      p.dfPipeline = true;
      p.dfPipelineProp = static_cast<int>(
          n.at("df_pipeline").integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    p.memPorts = n.count("mem_ports", 1, 1);
    if (p.global && n.has("init"))
      n.at("init").fail("a global port takes its initializer from the global");
    p.init = init(n);
    return p;
  }

  // The JSON form picks the kind: "x" is a name, 1 an integer, 1.0 a real. The object forms can
  // add a type to a constant, or select one element of a named value.
  ValueRef operand(const Node &n) {
    ValueRef r;
    const json &v = n.value();
    if (v.is_string()) {
      r = ValueRef::named(v.get<std::string>());
    } else if (v.is_number_integer()) {
      r.kind = ValueRef::Int;
      r.number = number(n);
    } else if (v.is_number_float()) {
      r.kind = ValueRef::Real;
      r.number = number(n);
    } else if (v.is_object() && v.contains("int")) {
      // The key that chose the form fixes which others may stand beside it, so an object with both
      // "int" and "real" is refused here as having an unknown key.
      n.expectObject({"int", "type"});
      r.kind = ValueRef::Int;
      r.number = number(n.at("int"));
      // number() takes reals as well, so {"int": 1.5} gets this far. A string such as {"int":
      // "123"} is accepted, which is how integers beyond 64 bits are written.
      if (r.number.isReal)
        n.at("int").fail("expected an integer");
      if (n.has("type"))
        r.type = type(n.at("type"));
    } else if (v.is_object() && v.contains("real")) {
      n.expectObject({"real", "type"});
      r.kind = ValueRef::Real;
      r.number = number(n.at("real"));
      if (n.has("type"))
        r.type = type(n.at("type"));
    } else if (v.is_object() && v.contains("elem")) {
      n.expectObject({"elem", "index"});
      r = ValueRef::element(n.at("elem").text(), n.has("index") ? n.at("index").count() : 0);
    } else {
      n.fail("expected a value name, a number, or an object with \"int\", \"real\" or \"elem\"");
    }
    // Set last, since the branches for names and elements assign a whole new ValueRef and would
    // wipe out a place set earlier.
    r.where = n.path();
    return r;
  }

  // The short form "!x" means node x inverted, and plain "x" means x as it is. Only one leading
  // "!" is taken off, and "" and "!" are refused because no name remains. The object form takes
  // its node name literally and can also give a value to compare with.
  static LiteralSpec literal(const Node &n) {
    LiteralSpec l;
    if (n.value().is_string()) {
      std::string s = n.text();
      l.inverted = !s.empty() && s[0] == '!';
      l.node = l.inverted ? s.substr(1) : s;
      if (l.node.empty())
        n.fail("a literal needs a value name");
      return l;
    }
    n.expectObject({"node", "value", "inv"});
    if (!n.has("node"))
      n.fail("a literal needs a \"node\"");
    l.node = n.at("node").text();
    if (n.has("value"))
      l.value = number(n.at("value"));
    l.inverted = n.flag("inv", false);
    return l;
  }

  // The outer list holds alternatives and each inner list holds conditions that must be met
  // together: [["a", "!b"], ["c"]] holds when a is set and b is not, or when c is set.
  static PredicateSpec predicate(const Node &n) {
    PredicateSpec p;
    p.where = n.path();
    if (n.value().is_boolean()) {
      // A fresh PredicateSpec already stands for true, so only false needs work: with no products
      // left, the predicate never holds.
      if (!n.flag())
        p.products.clear();
      return p;
    }
    // The default that means "always" has to go before the file's products are added, or it would
    // remain as one more alternative.
    p.products.clear();
    std::vector<Node> products = n.items();
    if (products.empty())
      n.fail("an empty predicate; write false for one that never holds");
    for (const Node &prod : products) {
      std::vector<LiteralSpec> lits;
      for (const Node &lit : prod.items())
        lits.push_back(literal(lit));
      if (lits.empty())
        prod.fail("an empty product; write true for a predicate that always holds");
      p.products.push_back(std::move(lits));
    }
    return p;
  }

  static unsigned opcode(const Node &n) {
    if (n.value().is_number_integer())
      return static_cast<unsigned>(n.integer(1, 100000));
    // lookupOpcode() gives 0 for an unknown name, which is why numeric codes start at 1: no path
    // returns 0.
    unsigned code = ssdm::lookupOpcode(n.text());
    if (!code)
      n.fail("'" + n.text() + "' is not an operation name");
    return code;
  }

  static unsigned compare(const Node &n) {
    if (n.value().is_number_integer())
      return static_cast<unsigned>(n.integer(0, 41));
    // The plain words "ugt", "uge", "ult" and "ule" belong to codes 10 to 13, so the second group
    // spells codes 34 to 37 with a leading i: "ugt" is 10 and "iugt" is 34.
    static const std::map<std::string, unsigned> words = {
        {"false", 0}, {"oeq", 1},   {"ogt", 2},  {"oge", 3},  {"olt", 4},   {"ole", 5},   {"one", 6},
        {"ord", 7},   {"uno", 8},   {"ueq", 9},  {"ugt", 10}, {"uge", 11},  {"ult", 12},  {"ule", 13},
        {"une", 14},  {"true", 15}, {"eq", 32},  {"ne", 33},  {"iugt", 34}, {"iuge", 35}, {"iult", 36},
        {"iule", 37}, {"sgt", 38},  {"sge", 39}, {"slt", 40}, {"sle", 41}};
    auto it = words.find(n.text());
    if (it == words.end())
      n.fail("'" + n.text() + "' is not a compare predicate");
    return it->second;
  }

  OpSpec loadOp(const Node &n) {
    n.expectObject({"name", "op", "type", "pointer", "array", "args", "callee", "state", "span", "pred", "targets",
                    "cases", "incoming", "cmp", "index", "var", "init"});
    OpSpec o;
    o.where = n.path();
    o.name = n.text("name", "");
    if (!n.has("op"))
      n.fail("an operation needs an \"op\"");
    o.opcode = opcode(n.at("op"));
    if (n.has("type"))
      o.type = type(n.at("type"));
    o.pointer = n.flag("pointer", false);
    o.arraySize = n.count("array", 0);
    const std::vector<Node> args = n.list("args");
    o.operands.reserve(args.size());
    for (const Node &a : args)
      o.operands.push_back(operand(a));
    o.callee = n.text("callee", "");
    // States count from 1, so 0 is refused; an operation without these keys sits in state 1 with a
    // span of 1.
    o.state = n.count("state", 1, 1);
    o.span = n.count("span", 1, 1);
    if (n.has("pred"))
      o.predicate = predicate(n.at("pred"));
    for (const Node &t : n.list("targets"))
      o.targets.push_back(t.text());
    for (const Node &c : n.list("cases")) {
      // A null entry is stored as an empty one instead of being skipped, so the later entries keep
      // their positions in the list.
      if (c.value().is_null())
        o.caseValues.emplace_back();
      else
        o.caseValues.emplace_back(operand(c));
    }
    for (const Node &b : n.list("incoming"))
      o.incomingBlocks.push_back(b.text());
    if (n.has("cmp"))
      o.cmpPredicate = compare(n.at("cmp"));
    o.fieldIndex = n.count("index", 0);
    // Falls back to the operation's own name, so the name must have been read by now.
    o.varName = n.text("var", o.name);
    o.init = init(n);
    return o;
  }

  // Shared by both kinds of pipeline. The list is required and its entries start at 1, but an
  // empty list is not refused here.
  static std::vector<unsigned> states(const Node &parent) {
    if (!parent.has("states"))
      parent.fail("a pipeline needs \"states\"");
    std::vector<unsigned> out;
    for (const Node &s : parent.at("states").items())
      out.push_back(s.count(1));
    return out;
  }

  FunctionSpec loadFunction(const Node &n) {
    n.expectObject({"name", "return", "states", "transitions", "latency", "pipelined", "ii", "combinational",
                    "datapath_only", "dataflow_module", "ports", "blocks", "pipelines", "df_pipelines", "df_channels"});
    FunctionSpec f;
    f.where = n.path();
    f.name = n.has("name") ? n.at("name").text() : "";
    if (n.has("return"))
      f.returnType = type(n.at("return"));
    f.numStates = n.count("states", 1, 1);
    // The list is assigned whenever the key is present, even if it is empty; without the key the
    // field keeps the default of FunctionSpec.
    if (n.has("transitions")) {
      std::vector<TransitionSpec> list;
      for (const Node &t : n.at("transitions").items()) {
        t.expectObject({"from", "to", "pred"});
        TransitionSpec ts;
        ts.where = t.path();
        if (!t.has("from") || !t.has("to"))
          t.fail("a transition needs \"from\" and \"to\"");
        ts.from = t.at("from").count(1);
        ts.to = t.at("to").count(1);
        if (t.has("pred"))
          ts.predicate = predicate(t.at("pred"));
        list.push_back(std::move(ts));
      }
      f.transitions = std::move(list);
    }
    // The lower bound of -1 is the one negative value let through. Without the key the default of
    // FunctionSpec stays.
    if (n.has("latency"))
      f.latency = n.at("latency").integer(-1, std::numeric_limits<int>::max());
    f.pipelined = n.flag("pipelined", false);
    f.ii = n.count("ii", 1, 1);
    f.combinational = n.flag("combinational", false);
    f.datapathOnly = n.flag("datapath_only", false);
    f.dfPipelineModule = n.flag("dataflow_module", false);
    for (const Node &p : n.list("ports"))
      f.ports.push_back(loadPort(p));
    for (const Node &b : n.list("blocks")) {
      b.expectObject({"name", "ops"});
      BlockSpec bs;
      bs.where = b.path();
      bs.name = b.text("name", "");
      const std::vector<Node> ops = b.list("ops");
      bs.ops.reserve(ops.size());
      for (const Node &o : ops)
        bs.ops.push_back(loadOp(o));
      f.blocks.push_back(std::move(bs));
    }
    for (const Node &p : n.list("pipelines")) {
      p.expectObject({"states", "ii", "exit"});
      PipelineSpec ps;
      ps.where = p.path();
      ps.states = states(p);
      ps.ii = p.count("ii", 1, 1);
      if (p.has("exit"))
        ps.exitState = p.at("exit").count(1);
      f.pipelines.push_back(std::move(ps));
    }
    for (const Node &p : n.list("df_pipelines")) {
      p.expectObject({"states", "loop"});
      DfPipelineSpec ds;
      ds.where = p.path();
      ds.states = states(p);
      if (!p.has("loop"))
        p.fail("a dataflow pipeline needs a \"loop\" block");
      ds.loopBlock = p.at("loop").text();
      f.dfPipelines.push_back(std::move(ds));
    }
    for (const Node &c : n.list("df_channels")) {
      c.expectObject({"value", "depth"});
      DfChannelSpec cs;
      cs.where = c.path();
      if (!c.has("value"))
        c.fail("a dataflow channel needs a \"value\"");
      cs.value = c.at("value").text();
      cs.depth = c.count("depth", 1, 1);
      f.dfChannels.push_back(std::move(cs));
    }
    return f;
  }

  DesignBuilder &mBuilder;
  TypeTable &mTypes;
  // Keyed by global name; filled by load() and read by checkForModels().
  std::map<std::string, ssdm::Type *> mGlobalTypes;
};

} // namespace

namespace {

// The place of the value being parsed, kept from the parser's events so that
// a refusal during parsing can name it as a JSON pointer.
class ParsePlace {
public:
  void open(bool array) { mFrames.push_back({array, 0, {}}); }
  void key(const std::string &k) { mFrames.back().key = k; }
  // The container that ends is itself a value of whatever encloses it, so the outer index advances
  // here. In [1, [2], 3] the outer index is 1 after the 1, stays there while the inner array is
  // open, and becomes 2 on its close, which is the place of the 3.
  void close() {
    mFrames.pop_back();
    next();
  }
  // A value inside an array moves on to the next index.
  void next() {
    // Objects need no step, since their next key() call replaces the current one.
    if (!mFrames.empty() && mFrames.back().array)
      ++mFrames.back().index;
  }
  std::size_t depth() const { return mFrames.size(); }
  std::string path() const {
    std::string p;
    for (const Frame &f : mFrames)
      p += "/" + (f.array ? std::to_string(f.index) : f.key);
    return p.empty() ? "/" : p;
  }

private:
  // An array uses only the index and an object only the key.
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
  };
  std::vector<Frame> mFrames;
};

// The keys of one open object. An object of a design file has a handful of
// keys, which a scan finds; past that the keys go into a set, so that no
// file makes the check quadratic. A set is kept per depth and emptied for
// the next object there, so most keys cost no allocation.
class KeySet {
public:
  void clear() {
    mFew.clear();
    mMany.clear();
  }
  // False when the key is in the set already.
  bool insert(const std::string &key) {
    // An empty set means the keys are still few enough to scan.
    if (mMany.empty()) {
      if (std::find(mFew.begin(), mFew.end(), key) != mFew.end())
        return false;
      if (mFew.size() < kFew) {
        mFew.push_back(key);
        return true;
      }
      // Reached by the 33rd distinct key. The 32 scanned ones are copied over so that repeats of
      // them are still found, and from then on only the set is asked, until clear().
      mMany.insert(mFew.begin(), mFew.end());
    }
    return mMany.insert(key).second;
  }

private:
  static constexpr std::size_t kFew = 32;
  std::vector<std::string> mFew;
  std::set<std::string> mMany;
};

// Builds the tree as the plain reader does and checks it on the way: a key
// given twice in one object is refused, since the reader would otherwise
// keep one of the two values silently, and nesting is bounded so that no
// file can make the reader or the loader exhaust the stack. The reader's
// own callback parser rescans the enclosing array after every value, which
// is quadratic over a long list of operations.
class StrictHandler {
public:
  explicit StrictHandler(json &root) : mTree(root) {}

  const std::string &duplicate() const { return mDuplicate; }
  const std::string &duplicateAt() const { return mDuplicateAt; }

  bool null() { return value(mTree.null()); }
  bool boolean(bool v) { return value(mTree.boolean(v)); }
  bool number_integer(json::number_integer_t v) { return value(mTree.number_integer(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return value(mTree.number_unsigned(v)); }
  bool number_float(json::number_float_t v, const json::string_t &s) { return value(mTree.number_float(v, s)); }
  bool string(json::string_t &v) { return value(mTree.string(v)); }
  bool binary(json::binary_t &v) { return value(mTree.binary(v)); }

  bool start_object(std::size_t n) {
    open(false);
    // Only open objects are counted, not arrays. The vector grows when an object opens deeper than
    // any before it; otherwise the KeySet left over from an earlier object at that depth is
    // emptied and used again.
    if (mOpenObjects == mKeys.size())
      mKeys.emplace_back();
    mKeys[mOpenObjects++].clear();
    return mTree.start_object(n);
  }
  bool key(json::string_t &k) {
    // The place must take the new key first, so that the path noted for a duplicate ends in that
    // key.
    mAt.key(k);
    // Only the first duplicate is kept, and parsing goes on after it. A syntax error further down
    // is therefore reported in preference to the duplicate.
    if (mDuplicate.empty() && !mKeys[mOpenObjects - 1].insert(k)) {
      mDuplicate = k;
      mDuplicateAt = mAt.path();
    }
    return mTree.key(k);
  }
  bool end_object() {
    --mOpenObjects;
    mAt.close();
    return mTree.end_object();
  }
  bool start_array(std::size_t n) {
    open(true);
    return mTree.start_array(n);
  }
  bool end_array() {
    mAt.close();
    return mTree.end_array();
  }
  // The library's tree builder throws the exception it is given, which is how syntax errors come
  // to the handlers in parseDesign.
  template <class Exception> bool parse_error(std::size_t position, const std::string &token, const Exception &e) {
    return mTree.parse_error(position, token, e);
  }

private:
  // The argument has already been handed to the tree when this runs; only then does the place step
  // on. The tree's answer is returned because false would stop the parser.
  bool value(bool kept) {
    mAt.next();
    return kept;
  }
  void open(bool array) {
    // Objects and arrays count alike. The test comes before the push, so the place in the message
    // is that of the container that was one too many.
    if (mAt.depth() >= kMaxJsonDepth)
      throw DesignError(mAt.path(), "values nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    mAt.open(array);
  }

  nlohmann::detail::json_sax_dom_parser<json> mTree;
  ParsePlace mAt;
  std::vector<KeySet> mKeys; // one per depth of open objects
  std::size_t mOpenObjects = 0;
  std::string mDuplicate;
  std::string mDuplicateAt;
};

} // namespace

std::unique_ptr<Design> parseDesign(const std::string &text, const std::string &sourceName) {
  json root;
  std::string duplicate;
  std::string duplicateAt;
  try {
    StrictHandler strict(root);
    // The result can be ignored, as a failed parse arrives as an exception.
    json::sax_parse(text, &strict);
    // Copied out because the handler ends with this block, while the refusal is made only after
    // the whole text has parsed.
    duplicate = strict.duplicate();
    duplicateAt = strict.duplicateAt();
  } catch (const json::parse_error &e) {
    throw DesignError(sourceName, std::string("not valid JSON: ") + e.what());
  } catch (const DesignError &e) {
    throw DesignError(sourceName + ": " + e.where(), e.problem());
  }
  if (!duplicate.empty())
    throw DesignError(sourceName + ": " + duplicateAt, "the key '" + duplicate + "' is given twice in one object");
  try {
    // Does not complain about a bad name or a root that is no object: it falls back to "design",
    // and load() then refuses the fault with its place.
    std::string name = root.is_object() && root.contains("name") && root["name"].is_string()
                           ? root["name"].get<std::string>()
                           : "design";
    DesignBuilder builder(name);
    Loader loader(builder);
    loader.load(Node(root, ""));
    root = json(); // the specs hold all the loader read; the tree goes before the model grows
    std::unique_ptr<Design> design = builder.build();
    // Runs while the builder still exists, since the loader reads the function specs and the type
    // table from it.
    loader.checkForModels(*design);
    return design;
  } catch (const DesignError &e) {
    // Gives places such as "file.json: /functions/0/name".
    throw DesignError(sourceName + ": " + e.where(), e.problem());
  } catch (const json::exception &e) {
    throw DesignError(sourceName, e.what());
  } catch (const std::bad_alloc &) {
    // std::bad_alloc is a std::exception too, so this handler must stand before the general one to
    // give its own message.
    throw DesignError(sourceName, "the design is too large to build");
  } catch (const std::exception &e) {
    // The builder's own checks name their place; this is a last guard so
    // that no refusal goes out without the file.
    throw DesignError(sourceName, e.what());
  }
}

std::unique_ptr<Design> loadDesignFile(const std::string &path) {
  // Binary mode keeps the bytes as they are in the file, without newline translation on platforms
  // that do it.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw DesignError(path, "cannot open the design file");
  // Read in chunks into room for the whole file, where its size is known.
  std::string text;
  std::error_code ec;
  // The size is only a hint. For something that is no regular file, such as a pipe, it counts as 0
  // and the text grows as it is read. The calls with an error code do not throw, so a failure here
  // costs only the reservation.
  const std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (!ec && size > 0)
    text.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  // The last, partly filled read fails the stream but still has bytes to append, hence the
  // gcount() test. A file of 70000 bytes comes as 65536 and then 4464, and the next read yields
  // nothing and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  // The end of the file also leaves the stream failed, so only bad() tells a real read error
  // apart.
  if (in.bad())
    throw DesignError(path, "cannot read the design file");
  return parseDesign(text, path);
}

} // namespace synth
