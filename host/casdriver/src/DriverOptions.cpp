#include "DriverOptions.h"

#include <boost/program_options.hpp>

#include <iostream>

namespace po = boost::program_options;

namespace casdriver {

std::optional<DriverOptions> parseDriverOptions(int argc, char **argv, bool &ok) {
  po::options_description visible("Usage: cas-write [options] DESIGN.json OUTDIR\n\n"
                                  "Writes one SystemC model header per function of the design, the top\n"
                                  "function's Tcl interface description and header.cas.h into OUTDIR.\n\n"
                                  "Flags not given keep the design file's options.\n\nOptions");
  visible.add_options()("help,h", "show this help")("dataflow", "dataflow mode")("no-dataflow", "no dataflow mode")(
      "debug", "debug tracing in the models")("no-debug", "no debug tracing")("monitor", "FIFO deadlock monitor")(
      "no-monitor", "no FIFO deadlock monitor")("wait-unit", po::value<unsigned>(),
                                                "wait unit of pipelined functions (default: the design's)")(
      "list", "print the path of each file written");
  po::options_description hidden;
  hidden.add_options()("design", po::value<std::string>(), "design file")("outdir", po::value<std::string>(),
                                                                          "output folder");
  po::options_description all;
  all.add(visible).add(hidden);
  po::positional_options_description positional;
  positional.add("design", 1).add("outdir", 1);

  po::variables_map vm;
  try {
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), vm);
    po::notify(vm);
  } catch (const po::error &e) {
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
  // Without either word a flag keeps the design file's setting.
  auto flag = [&](const char *name, std::optional<bool> &out) -> bool {
    std::string no = std::string("no-") + name;
    if (vm.count(name) && vm.count(no)) {
      std::cerr << "cas-write: --" << name << " and --" << no << " contradict each other\n";
      return false;
    }
    if (vm.count(name))
      out = true;
    else if (vm.count(no))
      out = false;
    return true;
  };
  if (!flag("dataflow", o.dataflow) || !flag("debug", o.debug) || !flag("monitor", o.monitor)) {
    ok = false;
    return std::nullopt;
  }
  if (vm.count("wait-unit"))
    o.waitUnit = vm["wait-unit"].as<unsigned>();
  o.list = vm.count("list") > 0;
  ok = true;
  return o;
}

} // namespace casdriver
