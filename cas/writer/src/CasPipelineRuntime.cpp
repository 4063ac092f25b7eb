// Pipeline runtime of the module: the help variables and functions that the
// pipeline cases count iterations with, the start monitor of a pipelined
// function and the idle case of each of its iteration slots.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <cstdint>

namespace fsmd {

namespace {

// The slot in which a pipelined function returns.
unsigned getReturnIteration(fsmd::Pipeline *p) { return p->getNumIterations() - 1; }

} // namespace

void CasWriter::dumpPipelineHelpVars() {
  if (mFsmd->getPipelines().empty())
    return;
  LineEmitter o = out();
  o.line("// pipeline help variables");
  o.line("int _qrv_tmpLoop, _qrv_loop, _qrv_exitLoop;");
  // Signed 64-bit because the guards multiply both by the unsigned _qrv_II: with an int the
  // product would be unsigned, and the negative start value of _qrv_epiGuard would become a huge
  // bound.
  o.line("long long _qrv_loopCnt, _qrv_epiGuard;");
  o.line("int _qrv_state_exit_to;");
  o.line("unsigned _qrv_II;");
  o.line("unsigned _qrv_Iteration;");
  o.line("bool _qrv_exitPipe;");
  o.line("int _qrv_idle_cnt;");
  o.line("std::vector<int> _qrv_iterationState;");
  if (isPipelinedFunction(mFsmd)) {
    o.line("std::vector<bool> _qrv_NIReady;");
    o.line("std::vector<bool> _qrv_NIStart;");
    o.line("bool _qrv_start_call;");
  }
  o.indentOnly();
}

void CasWriter::dumpPipelineHelpFunc() {
  if (mFsmd->getPipelines().empty() || isZeroLatencyNonTopPipelinedCdfg(mFsmd->getCdfg()))
    return;
  LineEmitter o = out();
  const bool pipelined = isPipelinedFunction(mFsmd);
  o.indentOnly();

  o.line("void _qrv_updatePipelineLoopCnt()");
  o.line("{");
  // Only _qrv_tmpLoop moves here: the pipeline's case copies it to _qrv_loop on entry, so the slot
  // indices of the current cycle stay put.
  o.line("\t_qrv_tmpLoop = getModuloAdd(_qrv_tmpLoop,1, _qrv_Iteration);");
  o.line("\t_qrv_loopCnt += 1;");
  o.line("}");

  o.line("int getModuloAdd(int x, int y, int modulo)");
  o.line("{");
  // Adding modulo first keeps a negative y in range: slot 2 of 3 at x = 0 gives (0 + 3 - 2) % 3 =
  // 1.
  o.line("\treturn ( x + modulo + y) % modulo;");
  o.line("}");

  o.line("void _qrv_initPipeLineVariables(unsigned II, unsigned iteration)");
  o.line("{");
  o.enter();
  o.line("_qrv_tmpLoop = _qrv_loop = 0;");
  o.line("_qrv_exitLoop = _qrv_state_exit_to = -1;");
  // A state runs while its depth is below _qrv_loopCnt * _qrv_II, so with an II of 2 the first
  // period admits depths 0 and 1, the second 0 to 3.
  o.line("_qrv_loopCnt = 1;");
  o.line("_qrv_epiGuard = std::numeric_limits<short>::min();");
  o.line("_qrv_II = II;");
  o.line("_qrv_Iteration = iteration;");
  o.line("_qrv_exitPipe = false;");
  o.line("_qrv_idle_cnt = 0;");
  if (pipelined) {
    // One more than the slots, since the last slot's idle case and period end both reach element
    // it + 1.
    o.line("_qrv_NIReady.resize(iteration+1);");
    o.line("for(unsigned i=0; i<iteration+1; ++i)");
    o.line("   _qrv_NIReady[i] = 1;");
    o.line("_qrv_NIStart.resize(iteration+1);");
    o.line("for(unsigned i=0; i<iteration+1; ++i)");
    o.line("   _qrv_NIStart[i] = 0;");
  }
  o.line("_qrv_iterationState.resize(iteration);");
  o.line("for(unsigned i=0; i<iteration; ++i)");
  if (pipelined)
    o.line("   _qrv_iterationState[i] = ", getPipelinedFuncIdleStateID() + 1, ";");
  else
    o.line("   _qrv_iterationState[i] = 0;");
  o.leave();
  o.line("}");
  o.empty();

  if (pipelined) {
    o.line("void startMonitor()");
    o.line("{");
    o.line("\t(", getStartSignalName(), ".read() == SC_LOGIC_1) ? _qrv_start_call = 1 : _qrv_start_call = 0;");
    o.line("}");
  }
}

unsigned CasWriter::getPipelinedFuncIdleStateID() { return static_cast<unsigned>(mFsmd->getStates().size()); }

void CasWriter::dumpPipelinedFuncIdleState(fsmd::Pipeline *p, unsigned it) {
  if (!isPipelinedFunction(mFsmd))
    return;
  LineEmitter o = out();
  const unsigned n = p->getNumIterations();
  const bool last = it + 1 == n;
  o.line("case stg_pipe_idle:");
  if (it == 0) {
    o.line("wait(50, SC_PS);");
    o.line("_qrv_NIStart[0] = _qrv_start_call;");
  }
  // The last slot lowers done while it idles, so done rises for one cycle
  // per result; also where it is the only slot: with no value to return,
  // nothing else would ever lower it again.
  if (last)
    o.line(getDoneSignalName(), ".write(SC_LOGIC_0);");
  o.line("if (_qrv_NIStart[", it, "]", " && _qrv_NIReady[", it + 1, "])", "{");
  o.enter();
  o.line("_qrv_iterationState[", it, "] = 0;");
  if (it + 1 != n)
    o.line("_qrv_NIReady[", it + 1, "] = 0;");
  o.line("_qrv_NIStart[", it, "] = 0;");
  if (it == 0) {
    o.line(getReadySignalName(), ".write(SC_LOGIC_0);");
    o.line("_qrv_idle_cnt = 0;");
  }
  if (hasReturnValue(mFsmd) && it >= getReturnIteration(p))
    o.line(getDoneSignalName(), ".write(SC_LOGIC_0);");
  if (last) {
    // The product is printed whole: reduced to 32 bits a large wait
    // unit would wait a wrong, possibly zero, time.
    const std::uint64_t wait = static_cast<std::uint64_t>(mWaitUnit) * 10u;
    o.line("wait(", wait, ", SC_PS);");
  }
  o.leave();
  o.line("}");
  o.line("else {");
  if (it == 0) {
    o.line("    _qrv_idle_cnt += 1;");
    o.line("    if (_qrv_idle_cnt == ", p->getII(), ") {");
    o.line("       _qrv_updatePipelineLoopCnt();");
    o.line("       _qrv_idle_cnt = 0;");
    o.line("    }");
  }
  o.line("    break;");
  o.line("}");
}

} // namespace fsmd
