// FIFO-deadlock monitor of a monitored top function: the free and available
// places of each FIFO channel between the top and its callees are logged
// once per cycle; at cycle COUNTER the callees' write counters are copied,
// and a channel that stays full without a further write up to cycle
// COUNTER + DELTA_CNT is reported on DOUT before the simulation stops.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <algorithm>

namespace fsmd {

void CasWriter::dumpMonitorVariables() {
  LineEmitter o = out();
  for (const auto &[port, value] : mPortBinding) {
    if (!port || !value || value->isStgPort() || value->isStgConst())
      continue;
    if (!port->getPort() || port->getPort()->getIfType() != ssdm::Port::IfFifo)
      continue;
    const std::string channel = getBindToChannelName(port, value, false);
    if (mMonitoredFifos.count(channel))
      continue;
    o.line("sc_uint<32> ", channel, "_frnum;");
    o.line("sc_uint<32> ", channel, "_avnum;");
    o.line("bool dl_", channel, ";");
    o.empty();
    mMonitoredFifos[channel] = channel;
  }
  o.line("sc_uint<32> mLatCnter;");
  o.empty();
  for (const std::string &counter : mCounterNames)
    o.line("sc_uint<32> ", mirrorName(counter), ";");
  o.empty();
  mMonitorDeclared = true;
}

std::string CasWriter::getMonitorFeedCounter(const std::string &channel) {
  for (const auto &[port, value] : mPortBinding) {
    if (!port || !value || !isOutputOnlyPort(port))
      continue;
    const bool outputHalf = isPointerPort(port) && isOutputOnlyPort(port);
    if (getBindToChannelName(port, value, outputHalf) != channel)
      continue;
    // The callee's writer named the counter after its class and the port
    // as its model declares it, the callee port's identifier here.
    fsmd::Fsmd *callee = port->getFsmd();
    if (!callee)
      continue;
    const std::string counter = getFifoCounterName(GenerateName(callee->getName()), valueIdentifier(port));
    // A callee written without monitoring declared no counter, and the
    // top would read one that does not exist.
    if (std::find(mCounterNames.begin(), mCounterNames.end(), counter) != mCounterNames.end())
      return counter;
  }
  return std::string();
}

void CasWriter::dumpMonitor() {
  LineEmitter o = out();
  const std::string start = getStartSignalName();
  const std::string done = getDoneSignalName();

  o.line("void proc_cnter()");
  o.line("{");
  o.enter();
  o.line("mLatCnter ++;");
  o.leave();
  o.line("}");
  o.empty();

  o.line("void monitor()");
  o.line("{");
  o.enter();
  o.line("while (", start, ".read() != SC_LOGIC_1", ") wait();\n");
  o.line("wait();\n");
  o.line("while (", done, ".read() == SC_LOGIC_0", ")");
  o.line("{\n");
  o.enter();

  for (const auto &fifo : mMonitoredFifos) {
    const std::string &ch = fifo.second;
    const std::string text = escapeStringLiteral(ch);
    o.line(ch, "_frnum", " = ", ch, ".num_free();");
    o.line(ch, "_avnum", " = ", ch, ".num_available();");
    o.line("DOUT_", ch, " << \"", text, " frnum  : \" << sc_time_stamp() << \",\" << ", ch, "_frnum << std::endl;");
    o.line("DOUT_", ch, " << \"", text, " avnum  : \" << sc_time_stamp() <<  \",\" << ", ch, "_avnum << std::endl;");
    o.indentOnly();
  }

  o.line("if (mLatCnter == COUNTER)");
  o.line("{");
  o.enter();
  for (const std::string &counter : mCounterNames)
    o.line(mirrorName(counter), " = ::qrv_cas_sim::", counter, ";");
  o.leave();
  o.line("}");
  o.indentOnly();

  o.line("if (mLatCnter > COUNTER && mLatCnter <= COUNTER + DELTA_CNT)");
  o.line("{");
  o.enter();
  for (const auto &fifo : mMonitoredFifos) {
    const std::string &ch = fifo.second;
    const std::string counter = getMonitorFeedCounter(ch);
    // A channel without a counted writer is live as soon as it has a
    // free place; only a full one can be stuck.
    if (counter.empty())
      o.line("if (!(", ch, "_frnum == 0))");
    else
      o.line("if (!((", mirrorName(counter), " == ::qrv_cas_sim::", counter, ") && (", ch, "_frnum == 0)))");
    o.line("{");
    o.enter();
    o.line("dl_", ch, " = 0;");
    o.leave();
    o.line("}");
  }
  o.leave();
  o.line("}");
  o.indentOnly();

  o.line("if (mLatCnter == COUNTER + DELTA_CNT + 1)");
  o.line("{");
  o.enter();
  for (const auto &fifo : mMonitoredFifos) {
    const std::string &ch = fifo.second;
    o.line("if (1 == dl_", ch, ")");
    o.line("{");
    o.enter();
    o.line("DOUT << std::endl;");
    o.line("DOUT << \"", escapeStringLiteral(ch), " fifo channel deadlock!!\" << std::endl;");
    o.line("DOUT << \"", "Please consult fifo channel usage file to enlarge fifo channel depth!!\" << std::endl;");
    o.line("DOUT << std::endl;");
    o.leave();
    o.line("}");
  }
  o.line("sc_stop();");
  o.leave();
  o.line("}");

  o.indentOnly();
  o.line("wait();");
  o.leave();
  o.line("}");
  o.leave();
  o.line("}");
}

} // namespace fsmd
