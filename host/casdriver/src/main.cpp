// cas-write: writes the cycle-accurate models of a design file.

#include "AtomicFile.h"
#include "DriverOptions.h"
#include "ModelRun.h"

#include "synth/Design.h"
#include "synth/DesignError.h"
#include "synth/DesignLoader.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    bool ok = false;
    auto options = casdriver::parseDriverOptions(argc, argv, ok);
    if (!options)
        return ok ? 0 : 2;

    try {
        std::unique_ptr<synth::Design> design = synth::loadDesignFile(options->designFile);
        const synth::DesignOptions& d = design->getOptions();
        casdriver::WriterFlags flags;
        flags.dataflow = options->dataflow.value_or(d.dataflow);
        flags.debug = options->debug.value_or(d.debug);
        flags.monitor = options->monitor.value_or(d.monitor);
        flags.waitUnit = options->waitUnit.value_or(d.waitUnit);

        // Every model is written in memory first: a failing writer leaves
        // the output folder as it was.
        std::vector<casdriver::ModelFile> files = casdriver::writeModels(*design, flags);
        std::filesystem::create_directories(options->outDir);
        for (const casdriver::ModelFile& file : files) {
            std::string path = (std::filesystem::path(options->outDir) / file.name).string();
            casdriver::writeFileAtomically(path, file.text);
            if (options->list)
                std::cout << path << "\n";
        }
    } catch (const synth::DesignError& e) {
        std::cerr << "cas-write: error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "cas-write: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
