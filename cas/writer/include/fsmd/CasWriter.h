// The cycle-accurate SystemC model writer: one instance per scheduled
// function, one call of write().
#pragma once

#include "fsmd/CasAnalysis.h"
#include "fsmd/CasError.h"
#include "fsmd/CasExport.h"
#include "fsmd/CasNames.h"
#include "fsmd/CasValueTable.h"
#include "fsmd/DesignInfo.h"

#include <llvm/ADT/APInt.h>
#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/STLFunctionalExtras.h>
#include <llvm/ADT/SetVector.h>
#include <llvm/ADT/StringMap.h>

#include "ssdm/Predicate.h"

#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ssdm {
class BasicBlock;
class Constant;
class Edge;
class Port;
class SsdmObj;
class Type;
} // namespace ssdm

namespace fsmd {

class DataflowPipeline;
class Fsmd;
class LineEmitter;
class Operation;
class OutputBuffer;
class Pipeline;
class State;
class StgPort;
class StgValue;

// One use of a pipeline value outside its pipeline.
struct PipelineOpDfInfo {
  fsmd::Operation *op = nullptr;
  // The using operation's state lies deeper than the pipeline's exit state.
  bool deeperThanExit = false;
};

// C type text of a port or function graph for the Tcl interface
// description: "float", "void", "double", "uint" or "int", with "*" or the
// array suffix unless noSuffix, and the object's name when withName.
FSMD_EXPORT std::string GetCType(ssdm::SsdmObj *obj, bool noSuffix, bool withName);

// A double as C++ source text that reads back as the same value; infinities
// and NaNs as std::numeric_limits expressions.
FSMD_EXPORT std::string formatDoubleLiteral(double value);

class FSMD_EXPORT CasWriter {
public:
  // One declared port of the model, for the Tcl interface description.
  struct PortInfo {
    std::string name;
    std::string portClass;
    std::string dataType;
    unsigned int bitWidth = 0;
    std::string interfaceType;
    std::string initValue;
  };

  // The streams, the function and counterNames belong to the caller and
  // must outlive the writer.
  CasWriter(fsmd::Fsmd *fsmd, std::ostream &header, std::ostream &tclDesc, std::ostream &counterDecls, bool top,
            bool dataflow, bool debug, bool monitor, unsigned int waitUnit, std::vector<std::string> &counterNames);

  CasWriter(const CasWriter &) = delete;
  CasWriter &operator=(const CasWriter &) = delete;

  // Writes the whole model. Call once per writer.
  void write();

  void dumpProcess();
  void analyzePipeline(fsmd::Pipeline *p);

  // Name of the generated state variable.
  static std::string state_var;

private:
  friend class CasWriterInspector; // unit tests read the analysis maps

  // What the writer keeps of one value (mValueNames).
  struct ValueNames {
    std::string identifier; // formatValueName of the value's own name
    bool hasIdentifier = false;
    // An operation's operand is its identifier, indexed by the pipeline
    // slot when the value lives in a pipeline's iterations.
    bool hasOperand = false;
    bool slotted = false;
  };

  // Lines on the model header, indented by mIndent.
  LineEmitter out();

  // Function analysis.
  void analyze();
  // The variables of constant-array ports.
  void collectVariables();
  // The variables an operation makes: its result when it is a data
  // operation that a dataflow leaves; a call that returns a value or a FIFO
  // read, by its issuing operation.
  void collectOperationVariables(fsmd::Operation *op);
  // The operations of a state in id order (mStateOps).
  void analyzeState(fsmd::State *state);
  // Those operations; none for a state the analysis did not see.
  const std::vector<fsmd::Operation *> &stateOps(fsmd::State *state) const;
  // The shape of an operation's variable: its span and the iteration
  // count of its state's pipeline.
  void analyzeShape(fsmd::Operation *op);
  void analyzePortBinding(fsmd::Operation *call);
  void updateControlToPhis(std::vector<fsmd::Operation *> &controls, fsmd::Operation *phi);
  void updatePhiToFirstUseStateInPipeline(fsmd::Operation *phi);
  unsigned int getPipelineIterationNum(const fsmd::State *state);

