#include "ModelRun.h"

#include "fsmd/Fsmd.h"
#include "synth/Design.h"

#ifdef KELQ_HAVE_CAS_WRITER
#include "fsmd/CasNames.h"
#include "fsmd/CasWriter.h"
#endif

#include <map>
#include <sstream>
#include <stdexcept>

namespace casdriver {

bool haveModelWriter()
{
#ifdef KELQ_HAVE_CAS_WRITER
    return true;
#else
    return false;
#endif
}

#ifdef KELQ_HAVE_CAS_WRITER

namespace {

const char* const kCounterHeader = "header.cas.h";

std::string counterHeader(const std::string& decls)
{
    std::string text = "// FIFO write counters of the monitored functions\n"
                       "#ifndef __header_cas_H\n"
                       "#define __header_cas_H\n"
                       "#include <systemc.h>\n"
                       "namespace qrv_cas_sim {\n";
    text += decls;
    text += "} // end of namespace\n#endif\n";
    return text;
}

} // namespace

std::vector<ModelFile> writeModels(const synth::Design& design, const WriterFlags& flags)
{
    std::vector<ModelFile> files;
    std::map<std::string, std::string> owner; // file name -> function
    owner[kCounterHeader] = "";
    std::vector<std::string> counterNames;
    std::string counterDecls;

    for (fsmd::Fsmd* f : design.getWriteOrder()) {
        std::string base = f->getName();
        fsmd::formatString(base, true);
        if (base.empty())
            throw std::runtime_error("function '" + f->getName() + "' has no name left for its model file");
        std::string headerName = base + ".cas.h";
        auto [it, fresh] = owner.emplace(headerName, f->getName());
        if (!fresh)
            throw std::runtime_error("function '" + f->getName() + "' would write " + headerName + ", which " +
                                     (it->second.empty() ? std::string("holds the FIFO counters")
                                                         : "function '" + it->second + "' writes"));

        std::ostringstream header, tcl, counters;
        bool top = f == design.getTop();
        fsmd::CasWriter writer(f, header, tcl, counters, top, flags.dataflow, flags.debug, flags.monitor,
                               flags.waitUnit, counterNames);
        writer.write();

        files.push_back({headerName, header.str()});
        if (top)
            files.push_back({base + ".tcl", tcl.str()});
        counterDecls += counters.str();
    }
    files.push_back({kCounterHeader, counterHeader(counterDecls)});
    return files;
}

#else

std::vector<ModelFile> writeModels(const synth::Design&, const WriterFlags&)
{
    throw std::runtime_error("this build has no model writer (cas_model_writer); the design file was checked only");
}

#endif

} // namespace casdriver
