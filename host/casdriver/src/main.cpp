// cas-write: writes the cycle-accurate models of a design file.

#include "AtomicFile.h"
#include "DriverOptions.h"
#include "ModelRun.h"
#include "OutputFolder.h"

#include "synth/Design.h"
#include "synth/DesignError.h"
#include "synth/DesignLoader.h"

#include <filesystem>
#include <iostream>

namespace {

// Freeing a large design object by object, only to exit, costs about a
// twentieth of a run; the process's end frees it at once. The design stays
// reachable, so nothing is lost. A sanitizer build frees it, so that its
// leak check still covers every object the design owns.
#ifdef __SANITIZE_ADDRESS__
void releaseAtExit(std::unique_ptr<synth::Design> design) { design.reset(); }
#else
// The design of a finished run, reachable until the process ends.
synth::Design *finishedDesign = nullptr;

void releaseAtExit(std::unique_ptr<synth::Design> design) { finishedDesign = design.release(); }
#endif

} // namespace

int main(int argc, char **argv) {
  bool ok = false;
  auto options = casdriver::parseDriverOptions(argc, argv, ok);
  if (!options)
    return ok ? 0 : 2;

  try {
    std::unique_ptr<synth::Design> design = synth::loadDesignFile(options->designFile);
    const synth::DesignOptions &d = design->getOptions();
    casdriver::WriterFlags flags;
    flags.dataflow = options->dataflow.value_or(d.dataflow);
    flags.debug = options->debug.value_or(d.debug);
    flags.monitor = options->monitor.value_or(d.monitor);
    flags.waitUnit = options->waitUnit.value_or(d.waitUnit);

    // Every model is written in memory first, and the folder is
    // written all or nothing: a failure leaves it as it was.
    std::vector<casdriver::ModelFile> files;
    try {
      files = casdriver::writeModels(*design, flags);
    } catch (const synth::DesignError &e) {
      throw synth::DesignError(options->designFile + ": " + e.where(), e.problem());
    }
    for (const std::string &path : casdriver::writeOutputFolder(options->outDir, files, options->designFile))
      if (options->list)
        std::cout << path << "\n";
    releaseAtExit(std::move(design));
  } catch (const synth::DesignError &e) {
    std::cerr << "cas-write: error: " << e.what() << "\n";
    return 1;
  } catch (const std::exception &e) {
    std::cerr << "cas-write: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
