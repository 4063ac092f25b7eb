// The task framework driven through a real interpreter: registration,
// parsing against an option table, typed reads and the error boundary.
#include "ComMsgMgr.h"
#include "HTCCommandFamily.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

// A value type whose conversion records which Tcl object it was given.
struct Probe {
  // Stays null when the option was neither given nor defaulted, because the typed read then yields
  // a default-made Probe.
  Tcl_Obj *obj = nullptr;
};

} // namespace

namespace brx {
namespace tcltasks {
namespace detail {
// The specialisation must be declared before the first typed read of a Probe instantiates the
// converter, so the unnamed namespace is closed above and opened again below.
template <> struct tcl_converter<Probe> {
  static Probe convert(Tcl_Interp *, Tcl_Obj *obj) { return Probe{obj}; }
};
} // namespace detail
} // namespace tcltasks
} // namespace brx

namespace {

// Empty types that only fill the two tag parameters of the value semantics below.
struct TagA {};
struct TagB {};
// Value describes an option that takes one Tcl object, List one that collects several; both
// aliases leave only the C++ type open.
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, TagA, TagB>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, TagA, TagB>;

// What the last run of the probe command saw.
struct Seen {
  // Tcl runs the task out of the tests' reach, so execute() leaves its findings in this global.
  // SetUp resets it, which lets a test read ran == false as proof that the body did not run in
  // that test.
  bool ran = false;
  bool quiet = false;
  std::string name;
  bool flag = false;
  unsigned count = 0;
  std::vector<std::string> files;
  // Kept for comparing addresses only. No reference is taken, so the objects may be gone once the
  // call's words are released.
  Tcl_Obj *a = nullptr;
  Tcl_Obj *b = nullptr;
  bool nameGiven = false;
} seen;

class ProbeTask : public HTCITaskHelper<ProbeTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::probe"; }
  int execute(Tcl_Interp *) override {
    seen.ran = true;
    // Quiet mode has to be sampled inside the body, because it is already off again when the call
    // returns.
    seen.quiet = task_manager::isQuietMode();
    seen.name = task_options_base::get_value<std::string>(*this, "name");
    seen.flag = task_options_base::get_value<bool>(*this, "flag");
    seen.count = task_options_base::get_value<unsigned int>(*this, "count");
    seen.files = task_options_base::get_value<std::vector<std::string>>(*this, "files");
    seen.a = task_options_base::get_value<Probe>(*this, "a").obj;
    seen.b = task_options_base::get_value<Probe>(*this, "b").obj;
    // Tells a given name from the default, which the value alone cannot do: "none" could also have
    // been typed.
    seen.nameGiven = specified_option("name");
    return TCL_OK;
  }
};
class ProbeFactory : public HTCIFactoryHelper<ProbeTask> {};

// Sends one message per call.
class ChattyTask : public HTCITaskHelper<ChattyTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::chatty"; }
  int execute(Tcl_Interp *) override {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@59-1@%s", {"x"});
    return TCL_OK;
  }
};
class ChattyFactory : public HTCIFactoryHelper<ChattyTask> {};

// Runs from SetUpTestSuite, thus once for the Framework suite and again for the parameterised
// suite that inherits it. It must therefore stay repeatable within one process.
void buildProbeTable() {
  options_description &t = HTCBeginOptionTable<ProbeTask>("Probe the parser", "nothing");
  t.add_options();
  t.add_option("name", (new Value<std::string>())->default_value("none", "none"),
               HTCTclTaskOptions::OptionDescription("a name", 0));
  // The implicit value is used when the switch stands without a value, the default when it is
  // absent. In "-flag -count 5" the flag becomes true and "-count" is still read as an option.
  t.add_option("flag", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
               HTCTclTaskOptions::OptionDescription("a switch", 0));
  t.add_option("count", (new Value<unsigned int>())->default_value(1u, "1"),
               HTCTclTaskOptions::OptionDescription("a count", 0));
  // The options a and b have no default, so a test can see the null pointer of an option that was
  // not given.
  t.add_option("a", new Value<Probe>(), HTCTclTaskOptions::OptionDescription("probe a", 0));
  t.add_option("b", new Value<Probe>(), HTCTclTaskOptions::OptionDescription("probe b", 0));
  t.add_option("files", new List<std::vector<std::string>>(), HTCTclTaskOptions::OptionDescription("files", 0));
  // A duplicate name is refused; the first definition stays.
  t.add_option("name", (new Value<std::string>())->default_value("other", "other"),
               HTCTclTaskOptions::OptionDescription("again", 0));
  // The first free word goes to name and, with -1 as no limit, all later ones go to files. The
  // order of the two add calls decides this.
  HTCPositional<ProbeTask>().add("name", 1).add("files", -1);
}

