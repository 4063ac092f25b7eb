// The tool's kernel object containers (".kpq"): a pax tar archive whose
// first entry is the manifest "kpq.xml" (format version, kernel names) and
// which holds per kernel, below "kernels/<name>/", its "kernel.xml", its IP
// folder "ip/" and its CPU sources "cpu/". Reading is strict and extraction
// writes nothing outside its destination; adding writes a whole new
// archive and renames it over the old one, so a failed add loses nothing.
#pragma once

#include "HKPQArchiveReader.h"

#include <memory>
#include <string>
#include <vector>

// What an extraction wrote for one kernel.
struct HKPQExtractedKernel {
  std::string name;
  std::string directory;
  std::string kernelXml;
  std::string ipDirectory; // empty when the kernel has no IP folder
  std::vector<std::string> cpuSources;
};

class HKPQContainerUtils {
public:
  static constexpr int kFormatVersion = 1;

  // The container's kernel names, in the order they were added, replace
  // names. HEXError for a missing or damaged container. Returns true.
  static bool getKernelNamesInKPQContainer(const std::string &path, std::vector<std::string> &names);

  // Writes the files of one kernel into directory (made when missing):
  // kernel.xml, ip/... and cpu/.... With versionCheck a container of a
  // newer format is refused. A refused container, a kernel it does not
  // hold, or a name already taken in directory writes nothing.
  static std::shared_ptr<HKPQExtractedKernel> extractKernelFromKPQContainer(const std::string &path,
                                                                            const std::string &kernelName,
                                                                            const std::string &directory,
                                                                            bool versionCheck);

  // Writes every kernel of the container into directory/<kernel name>/,
  // under the same rules; returns what was written.
  static std::vector<HKPQExtractedKernel> extractKPQContainer(const std::string &path, const std::string &directory,
                                                              bool versionCheck);

  // Adds a kernel to the container at path (made when missing): its
  // kernel.xml, the files and folders below ipDirectory (when not empty)
  // and the cpuSources. The IP folder is walked without following links
  // and may hold only files and folders; every CPU source must be a file,
  // with distinct file names. A kernel of the same name is replaced when
  // replaceExisting, else refused. A container of a newer format is always
  // refused. The list, the texts and the first three flags after
  // cpuSources are reserved and ignored. Returns true; HEXError on failure,
  // and the container is then as it was.
  static bool addKernelToKPQContainer(const std::string &path, const std::string &kernelName,
                                      const std::string &kernelXml, const std::string &ipDirectory,
                                      const std::vector<std::string> &cpuSources,
                                      const std::vector<std::string> &reservedList, const std::string &reserved1,
                                      const std::string &reserved2, const std::string &reserved3,
                                      const std::string &reserved4, const std::string &reserved5,
                                      const std::string &reserved6, const std::string &reserved7, bool reservedFlag1,
                                      bool reservedFlag2, bool reservedFlag3, bool replaceExisting);

  // The caps every read and add applies; tests lower them.
  static HKPQLimits &limits();
};
