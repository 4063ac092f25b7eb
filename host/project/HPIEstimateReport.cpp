// HPITaskUtils::reportEstimate: the stand-in compiler's resource estimate.
// Each kernel is estimated from the non-blank lines of its sources (a
// kernel object container counts as a fixed block), each compute unit
// costs its kernel's estimate, and a binary the sum of its units.

#include "HPITaskUtils.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIPathMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPLPlatform.h"
#include "HUTAtomicFile.h"
#include "HUTPlacedFolder.h"
#include "HUTFile.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Produces the estimate text and decides whether an earlier report can be handed back instead.
// reportEstimate() takes one of two routes: a bare name goes to defaultReport(), which works in
// the reports folder, and a path given by the user must first get past refusal(). Both build new
// text with makeReport(), which adds estimates upward from unit to binary to solution. Text in
// memory has no final newline but files do, so the writers add one and the readers drop one, which
// keeps a fresh report and a reread one equal.
struct Estimate {
  long lut = 0, ff = 0, bram = 0, dsp = 0;
  Estimate &operator+=(const Estimate &o) {
    lut += o.lut;
    ff += o.ff;
    bram += o.bram;
    dsp += o.dsp;
    return *this;
  }
};

// A carriage return counts as blank, so the empty lines of a CRLF file add nothing: lines holding
// "a", "\r" and "  b" make 2. A file that cannot be opened yields 0 rather than an error.
long nonBlankLines(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  long lines = 0;
  std::string line;
  while (std::getline(in, line))
    lines += line.find_first_not_of(" \t\r") != std::string::npos;
  return lines;
}

// An IP kernel gets constants whatever its files hold. For the others, 100 lines give 3400 LUT,
// 5100 FF, 4 BRAM and 4 DSP; the divisions drop remainders, so 39 lines still give 2 BRAM. No file
// set counts as 0 lines and leaves the base of 400, 600, 2 and 0.
Estimate estimateOf(const HPIKernel *kernel) {
  if (kernel->getKernelType() == HPIKernel::KT_IP)
    return {1200, 1800, 4, 2};
  long lines = 0;
  if (kernel->getFileSet())
    for (HDDASrcFile *file : HSTCollect(kernel->getFileSet()->createSrcFileIter(nullptr))) {
      const int type = file->getFileType() ? file->getFileType()->getId() : -1;
      if (type == HDDATypes::SFT_CSource || type == HDDATypes::SFT_OpenCL || type == HDDATypes::SFT_CHeader)
        lines += nonBlankLines(file->getName());
    }
  return {400 + 30 * lines, 600 + 45 * lines, 2 + lines / 40, lines / 25};
}

// The widths match the heading line in makeReport(). setw() pads but does not cut, so a name over
// 20 characters shifts the rest of its row.
void row(std::ostream &out, const std::string &first, const std::string &second, const Estimate &e) {
  out << "  " << std::left << std::setw(20) << first << std::setw(20) << second << std::right << std::setw(10) << e.lut
      << std::setw(10) << e.ff << std::setw(8) << e.bram << std::setw(8) << e.dsp << "\n";
}

std::string makeReport(const HPIProject *project) {
  std::ostringstream out;
  // Keeps a global locale from putting group separators into the numbers.
  out.imbue(std::locale::classic());
  out << "Estimate of the build resources of solution '" << project->getName() << "'\n";
  const HPLPlatform *device = project->getHwPlatform();
  out << "Device: " << (device ? device->getVBNV() : "(none)") << "\n";
  Estimate total;
  for (const HPIClBinary *binary : HSTCollect(project->getClBinaryMgr()->createClBinaryIter())) {
    out << "\nOpenCL binary '" << binary->getName() << "'";
    if (!binary->getTarget().empty())
      out << " for " << binary->getTarget();
    out << "\n";
    out << "  " << std::left << std::setw(20) << "Compute unit" << std::setw(20) << "Kernel" << std::right
        << std::setw(10) << "LUT" << std::setw(10) << "FF" << std::setw(8) << "BRAM" << std::setw(8) << "DSP"
        << "\n";
    Estimate sum;
    for (const HPIComputeUnit *unit : HSTCollect(binary->createComputeUnitIter())) {
      // A unit without a kernel still gets a row, with zeros and an empty kernel name.
      const Estimate e = unit->getKernel() ? estimateOf(unit->getKernel()) : Estimate{};
      row(out, unit->getName(), unit->getKernel() ? unit->getKernel()->getName() : "", e);
      sum += e;
    }
    row(out, "Total", "", sum);
    total += sum;
  }
  out << "\n";
  row(out, "Solution total", "", total);
  std::string text = out.str();
  // The last row ended in a newline, so there is always one to remove.
  text.pop_back();
  return text;
}

