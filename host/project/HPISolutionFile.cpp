/*
 * Serialises a project to XML in memory and then has HPISolutionDisk swap the finished text in for
 * the file on disk. write drives it: writeSolution walks settings, file sets, kernels, binaries
 * and runs through one HPISolutionXmlWriter, and the disk is touched only after the whole text
 * exists. Objects refer to one another by name, and the reader resolves those names again. The
 * element names are a contract with the checkKeys calls in HPISolutionReader.cpp, which refuse
 * unknown elements and missing required ones. The one state kept between saves is the size of the
 * last text.
 */
#include "HPISolutionFile.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDATypeMgr.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPISolutionDisk.h"
#include "HPISolutionXmlWriter.h"
#include "HPLPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <atomic>
#include <filesystem>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using HPISolutionFile::kRoot;

std::string floatText(float value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(std::numeric_limits<float>::max_digits10);
  out << value;
  return out.str();
}

// The reader wants each of these elements exactly once, so an empty value still gets its element.
void writeSettings(HPISolutionXmlWriter &out, const HPIProject &p) {
  out.open("settings");
  out.text("host_cflags", p.getHostCflags());
  out.text("ppc_host_cflags", p.getPowerPcHostCflags());
  out.number("num_jobs", p.getNumJobs());
  out.text("lsf_string", p.getLsfString());
  out.flag("gcc_host_compile", p.getGccHostCompile());
  out.text("kernel_compiler_margin", floatText(p.getKernelCompilerMargin()));
  out.text("hls_pre_tcl", p.getHlsPreTcl());
  out.text("hls_post_tcl", p.getHlsPostTcl());
  const HPIProjectAttrs &a = *p.getProjectAttrs();
  out.text("debug", HPIProjectAttrs::getDebugTypeAsStr(a.getDebug()));
  out.text("platform_repo_paths", a.getPlatformRepoPaths());
  out.open("valid_dsas");
  for (const HPLPlatform *platform : a.getValidDSAs())
    out.text("dsa", platform->getVBNV());
  out.close();
  out.open("morvik_params");
  for (const auto &entry : a.getMorvikParams()) {
    out.open("param");
    out.text("name", entry.first);
    out.text("value", entry.second);
    out.close();
  }
  out.close();
  out.open("morvik_props");
  for (const MorvikProp &mp : a.getMorvikProps()) {
    out.open("prop");
    out.text("kind", mp.getKind());
    out.text("object", mp.getObject());
    out.text("name", mp.getName());
    out.text("value", mp.getValue());
    out.close();
  }
  out.close();
  out.close();
}

// Takes ownership of iter and deletes it at the end, also when f throws.
template <class T, class F> void forEach(HSTFwdIter<T> *iter, F f) {
  std::unique_ptr<HSTFwdIter<T>> owner(iter);
  while (owner->more())
    f(owner->next());
}