  // The model's names (CasModelNames.cpp), given out once the analysis has
  // found the callees and bindings: ports, mirrors, instances, callee
  // signals, values and channels, so that no two declarations share one.
  void assignNames();
  void setIdentifier(const fsmd::StgValue *v, const std::string &id);
  // The identifier of a port or value of this function by its name.
  const std::string &identifierOfName(const std::string &name);
  // The caller-side signals of a callee: getReturnSignalName and
  // GetControlSignalName where those are free.
  std::string calleeSignal(fsmd::Fsmd *callee, const std::string &text) const;
  std::string returnSignal(fsmd::Fsmd *callee, int i) const;
  std::string controlSignal(fsmd::Fsmd *callee, const std::string &sig) const;
  // The top monitor's mirror of a callee's counter.
  std::string mirrorName(const std::string &counter) const;
  // The name a channel binding port to value would have by the naming rule
  // alone; getBindToChannelName gives the one the model declares.
  std::string channelCandidate(fsmd::StgPort *port, fsmd::StgValue *value);

  // Tcl interface description.
  void dumpTbGen();

  // FIFO-deadlock monitor.
  void dumpMonitorVariables();
  void dumpMonitor();
  // The counter of a watched channel that the top's monitor compares with
  // its mirror: that of the first output-only callee port feeding the
  // channel whose counter was declared; empty when there is none.
  std::string getMonitorFeedCounter(const std::string &channel);
  // FIFO write counters (CasMonitorCounters.cpp). The name of the counter
  // of output FIFO port `port` of the model of class `className`, the same
  // text in the callee's declaration and in the top's monitor.
  static std::string getFifoCounterName(const std::string &className, const std::string &port);
  // The counter increment after a FIFO write to `fifo`, printed only for
  // an output FIFO port of a monitored non-top model.
  void dumpFifoWriteCount(fsmd::StgValue *fifo);
  // The model declares and opens DOUT: for its debug traces, and for the
  // deadlock report of a monitored top.
  bool hasDebugStream() const;

  // Ports.
  void dumpPorts();
  void dumpPort(ssdm::Port *port);

  // Internal signals and channel binding.
  std::string getBindToChannelName(fsmd::StgPort *port, fsmd::StgValue *value, bool half);
  void dumpInternalSignals();

  // Variable definitions.
  std::string getDefinition(fsmd::StgValue *value, const OperationAttribute &attribute);
  // classMember: the declaration stands inside the module class.
  std::string getDefinition(fsmd::StgValue *value, const OperationAttribute &attribute, bool classMember);
  // The parts of one declaration in order, handed to whoever puts them
  // together: getDefinition's text, or dumpVariables' line.
  using DefinitionSink = llvm::function_ref<void(std::initializer_list<std::string_view>)>;
  void makeDefinition(DefinitionSink sink, fsmd::StgValue *value, const OperationAttribute &attribute,
                      bool classMember);
  void dumpVariables(bool local);

  // Constructor and destructor.
  void dumpCTOR();
  void dumpDTOR();
  void dumpConstArrays();
  // The top function's monitor state and processes in the constructor.
  void dumpMonitorCtorInit();
  void dumpMonitorCtorProcesses();

  // Operand and value naming.
  std::string genSignedTemp(fsmd::StgValue *v);
  std::string genUnsignedTemp(fsmd::StgValue *v);
  std::string getConstStgValueName(ssdm::Constant *c, bool isWrite, const std::string *writeValue);
  std::string getStgValueName(fsmd::StgValue *v, bool isWrite, const std::string *writeValue = nullptr);
  // formatValueName of the value's name, made once per value.
  const std::string &valueIdentifier(const fsmd::StgValue *v);
  // The value's entry of mValueNames, its identifier made.
  ValueNames &namesOf(const fsmd::StgValue *v);
  // GenerateTypeString of a type, made once per type.
  const std::string &typeText(const ssdm::Type *type);
  std::string getOpndName(fsmd::StgValue *v, int index);
  std::string getProductString(const ssdm::Predicate::Literal &literal);
  void dumpPredicate(ssdm::Predicate *predicate);
  // Opens the block of a predicate that is neither absent nor true and
  // says whether it did; closePredicateGuard closes what it opened.
  bool openPredicateGuard(ssdm::Predicate *predicate);
  void closePredicateGuard(bool guarded);
  void dumpFetchReturnValue(fsmd::Operation *call);
  // The text of field k of a structure value: the value an insertvalue put
  // there, or a callee's return signal; "0" for a field nothing set.
  std::string structureField(fsmd::StgValue *structure, unsigned k);
  std::string getPhiNodeName(fsmd::StgValue *user, fsmd::Operation *phi, bool nextIteration);
  void dumpFetchPhiFromCopy(fsmd::Operation *phi);
  std::string getGetResultDstName(fsmd::Operation *op, unsigned index);