// Commands whose bodies fail in the ways Tcl must never see.
class ThrowTask : public HTCITaskHelper<ThrowTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::thrower"; }
  int execute(Tcl_Interp *interp) override {
    // The global "how" must be set before the command is called, since Tcl_GetVar returns null for
    // an unset variable and a string cannot be made from null.
    std::string how = Tcl_GetVar(interp, "how", TCL_GLOBAL_ONLY);
    if (how == "std")
      throw std::runtime_error("plain failure");
    if (how == "hex")
      throw HTCErrors::command_failed("command failure");
    // An int is no std::exception and has no text, so this reaches the handling of unknown
    // exceptions, where the message can name only the command.
    throw 42;
  }
};
class ThrowFactory : public HTCIFactoryHelper<ThrowTask> {};

class Framework : public ::testing::Test {
protected:
  static void SetUpTestSuite() { buildProbeTable(); }
  // A new interpreter for each test keeps commands and variables apart. Only the probe and the
  // thrower are registered here; tests that need another command register it themselves.
  void SetUp() override {
    interp = Tcl_CreateInterp();
    HTCRegisterFactory<ProbeFactory>(interp);
    HTCRegisterFactory<ThrowFactory>(interp);
    seen = Seen();
  }
  void TearDown() override { Tcl_DeleteInterp(interp); }
  int eval(const std::string &script) { return Tcl_Eval(interp, script.c_str()); }
  std::string result() { return Tcl_GetStringResult(interp); }
  Tcl_Interp *interp = nullptr;
};

TEST_F(Framework, DefaultsWhenNothingGiven) {
  ASSERT_EQ(eval("korvane::debug::probe"), TCL_OK) << result();
  EXPECT_EQ(seen.name, "none");
  EXPECT_FALSE(seen.flag);
  EXPECT_EQ(seen.count, 1u);
  // The option has no default, yet the typed read neither throws nor fails; it gives an empty
  // vector.
  EXPECT_TRUE(seen.files.empty()) << "no default: the typed read yields the empty value";
  EXPECT_EQ(seen.a, nullptr);
  EXPECT_FALSE(seen.nameGiven);
  EXPECT_FALSE(seen.quiet);
}

TEST_F(Framework, NamedPositionalAndSwitches) {
  // "top" fills the single place of name and the rest goes to files. The list word is taken apart
  // into b.c and c.c in its place, so three words give four files. The count is the largest value
  // a 32-bit unsigned holds.
  ASSERT_EQ(eval("korvane::debug::probe -flag -count 4294967295 top a.c [list b.c c.c] d.c"), TCL_OK) << result();
  EXPECT_EQ(seen.name, "top");
  EXPECT_TRUE(seen.nameGiven);
  EXPECT_TRUE(seen.flag);
  EXPECT_EQ(seen.count, 4294967295u);
  EXPECT_EQ(seen.files, (std::vector<std::string>{"a.c", "b.c", "c.c", "d.c"}));
}

TEST_F(Framework, EqualTextsKeepTheirOwnObjects) {
  // Two words with the same text but distinct objects must not swap.
  Tcl_Obj *x1 = Tcl_NewStringObj("x", -1);
  Tcl_Obj *x2 = Tcl_NewStringObj("x", -1);
  // A list built from objects, with no text of its own, is evaluated by Tcl word by word without
  // being parsed again. The command therefore receives x1 and x2 themselves, which a script string
  // could not achieve.
  Tcl_Obj *words[] = {Tcl_NewStringObj("korvane::debug::probe", -1), Tcl_NewStringObj("-a", -1), x1,
                      Tcl_NewStringObj("-b", -1), x2};
  Tcl_Obj *cmd = Tcl_NewListObj(5, words);
  // This reference keeps the list, and through it x1 and x2, alive until the addresses have been
  // compared.
  Tcl_IncrRefCount(cmd);
  ASSERT_EQ(Tcl_EvalObjEx(interp, cmd, 0), TCL_OK) << result();
  EXPECT_EQ(seen.a, x1);
  EXPECT_EQ(seen.b, x2);
  Tcl_DecrRefCount(cmd);
}

