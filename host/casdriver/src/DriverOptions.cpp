#include "DriverOptions.h"

#include <boost/program_options.hpp>

#include <iostream>

namespace po = boost::program_options;

namespace casdriver {

std::optional<DriverOptions> parseDriverOptions(int argc, char** argv, bool& ok)
{
    po::options_description visible("Usage: cas-write [options] DESIGN.json OUTDIR\n\n"
                                    "Writes one SystemC model header per function of the design, the top\n"
                                    "function's Tcl interface description and header.cas.h into OUTDIR.\n\n"
                                    "Options");
    visible.add_options()
        ("help,h", "show this help")
        ("dataflow", po::value<bool>()->implicit_value(true), "dataflow mode (default: the design's)")
        ("debug", po::value<bool>()->implicit_value(true), "debug tracing in the models (default: the design's)")
        ("monitor", po::value<bool>()->implicit_value(true), "FIFO deadlock monitor (default: the design's)")
        ("wait-unit", po::value<unsigned>(), "wait unit of pipelined functions (default: the design's)")
        ("list", "print the path of each file written");
    po::options_description hidden;
    hidden.add_options()
        ("design", po::value<std::string>(), "design file")
        ("outdir", po::value<std::string>(), "output folder");
    po::options_description all;
    all.add(visible).add(hidden);
    po::positional_options_description positional;
    positional.add("design", 1).add("outdir", 1);

    po::variables_map vm;
    try {
        po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), vm);
        po::notify(vm);
    } catch (const po::error& e) {
        std::cerr << "cas-write: " << e.what() << "\n" << visible << "\n";
        ok = false;
        return std::nullopt;
    }
    if (vm.count("help")) {
        std::cout << visible << "\n";
        ok = true;
        return std::nullopt;
    }
    if (!vm.count("design") || !vm.count("outdir")) {
        std::cerr << "cas-write: a design file and an output folder are needed\n" << visible << "\n";
        ok = false;
        return std::nullopt;
    }
    DriverOptions o;
    o.designFile = vm["design"].as<std::string>();
    o.outDir = vm["outdir"].as<std::string>();
    if (vm.count("dataflow"))
        o.dataflow = vm["dataflow"].as<bool>();
    if (vm.count("debug"))
        o.debug = vm["debug"].as<bool>();
    if (vm.count("monitor"))
        o.monitor = vm["monitor"].as<bool>();
    if (vm.count("wait-unit"))
        o.waitUnit = vm["wait-unit"].as<unsigned>();
    o.list = vm.count("list") > 0;
    ok = true;
    return o;
}

} // namespace casdriver
