// Operation dispatch by opcode and control transfer: the guard of a
// predicated operation, the shifts of multi-state values, the printer of
// each opcode, and the phi copies and return sequence of terminators.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

namespace fsmd {

// Prints what one operation does in the state of its current step. A value with span n is computed
// where the step equals n and lands in stage n-1; each later state moves it down one stage until
// its users read stage 0. With span 3 the lines set stage 2, then copy 2 to 1, then 1 to 0. A
// constantly false predicate prints nothing, phi updates included.
void CasWriter::dumpOperation(fsmd::Operation *op) {
  ssdm::Predicate *predicate = op->getPredicate();
  if (predicate && predicate->isFalse())
    return;
  LineEmitter o = out();
  const bool guarded = openPredicateGuard(predicate);

  bool phiUpdate = true;
  if (op->getStep() == op->getSpan()) {
    dumpOperationByType(op);
  } else if (op->getOpcode() == ssdm::opc::Call) {
    phiUpdate = dumpCallHandshake(op);
  } else {
    const std::vector<fsmd::State *> &states = mFsmd->getStates();
    ssdm::Node *node = op->getNode();
    const bool lastState = !states.empty() && op->getState() == states.back();
    const bool registeredWrite =
        ssdm::CdfgUtil::isInterfaceWrite(node) && ssdm::CdfgUtil::isRegisteredInterfaceAccess(node);
    if (!(lastState && registeredWrite))
      o.line(getOpndName(op, op->getStep() - 1), " = ", getOpndName(op, op->getStep()), ";");
  }

  // The phi updates come after the operation's own lines, because they pass on the value just set,
  // and before the guard closes, so that an operation whose predicate fails leaves its phis alone.
  if (phiUpdate) {
    std::vector<const fsmd::Operation *> phis;
    std::vector<bool> backEdges;
    getPhiUsesInPipeline(op, phis, backEdges);
    o.line("// updatephiinpipeline");
    updatePhiInPipeline(op, phis, backEdges);
    o.line("// done updatephiinpipeline");
  }

  closePredicateGuard(guarded);
}

// The opcode's range picks the printer, and an opcode in none of the ranges, such as 59 or 582,
// silently prints nothing. A new opcode needs a range here as well as a case in its printer.
void CasWriter::dumpOperationByType(fsmd::Operation *op) {
  const unsigned opcode = op->getOpcode();
  if (opcode >= 1 && opcode <= 7)
    dumpTermOperation(op);
  else if (opcode >= 8 && opcode <= 25)
    dumpBinaryOperation(op, nullptr);
  else if (opcode >= 26 && opcode <= 32)
    dumpMemoryOperation(op);
  else if (opcode >= 33 && opcode <= 44)
    dumpCastOperation(op);
  else if (opcode >= 45 && opcode <= 58)
    dumpOtherOperation(op);
  else if (opcode >= 503 && opcode <= 581)
    dumpExtraOperation(op);
  else if (opcode >= 1000 && opcode <= 1211)
    dumpSsdmOpOperation(op);
  else if (opcode >= 2000 && opcode <= 2202)
    dumpSsdmSpecOperation(op);
}

// Builds the if clause that lets a phi copy run only when the terminator jumps to phiBlock. An
// empty string means that no clause is needed or no condition value was found, and the caller then
// prints the copy unguarded. phiBlock must be a successor of the terminator, since the text is
// built from the branches that lead to it.
std::string CasWriter::getPhiBranchGuard(fsmd::Operation *op, ssdm::BasicBlock *phiBlock) {
  ssdm::Node *term = op->getNode();
  ssdm::Edge *cond = term->getCondition();
  if (!cond)
    return "";
  auto *condNode = llvm::dyn_cast<ssdm::Node>(cond->getSource());
  fsmd::StgValue *condValue = condNode ? static_cast<fsmd::StgValue *>(mFsmd->getFinalOperation(condNode))
                                       : fsmd::Fsmd::getStgValue(cond->getSource());
  if (!condValue)
    return "";
  const std::string c = getOpndName(condValue, 0);
  const unsigned n = term->getNumBranches();

  // Branch 0 is taken when the condition holds, so a phi in the target of branch 1 gets the
  // negated test: with targets A and B, A yields "if (c)" and B yields "if (!c)". Two equal
  // targets need no test.
  if (term->getOpcode() != ssdm::opc::Switch && n == 2) {
    const bool toFirst = term->getBranch(0) == phiBlock;
    const bool toSecond = term->getBranch(1) == phiBlock;
    if (toFirst && toSecond)
      return "";
    return "if (" + std::string(toSecond ? "!" : "") + c + ")";
  }

  // A switch: each branch to the phi's block by its own case value, the
  // default branch by differing from every case value.
  std::vector<std::string> caseTexts;
  std::vector<std::string> matches;
  bool reachedByDefault = false;
  for (unsigned i = 0; i < n; ++i) {
    ssdm::Edge *value = term->getCondValue(i);
    fsmd::StgValue *caseValue = value ? fsmd::Fsmd::getStgValue(value->getSource()) : nullptr;
    const std::string text = caseValue ? getOpndName(caseValue, 0) : std::string();
    // The texts of all cases are gathered, even of those that lead elsewhere, since the default
    // branch is taken when none of them matches. For a switch on c with 1 to A, 2 to B and default
    // to A, block A gets "(c != 1 && c != 2) || (c == 1)" and block B gets "c == 2".
    if (caseValue)
      caseTexts.push_back(text);
    if (term->getBranch(i) != phiBlock)
      continue;
    if (caseValue)
      matches.push_back(text);
    else
      reachedByDefault = true;
  }
  std::string condition;
  auto orTerm = [&condition](const std::string &t) { condition += (condition.empty() ? "" : " || ") + t; };
  if (reachedByDefault) {
    if (caseTexts.empty())
      return "";
    std::string none;
    for (const std::string &t : caseTexts)
      none += (none.empty() ? "" : " && ") + c + " != " + t;
    if (matches.empty())
      return "if (" + none + ") // handle switch";
    orTerm("(" + none + ")");
  }
  if (matches.size() == 1 && condition.empty())
    return "if (" + c + " == " + matches.front() + ") // handle switch";
  for (const std::string &t : matches)
    orTerm("(" + c + " == " + t + ")");
  // Each switch guard ends in a line comment, so nothing may be appended to the returned text; the
  // copy has to start on a new line.
  return "if (" + condition + ") // handle switch";
}

void CasWriter::dumpTermOperation(fsmd::Operation *op) {
  LineEmitter o = out();
  auto entry = mControlToPhis.find(op);
  if (entry != mControlToPhis.end()) {
    ssdm::Node *term = op->getNode();
    ssdm::BasicBlock *termBlock = term->getBasicBlock();
    fsmd::Pipeline *opPipeline = mFsmd->getPipeline(op->getState());
    ssdm::Predicate *predicate = op->getPredicate();
    for (fsmd::Operation *phi : entry->second) {
      fsmd::Pipeline *phiPipeline = mFsmd->getPipeline(phi->getState());
      const bool samePipeline = phiPipeline && phiPipeline == opPipeline;
      const bool nextIter = samePipeline && isInRealPipeline(op);
      ssdm::BasicBlock *phiBlock = phi->getNode()->getBasicBlock();

      if (predicate && predicate->isFalse())
        break;
      const bool guarded = openPredicateGuard(predicate);

      ssdm::Node *phiNode = phi->getNode();
      const std::string guard = getPhiBranchGuard(op, phiBlock);
      for (unsigned i = 0; i < phiNode->getNumIncomings(); ++i) {
        if (phiNode->getIncomingBblk(i) != termBlock)
          continue;
        ssdm::Edge *edge = phiNode->getIncomingEdge(i);
        ssdm::SsdmObj *sourceObj = edge->getSource();
        fsmd::StgValue *v = fsmd::Fsmd::getStgValue(sourceObj);
        std::string dst = getPhiNodeName(v, phi, false);
        const std::string src = getOpndName(v, 0);
        if (nextIter && llvm::isa<ssdm::Constant>(sourceObj))
          dst = getPhiNodeName(nullptr, phi, false);
        if (nextIter && edge->isBackEdge())
          continue;
        // Set where the value is complete (getPhiUsesInPipeline).
        if (samePipeline && edge->isBackEdge() && isMadeAfterBranch(op, sourceObj))
          continue;
        // The guard has no braces and governs just the one assignment below; the comment line
        // between them is no statement. A second statement per copy would run unguarded.
        if (!guard.empty())
          o.line(guard);
        o.line("// set phi at branch");
        o.line(dst, " = ", src, ";");
      }

      closePredicateGuard(guarded);
    }
  }

  if (op->getOpcode() != ssdm::opc::Ret)
    return;
  o.line("// return instruction generation here");
  const bool pipelined = isPipelinedFunction(mFsmd);
  // Only a clocked function that is not pipelined goes back to its first state here, so
  // mStateNames must not be empty. A pipelined one leaves the state alone and raises done after
  // its return values.
  if (!pipelined && !isCombinationalOrZeroLat(mFsmd->getCdfg())) {
    dumpDfPortsPostProcessing();
    o.line(getDoneSignalName(), ".write(SC_LOGIC_1);");
    o.line(state_var, " = ", mStateNames[0], ";");
  } else if (pipelined) {
    o.line("//ready.write(SC_LOGIC_1);");
  }
  if (op->getOprdNum() > 0) {
    if (!isStructureRet(mFsmd))
      for (unsigned i = 0; i < op->getOprdNum(); ++i)
        o.line(getReturnPortName(mFsmd, static_cast<int>(i)), " = ", getOpndName(op->getOprd(i), 0), ";");
    else
      // Every field of the structure returned, whatever made it.
      for (unsigned i = 0; i < GetNumReturnValue(mFsmd); ++i)
        o.line(getReturnPortName(mFsmd, static_cast<int>(i)), " = ", structureField(op->getOprd(0), i), ";");
  }
  // A pipelined function returning a structure raises done as any other:
  // its caller waits for it.
  if (pipelined && !isZeroLatencyNonTopPipelinedCdfg(mFsmd->getCdfg()))
    o.line(getDoneSignalName(), ".write(SC_LOGIC_1);");
}

// Operations with opcodes 2000 to 2202 have no line of their own; dumpOperation still handles
// their phi updates.
void CasWriter::dumpSsdmSpecOperation(fsmd::Operation *) {}

} // namespace fsmd