TEST_F(Framework, QuietCallLogsMessagesWithoutPrinting) {
  HTCRegisterFactory<ChattyFactory>(interp);
  std::vector<std::string> printed;
  // The sink receives printed lines while the log keeps every message, so comparing the two shows
  // what the quiet call held back.
  ComMsgMgr::setSink([&printed](const std::string &line) { printed.push_back(line); });
  ComMsgMgr::clearLog();
  ASSERT_EQ(eval("korvane::debug::chatty -quiet"), TCL_OK) << result();
  ASSERT_EQ(eval("korvane::debug::chatty"), TCL_OK) << result();
  // The sink refers to the local vector, so it must be removed before the test returns.
  ComMsgMgr::setSink(nullptr);
  ASSERT_EQ(ComMsgMgr::log().size(), 2u);
  EXPECT_FALSE(ComMsgMgr::log()[0].printed);
  EXPECT_TRUE(ComMsgMgr::log()[1].printed);
  EXPECT_EQ(printed.size(), 1u);
}

TEST_F(Framework, QuietModeLastsForTheCallOnly) {
  ASSERT_EQ(eval("korvane::debug::probe -quiet"), TCL_OK) << result();
  // The first check shows the mode was on inside the body, the next two that both the task manager
  // and the message manager are back to normal afterwards.
  EXPECT_TRUE(seen.quiet);
  EXPECT_FALSE(task_manager::isQuietMode());
  EXPECT_FALSE(ComMsgMgr::isTclQuiet());
}

// The label becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores. The error is compared as the whole result text, not as a fragment.
struct BadWords {
  const char *label;
  const char *script;
  const char *error;
};
// GoogleTest finds this overload by argument type and shows the script instead of the raw bytes of
// the struct.
void PrintTo(const BadWords &w, std::ostream *os) { *os << w.script; }
class FrameworkErrors : public Framework, public ::testing::WithParamInterface<BadWords> {};

TEST_P(FrameworkErrors, ClearTclError) {
  EXPECT_EQ(eval(GetParam().script), TCL_ERROR);
  EXPECT_EQ(result(), GetParam().error);
  EXPECT_FALSE(seen.ran) << "the body never runs on rejected words";
}

// In "-count -1" the second word is taken as the value, so the error is about the value and not
// about an unknown option "-1". 4294967296 is one above the largest 32-bit unsigned value. In "n1
// -name n2" the positional word has already filled name, so the named form counts as a repeat.
INSTANTIATE_TEST_SUITE_P(
    Words, FrameworkErrors,
    ::testing::Values(
        BadWords{"unknown_option", "korvane::debug::probe -bogus",
                 "Unknown option '-bogus' of 'korvane::debug::probe'. Type 'korvane::debug::probe "
                 "-help' for its options."},
        BadWords{"missing_value", "korvane::debug::probe -count",
                 "Missing value for option '-count' of 'korvane::debug::probe'."},
        BadWords{"fraction", "korvane::debug::probe -count 1.5", "Invalid value '1.5' for option '-count'."},
        BadWords{"switch_twice", "korvane::debug::probe -flag -flag", "Option '-flag' is given more than once."},
        BadWords{"positional_and_named", "korvane::debug::probe n1 -name n2",
                 "Option '-name' is given more than once."},
        BadWords{"negative", "korvane::debug::probe -count -1", "Invalid value '-1' for option '-count'."},
        BadWords{"too_large", "korvane::debug::probe -count 4294967296",
                 "Invalid value '4294967296' for option '-count'."}),
    [](const ::testing::TestParamInfo<BadWords> &info) { return std::string(info.param.label); });

TEST_F(Framework, ExceptionsBecomeTclErrors) {
  // Each pair holds the value for the global "how" and the result expected from the matching
  // branch of the thrower's body.
  const std::pair<const char *, const char *> cases[] = {
      {"std", "plain failure"},
      {"hex", "command failure"},
      {"other", "Command 'korvane::debug::thrower' failed with an unknown error."}};
  for (const auto &c : cases) {
    Tcl_SetVar(interp, "how", c.first, TCL_GLOBAL_ONLY);
    EXPECT_EQ(eval("korvane::debug::thrower"), TCL_ERROR) << c.first;
    EXPECT_EQ(result(), c.second) << c.first;
  }
}