// Each open needs its own close, on the empty lists too. The reader looks sections up by name, so
// their order in the file does not matter to it.
void writeSolution(HPISolutionXmlWriter &out, const HPIProject &p) {
  out.open(kRoot);
  out.attribute("version", std::to_string(HPISolutionFile::kFormatVersion));
  out.text("name", p.getName());
  // An empty device stands for no platform; the reader then sets none.
  out.text("device", p.getHwPlatform() ? p.getHwPlatform()->getVBNV() : "");
  writeSettings(out, p);

  out.open("filesets");
  forEach(p.getFileMgr()->createFileSetIter(nullptr), [&](HADAFileSet *set) {
    out.open("fileset");
    out.text("name", set->getName());
    out.flag("enabled", set->isEnabled());
    out.flag("compile_unit_mode", set->getCompileUnitMode());
    out.open("files");
    forEach(set->createSrcFileIter(nullptr), [&](HDDASrcFile *file) {
      out.open("file");
      out.text("path", file->getName());
      out.number("type", file->getFileType()->getId());
      out.text("library", file->getLibrary(false));
      out.flag("enabled", file->isEnabled());
      out.close();
    });
    out.close();
    out.close();
  });
  out.close();

  out.open("kernels");
  forEach(p.getKernelMgr()->createKernelIter(), [&](HPIKernel *k) {
    out.open("kernel");
    out.text("name", k->getName());
    out.text("type", HPIKernel::getTypeAsString(k->getKernelType()));
    out.text("fileset", k->getFileSet() ? k->getFileSet()->getName() : "");
    out.text("flags", k->getFlags());
    out.text("mem_port_data_width", k->getMemPortDataWidth());
    out.flag("max_memory_ports", k->getMaxMemPorts());
    out.text("profile_type", HPIKernelTypes::getProfilerTypeAsStr(k->getProfileType()));
    // On reading, only the parent folder of this path is used, passed to setKernelDirs.
    out.text("kernel_dir", k->getKernelDir());
    out.text("extracted_kpq", k->getExtractedKpq());
    out.text("generated_kpq", k->getGeneratedKpq());
    out.close();
  });
  out.close();

  out.open("binaries");
  forEach(p.getClBinaryMgr()->createClBinaryIter(), [&](HPIClBinary *b) {
    out.open("binary");
    out.text("name", b->getName());
    out.text("target", b->getTarget());
    out.text("region", b->getRegion());
    out.open("compute_units");
    forEach(b->createComputeUnitIter(), [&](HPIComputeUnit *cu) {
      out.open("compute_unit");
      out.text("name", cu->getName());
      out.text("kernel", cu->getKernel()->getName());
      out.text("debug", cu->getDebug());
      out.close();
    });
    out.close();
    out.close();
  });
  out.close();

  out.open("runs");
  forEach(p.getRunMgr()->createRunIter(), [&](HPIExpRun *r) {
    out.open("run");
    out.text("name", r->getName());
    std::string dir;
    r->getRunDir(dir);
    out.text("dir", dir);
    const HAXPFlow *flow = r->getStrategy()->getFlow();
    out.text("flow", flow->getName());
    out.text("flow_version", flow->getVersion());
    HADAFileSet *src = r->getExpInfo()->getSrcSet();
    out.text("srcset", src ? src->getName() : "");
    out.text("status", r->getStatusText());
    // A parent may be written after its child, since the reader links parents once every run
    // exists.
    out.open("parents");
    for (const HPIExpRun *parent : r->getExpInfo()->getParentRuns())
      out.text("parent", parent->getName());
    out.close();
    // Present only once the run has completed: staleness compares with it.
    if (r->getExpInfo()->hasBuiltSources()) {
      // A completed run without sources still gets an empty element, which the reader tells apart
      // from a missing one.
      out.open("built_sources");
      for (const HPIExpSourceStamp &stamp : r->getExpInfo()->getBuiltSources()) {
        out.open("file");
        out.text("path", stamp.path);
        out.number("mtime", stamp.mtime);
        out.close();
      }
      out.close();
    }
    out.open("stale_marks");
    for (const std::string &mark : r->getExpInfo()->getStaleMarks())
      out.text("mark", mark);
    out.close();
    out.close();
  });
  out.close();
  out.close();
}

} // namespace

namespace HPISolutionFile {

// A HEXError while serialising is thrown again with head in front, before any folder or file is
// touched.
HPISolutionDisk::Stamp write(const HPIProject &project, const std::string &path,
                             const std::optional<HPISolutionDisk::Stamp> &expected) {
  const std::string head = "Cannot save solution '" + project.getName() + "' to '" + path + "': ";
  // Sized by the last save: a solution changes little between saves.
  static std::atomic<std::size_t> lastSize{0};
  // The first save passes 4096; after a text of 100000 bytes the next passes 104096. Relaxed order
  // is enough, as the number is only a size hint and guards no other data.
  HPISolutionXmlWriter out(lastSize.load(std::memory_order_relaxed) + 4096);
  try {
    writeSolution(out, project);
  } catch (const HEXError &err) {
    throw HEXError(head + err.what());
  }
  const std::string text = out.take();
  lastSize.store(text.size(), std::memory_order_relaxed);

  const fs::path file(path);
  std::error_code ec;
  // A bare file name has no parent path, so there is no folder to create.
  if (!file.parent_path().empty()) {
    fs::create_directories(file.parent_path(), ec);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (ec)
      throw HEXError(head + "cannot create its folder: " + ec.message());
  }
  // expected is compared inside replaceFile, under its lock, so another process cannot save
  // between the check and the rename.
  return HPISolutionDisk::replaceFile(path, text, expected, head);
}

} // namespace HPISolutionFile