  // Operation dispatch and control transfer.
  void dumpOperation(fsmd::Operation *op);
  void dumpOperationByType(fsmd::Operation *op);
  void dumpTermOperation(fsmd::Operation *op);
  // The guard line of a phi copy at terminator op for the phi's block;
  // empty when the copy needs none.
  std::string getPhiBranchGuard(fsmd::Operation *op, ssdm::BasicBlock *phiBlock);
  void dumpSsdmSpecOperation(fsmd::Operation *op);

  // Arithmetic, comparison and cast printers.
  void dumpBinaryOperation(fsmd::Operation *op, const char *text);
  void dumpCastOperation(fsmd::Operation *op);
  void dumpOtherOperation(fsmd::Operation *op);
  void dumpExtraOperation(fsmd::Operation *op);
  void writeHelperFunctions();
  std::string getCmpPredicateName(unsigned predicate);
  // The function compares floating-point numbers through the helpers.
  bool usesFcmpHelpers();

  // Calls of callee modules (CasCalls.cpp): the issuing state of a call,
  // and a later state of its span, which returns false when the state
  // waits on and the pipeline phi update is left out.
  void dumpCallIssue(fsmd::Operation *op);
  bool dumpCallHandshake(fsmd::Operation *op);
  // Whether a state issues or awaits a call with a start/done handshake.
  bool hasCallHandshake(fsmd::State *s);
  // The start release of every call under way in a plain state, printed
  // before its operations.
  void dumpCallStarts(fsmd::State *s);
  // Where several calls complete in a state: the calls of pipelined
  // callees, printed ahead of the state's other operations.
  void dumpPipelinedCallsFirst(fsmd::State *s);
  // Constructor sections binding the callee instances (CasCtorCallees.cpp).
  void dumpCalleePortBindings();
  void dumpCalleeControlBindings();

  // Memory and interface operation printers.
  void dumpMemoryOperation(fsmd::Operation *op);
  void dumpSsdmOpOperation(fsmd::Operation *op);
  std::string getAddressString(fsmd::StgValue *address, int index, bool isWrite, std::string value, bool &isAccessCall,
                               std::string &label, std::string &offset);

  // State machine and main thread.
  void dumpMainThread();
  void dumpStates();
  void dumpState(fsmd::State *s);
  void dumpStateOperations(fsmd::State *s, bool (*filter)(fsmd::Operation *));
  void dumpDebug(fsmd::State *s);

  // Pipelines.
  void dumpPipelines();
  void dumpPipeline(fsmd::Pipeline *p);
  void dumpPipelineIteration(fsmd::Pipeline *p, unsigned it);
  void dumpPipelineState(fsmd::State *s, fsmd::Pipeline *p, unsigned it, unsigned stage);
  void dumpGuardCondition(fsmd::State *s, fsmd::Pipeline *p, unsigned it, unsigned stage);
  void dumpPostIterationProcessing(unsigned it);
  // The exit transitions in the exit state of slot it.
  void dumpPipelineExitTransitions(fsmd::Pipeline *p, unsigned it);
  void dumpPipelineEpilogue(fsmd::Pipeline *p);
  // After the slots: the runtime of the pipeline that the exit entered.
  void dumpFollowingPipelineInit(fsmd::Pipeline *p);
  void dumpPhiNodesUpdateInPipeline(fsmd::State *s);
  void dumpCopyNodes(fsmd::Pipeline *p);
  void getDataflowOutFromPipeline(fsmd::Pipeline *p);
  void getPhiUsesInPipeline(fsmd::Operation *op, std::vector<const fsmd::Operation *> &phis,
                            std::vector<bool> &backEdges);
  void updatePhiInPipeline(fsmd::Operation *op, const std::vector<const fsmd::Operation *> &phis,
                           const std::vector<bool> &backEdges);
  // In a pipeline whose iterations do not overlap: whether value, a
  // back-edge value of the branch term, is complete only in a later state.
  bool isMadeAfterBranch(fsmd::Operation *term, const ssdm::SsdmObj *value);
  // The terminator (in its last state) that takes the phi's incoming edge.
  fsmd::Operation *branchOfBackEdge(fsmd::Operation *phi, const ssdm::Edge *edge);