TEST_F(Framework, TypedReadOfAnotherTypeIsReported) {
  ASSERT_EQ(eval("korvane::debug::probe"), TCL_OK);
  ProbeTask task;
  Tcl_Obj *words[] = {Tcl_NewStringObj("probe", -1), Tcl_NewStringObj("-name", -1), Tcl_NewStringObj("n", -1)};
  // New Tcl objects start with a count of zero, so the test takes its own references before the
  // parser sees them and drops them when it has finished reading.
  for (Tcl_Obj *w : words)
    Tcl_IncrRefCount(w);
  // The parser is called directly, without a command, so the task outlives the parse and can be
  // queried. Word 0 is the command name and is not read as an argument.
  ASSERT_EQ(task.parse_options(interp, 3, words), TCL_OK);
  EXPECT_EQ(task_options_base::get_value<std::string>(task, "name"), "n");
  // Asking for the wrong type throws, whereas asking for an unknown name does not: the first is
  // reported as an error, the second yields an empty value.
  EXPECT_THROW(task_options_base::get_value<bool>(task, "name"), HTCErrors::type_error);
  // A missing value is reported by returning: the read yields the empty value.
  EXPECT_EQ(task_options_base::get_value<std::string>(task, "no_such"), "");
  // The option a is in the table but was neither given nor defaulted, and the untyped lookup
  // answers null for that, just as it does for an unknown name.
  EXPECT_EQ(task.get_option_value("a"), nullptr);
  for (Tcl_Obj *w : words)
    Tcl_DecrRefCount(w);
  // Quiet mode is shared state, so it is set back to off for the tests that follow.
  task_manager::setQuietMode(false);
}

TEST_F(Framework, ReadsInAnyOrderFindTheirOwnOptions) {
  ASSERT_EQ(eval("korvane::debug::probe"), TCL_OK);
  ProbeTask task;
  Tcl_Obj *words[] = {Tcl_NewStringObj("probe", -1), Tcl_NewStringObj("-count", -1), Tcl_NewStringObj("7", -1)};
  for (Tcl_Obj *w : words)
    Tcl_IncrRefCount(w);
  ASSERT_EQ(task.parse_options(interp, 3, words), TCL_OK);
  // Against the table's order, twice, with an unknown name between: each
  // read finds its own option, given or defaulted.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(task_options_base::get_value<unsigned int>(task, "count"), 7u);
    EXPECT_FALSE(task_options_base::get_value<bool>(task, "flag"));
    EXPECT_EQ(task.get_option_value("no_such"), nullptr);
    EXPECT_EQ(task_options_base::get_value<std::string>(task, "name"), "none");
    EXPECT_EQ(task_options_base::get_value<unsigned int>(task, "count"), 7u);
  }
  EXPECT_TRUE(task.specified_option("count"));
  EXPECT_FALSE(task.specified_option("name")) << "a default does not count as given";
  // Repeated lookups of a defaulted option must give the same pointer, not a new holder each time.
  EXPECT_EQ(task.get_option_value("name"), task.get_option_value("name"));
  for (Tcl_Obj *w : words)
    Tcl_DecrRefCount(w);
}

TEST_F(Framework, TableRefusesDuplicateNames) {
  const options_description &t = task_statics<ProbeTask>::options();
  ASSERT_NE(t.find("name"), nullptr);
  EXPECT_EQ(t.find("name")->record.help, "a name");
  // The six are name, flag, count, a, b and files. The refused second "name" adds nothing, and
  // "-quiet" is accepted by commands without being listed here.
  EXPECT_EQ(t.options().size(), 6u);
  EXPECT_EQ(t.find("name")->semantic->option_name(), "name");
  // The bracketed part shows the implicit value, the part after it the default. An option with
  // neither, such as a, is shown as plain "arg".
  EXPECT_EQ(t.find("flag")->boost_semantic->name(), "[=arg(=true)] (=false)");
  EXPECT_EQ(t.find("name")->boost_semantic->name(), "arg (=none)");
  EXPECT_EQ(t.find("a")->boost_semantic->name(), "arg");
}

TEST_F(Framework, UnregisterRemovesFromLiveInterpreters) {
  Tcl_Interp *other = Tcl_CreateInterp();
  HTCRegisterFactory<ProbeFactory>(other);
  // The call names no interpreter, so it has to remove the command from both of those that are
  // alive.
  task_manager::unregisterFactory("korvane::debug::probe");
  EXPECT_EQ(Tcl_FindCommand(interp, "::korvane::debug::probe", nullptr, 0), nullptr);
  EXPECT_EQ(Tcl_FindCommand(other, "::korvane::debug::probe", nullptr, 0), nullptr);
  EXPECT_FALSE(task_manager::isRegistered(interp, "korvane::debug::probe"));
  task_manager::unregisterFactory("korvane::debug::probe"); // nothing left: no effect, no throw
  Tcl_DeleteInterp(other);
}

