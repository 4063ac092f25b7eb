/*
 * Builds the text of a design's model files in memory; nothing here touches the disk. The
 * functions are visited in the design's write order, each with its own writer, while one list of
 * counter names and one text of counter declarations grow across the whole loop. The shared
 * counter header is therefore put together last, after the counter names have been compared with
 * the class names. Errors carry a place built from a function's position in the design file, which
 * need not be its position in the write order. Without KELQ_HAVE_CAS_WRITER only two stubs remain,
 * one answering false and one throwing.
 */
#include "ModelRun.h"

#include "fsmd/Fsmd.h"
#include "synth/Design.h"
#include "synth/DesignError.h"

#ifdef KELQ_HAVE_CAS_WRITER
#include "fsmd/CasError.h"
#include "fsmd/CasNames.h"
#include "fsmd/CasWriter.h"
#include "ssdm/Cdfg.h"
#include "ssdm/SsdmObj.h"
#endif

#include <map>
#include <sstream>
#include <stdexcept>

namespace casdriver {

bool haveModelWriter() {
#ifdef KELQ_HAVE_CAS_WRITER
  return true;
#else
  return false;
#endif
}

#ifdef KELQ_HAVE_CAS_WRITER

namespace {

const char *const kCounterHeader = "header.cas.h";

// Empty decls still give a complete header with an empty namespace, so the file is written for a
// design without counters too.
std::string counterHeader(const std::string &decls) {
  std::string text = "// FIFO write counters of the monitored functions\n"
                     "#ifndef __header_cas_H\n"
                     "#define __header_cas_H\n"
                     "#include <systemc.h>\n"
                     "namespace qrv_cas_sim {\n";
  text += decls;
  text += "} // end of namespace\n#endif\n";
  return text;
}

// The place of function f in the design file: functions keep the file's order.
std::string functionPlace(const synth::Design &design, const fsmd::Fsmd *f) {
  const auto &all = design.getFunctions();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == f)
      return "/functions/" + std::to_string(i);
  return "";
}

std::string portPlace(const synth::Design &design, fsmd::Fsmd *f, const std::string &port) {
  // Port 2 of the function at position 1 gives "/functions/1/ports/2". When no port has the name,
  // the error falls back to the function itself.
  const auto &ports = f->getCdfg()->getPorts();
  for (std::size_t i = 0; i < ports.size(); ++i)
    if (ports[i]->getName() == port)
      return functionPlace(design, f) + "/ports/" + std::to_string(i);
  return functionPlace(design, f);
}

// The FIFO counters of the monitored functions and the model classes share
// the namespace of every translation unit that includes the top's model: a
// counter of function f's port p, "Vuro_Sim_f_cnt_p", is the class name of a
// function named "f_cnt_p". The class names stay as they are (benches and
// callers use them), so such a design is refused at that function's name.
void refuseCounterClassClash(const synth::Design &design, const std::vector<std::string> &counterNames) {
  for (fsmd::Fsmd *f : design.getFunctions()) {
    const std::string cls = fsmd::GenerateName(f->getName());
    for (const std::string &counter : counterNames)
      if (counter == cls)
        throw synth::DesignError(functionPlace(design, f) + "/name",
                                 "function '" + f->getName() + "' has the class name " + cls +
                                     ", which is the FIFO write counter of another function's port under the monitor");
  }
}

} // namespace

std::vector<ModelFile> writeModels(const synth::Design &design, const WriterFlags &flags) {
  std::vector<ModelFile> files;
  std::map<std::string, std::string> owner; // file name -> function
  // Reserved before the loop, so a function whose base comes out as "header" fails the emplace
  // below. The empty owner selects the message about the FIFO counters.
  owner[kCounterHeader] = "";
  std::vector<std::string> counterNames;
  std::string counterDecls;

  for (fsmd::Fsmd *f : design.getWriteOrder()) {
    const std::string where = functionPlace(design, f) + "/name";
    std::string base = f->getName();
    // Changes base in place, so the checks for an empty name and for a clash work on the formatted
    // name, not on the function's own.
    fsmd::formatString(base, true);
    if (base.empty())
      throw synth::DesignError(where, "function '" + f->getName() + "' has no name left for its model file");
    std::string headerName = base + ".cas.h";
    // On a clash emplace leaves the first entry as it was, so it->second still names the function
    // that took the file first.
    auto [it, fresh] = owner.emplace(headerName, f->getName());
    if (!fresh)
      throw synth::DesignError(where, "function '" + f->getName() + "' would write " + headerName + ", which " +
                                          (it->second.empty() ? std::string("holds the FIFO counters")
                                                              : "function '" + it->second + "' writes"));

    std::ostringstream header, tcl, counters;
    bool top = f == design.getTop();
    fsmd::CasWriter writer(f, header, tcl, counters, top, flags.dataflow, flags.debug, flags.monitor, flags.waitUnit,
                           counterNames);
    // Only an unsupported interface is turned into a design error, placed at the port; other
    // exceptions pass through unchanged.
    try {
      writer.write();
    } catch (const fsmd::UnsupportedInterfaceError &e) {
      throw synth::DesignError(portPlace(design, f, e.port()),
                               "the model writer cannot model a port on a bus interface (" + std::string(e.what()) +
                                   ")");
    }

    files.push_back({headerName, header.str(), where});
    if (top)
      files.push_back({base + ".tcl", tcl.str(), where});
    counterDecls += counters.str();
  }
  // Has to wait for the end of the loop: a counter may come from a function written later than the
  // one whose class name it equals.
  refuseCounterClassClash(design, counterNames);
  files.push_back({kCounterHeader, counterHeader(counterDecls), ""});
  return files;
}

#else

std::vector<ModelFile> writeModels(const synth::Design &, const WriterFlags &) {
  throw std::runtime_error("this build has no model writer (cas_model_writer); the design file was checked only");
}

#endif

} // namespace casdriver