  // Dataflow pipelines.
  std::string getDfPortGuardCondition(fsmd::StgPort *port);
  std::string getDfPipelineCondition();
  std::string getDfPortPostProcessing(fsmd::StgPort *port);
  void dumpDfPortsPostProcessing();
  void dumpDfPipelines();
  void dumpDfPipeline(fsmd::DataflowPipeline *dp);

  // Pipeline runtime and pipelined functions.
  void dumpPipelineHelpVars();
  void dumpPipelineHelpFunc();
  unsigned getPipelinedFuncIdleStateID();
  void dumpPipelinedFuncIdleState(fsmd::Pipeline *p, unsigned it);

  int mIndent;
  int mIndentStep;
  // The header's lines while write() runs, gathered and written to
  // mHeader in large pieces; null otherwise (lines go straight to it).
  fsmd::OutputBuffer *mHeaderBuffer = nullptr;
  fsmd::Fsmd *mFsmd;
  std::ostream &mHeader;
  std::ostream &mTclDesc;
  std::ostream &mCounterDecls;
  bool mTop;
  bool mDataflow;
  bool mDebug;
  bool mMonitor;
  unsigned int mWaitUnit;
  bool mAllPortsOutputOnly;
  std::string mClassName;
  // Looked up by state, never walked: a hash on the pointer spares the
  // lookups reading state objects, and no hash order reaches the output.
  llvm::DenseMap<fsmd::State *, std::vector<fsmd::Operation *>> mStateOps;
  std::map<fsmd::Operation *, llvm::SetVector<fsmd::Operation *>, StgValueIdLess> mControlToPhis;
  std::map<fsmd::Operation *, fsmd::State *, StgValueIdLess> mPhiFirstUseState;
  llvm::DenseMap<fsmd::State *, int> mStateNumbers;
  std::map<int, std::string> mStateNames;
  std::set<fsmd::Fsmd *, FsmdNameLess> mCallees;
  // Looked up only, never walked, so its hash order reaches no output.
  llvm::DenseMap<fsmd::Fsmd *, std::string> mInstanceNames;
  // The names of each operation's result and each port, made once: the
  // printers name an operand many times, and the name is fixed once
  // analyze() has run.
  ValueTable<ValueNames> mValueNames;
  // Port or array name of this function → its identifier (a constant-array
  // element names its array). Looked up only, never walked.
  llvm::StringMap<std::string> mIdentifiers;
  // (callee, getReturnSignalName or GetControlSignalName text) → signal.
  std::map<std::pair<fsmd::Fsmd *, std::string>, std::string> mSignalNames;
  // Channel owner (a dataflow value, or the callee port) → channel name.
  std::map<const fsmd::StgValue *, std::string> mChannelNames;
  // Callee counter → the top monitor's mirror of it.
  std::map<std::string, std::string> mMirrorNames;
  // GenerateTypeString of each type a variable is declared with.
  llvm::DenseMap<const ssdm::Type *, std::string> mTypeTexts;
  // Walked by the printers: ordered by port id so the output is the same
  // in every run.
  PortBindingMap mPortBinding;
  std::map<std::string, std::string> mChannels;
  std::map<std::string, std::string> mMonitoredFifos;
  std::vector<std::string> mOutFifoPorts;
  std::vector<std::string> &mCounterNames;
  std::map<std::string, std::string> mPointerVars;
  std::map<std::string, std::string> mPointerChannels;
  std::map<std::string, std::vector<llvm::APInt>> mConstArrays;
  std::vector<PortInfo> mPortInfos;
  std::vector<PipelineOpDfInfo> mPipelineDfOuts;
  // The pipeline whose state is being printed, null outside pipelines.
  fsmd::Pipeline *mPrintingPipeline = nullptr;
  // Set by dumpMonitorVariables once the monitor's members are declared:
  // the constructor and destructor set up and close the monitor's state
  // only then, so that a model never refers to members it lacks.
  bool mMonitorDeclared = false;
  // Set while a plain state that issues or awaits a call prints: its
  // starts are released at its top, and its FIFO reads wait for their
  // words where they stand rather than leave the state to run it again.
  bool mCallState = false;
  // The calls of the state being printed that dumpPipelinedCallsFirst
  // printed already.
  std::vector<fsmd::Operation *> mPrintedFirst;
  // Element type id of each entry of mConstArrays, so that the elements
  // of a floating-point table are written as numbers, not as their bits.
  std::map<std::string, int> mConstArrayTypes;
};

} // namespace fsmd