// Runs the script in the global "during" from its body, then fails when
// the global "fail" is 1.
class DuringTask : public HTCITaskHelper<DuringTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::during"; }
  int execute(Tcl_Interp *interp) override {
    // The script may delete the very command that is running. Everything below still executes in
    // this task, so the object must survive until execute() returns.
    if (Tcl_Eval(interp, Tcl_GetVar(interp, "during", TCL_GLOBAL_ONLY)) != TCL_OK)
      return TCL_ERROR;
    if (std::string(Tcl_GetVar(interp, "fail", TCL_GLOBAL_ONLY)) == "1")
      throw 42;
    // Replaces whatever result the nested script left, so "done" proves that the outer body ran to
    // its end.
    Tcl_SetObjResult(interp, Tcl_NewStringObj("done", -1));
    return TCL_OK;
  }
};
class DuringFactory : public HTCIFactoryHelper<DuringTask> {};

// A command deleted by its own call (renamed away, replaced, or by a nested
// call of itself) finishes that call, failure text included, and is gone.
TEST_F(Framework, CommandDeletedWhileItRunsFinishesTheCall) {
  const char *const unknown = "Command 'korvane::debug::during' failed with an unknown error.";
  // In the nested cases the outer call raises depth to 1 and calls the command again; the inner
  // call raises it to 2 and renames the command away. With fail at 1 the inner call throws, and
  // the outer one returns that error with its text unchanged.
  const struct {
    const char *during;
    const char *fail;
    const char *result;
    bool registeredAfter;
  } cases[] = {
      {"rename ::korvane::debug::during {}", "0", "done", false},
      {"rename ::korvane::debug::during {}", "1", unknown, false},
      {"if {[incr ::depth] == 1} { korvane::debug::during } else { rename ::korvane::debug::during {} }", "0", "done",
       false},
      {"if {[incr ::depth] == 1} { korvane::debug::during } else { rename ::korvane::debug::during {} }", "1", unknown,
       false},
      {"reregister", "1", unknown, true},
  };
  // Registering the factory again from inside the body replaces the running command, so this is
  // the one case in which a command exists afterwards.
  Tcl_CreateObjCommand(
      interp, "reregister",
      [](ClientData, Tcl_Interp *in, int, Tcl_Obj *const[]) {
        HTCRegisterFactory<DuringFactory>(in);
        return TCL_OK;
      },
      nullptr, nullptr);
  for (const auto &c : cases) {
    // Needed in each round, since the case before has usually removed the command.
    HTCRegisterFactory<DuringFactory>(interp);
    // The nested scripts rely on depth starting at 0; a value left from an earlier case would send
    // the outer call straight to the rename.
    Tcl_SetVar(interp, "depth", "0", TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "during", c.during, TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "fail", c.fail, TCL_GLOBAL_ONLY);
    EXPECT_EQ(eval("korvane::debug::during"), std::string(c.fail) == "1" ? TCL_ERROR : TCL_OK) << c.during;
    EXPECT_EQ(result(), c.result) << c.during;
    EXPECT_EQ(task_manager::isRegistered(interp, "korvane::debug::during"), c.registeredAfter) << c.during;
    EXPECT_EQ(Tcl_FindCommand(interp, "::korvane::debug::during", nullptr, 0) != nullptr, c.registeredAfter)
        << c.during;
  }
  // The last case leaves the command registered, so it is removed here.
  task_manager::unregisterFactory("korvane::debug::during");
}

class OnceTask : public HTCITaskHelper<OnceTask, null_tag> {
public:
  // No execute() is defined, so a call runs the inherited body.
  static const char *fullName() { return "korvane::debug::once"; }
};
class OnceFactory : public HTCIFactoryHelper<OnceTask> {};

TEST_F(Framework, DescriptionLoadedAfterAnEarlierRegistration) {
  // This holds only while nothing else in the process has registered OnceFactory, so no other test
  // may use this command.
  EXPECT_FALSE(taskmgr::isTaskDescriptionLoaded("korvane::debug::once"));
  HTCRegisterFactory<OnceFactory>(interp);
  EXPECT_FALSE(taskmgr::isTaskDescriptionLoaded("korvane::debug::once")) << "first registration";
  HTCRegisterFactory<OnceFactory>(interp); // replaces our own command
  EXPECT_TRUE(taskmgr::isTaskDescriptionLoaded("korvane::debug::once"));
  EXPECT_EQ(eval("korvane::debug::once"), 1) << "the family body without one answers 1";
}

} // namespace