// Used on both sides of the comparisons in refusal(), so that two spellings of one path can match.
std::string canonical(const std::string &path) {
  std::string out;
  HUTFile(path).getCanonicalName(out);
  return out;
}

// The report must not replace a folder, the solution file or a source.
std::string refusal(const HPIProject *project, const std::string &path) {
  if (HUTFile(path).isDir())
    return "The report file '" + path + "' is a folder";
  const std::string target = canonical(path);
  if (target == canonical(project->getProjectFile()))
    return "The report file '" + path + "' is the solution file";
  for (HADAFileSet *set : HSTCollect(project->getFileMgr()->createFileSetIter(nullptr)))
    for (HDDASrcFile *file : HSTCollect(set->createSrcFileIter(nullptr)))
      if (target == canonical(file->getName()))
        return "The report file '" + path + "' is the source file '" + file->getName() + "' of the solution";
  return std::string();
}

bool readReport(const std::string &path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream data;
  data << in.rdbuf();
  text = data.str();
  // At most one newline goes; an empty file is a success with empty text.
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return true;
}

// The report the tool places itself, in the solution's reports folder: an
// earlier one is read only when it is a regular file reached without a
// link inside the solution; otherwise it is made afresh.
bool defaultReport(const HPIProject *project, const std::string &name, bool regenerate, std::string &report,
                   std::string &error) {
  try {
    const HUTPlacedFolder reports(project->getProjectDir(), project->getRptDir());
    if (!regenerate && reports.readRegularFile(name, report)) {
      if (!report.empty() && report.back() == '\n')
        report.pop_back();
      return true;
    }
    const std::string text = makeReport(project);
    // The file is written first: report gets the new text only once that has succeeded.
    reports.writeFile(name, text + "\n");
    report = text;
  } catch (const HEXError &e) {
    error = e.what();
    return false;
  }
  return true;
}

} // namespace

namespace HPITaskUtils {

bool reportEstimate(const std::string &file, bool fileGiven, bool regenerate, bool /*quiet*/, std::string &report,
                    std::string &error, const std::string & /*reserved*/) {
  const HPIProject *project = HPIProjUtils::getCurrentProjectOrError();
  if (file.empty()) {
    error = "No report file name given";
    return false;
  }
  if (!fileGiven)
    return defaultReport(project, file + HPIPathMgr::getReportEstimateExtension(), regenerate, report, error);
  const std::string &path = file;
  // An empty text means no objection, so this also clears error. The check comes before the read
  // below, so a refused path is not read back either.
  error = refusal(project, path);
  if (!error.empty())
    return false;
  std::error_code ec;
  // With ec, a failed status query gives false instead of throwing, and the report is then made.
  if (!regenerate && fs::is_regular_file(path, ec)) {
    if (readReport(path, report))
      return true;
    error = "Cannot read the report file '" + path + "'";
    return false;
  }
  try {
    const std::string text = makeReport(project);
    HUTAtomicFile::write(path, text + "\n");
    report = text;
  } catch (const HEXError &e) {
    error = e.what();
    return false;
  }
  return true;
}

} // namespace HPITaskUtils
