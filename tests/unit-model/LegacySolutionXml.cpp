/*
 * Builds the solution file as a property tree in memory and prints it as indented XML.
 * solutionTree walks the file sets, kernels, binaries and runs in the order their managers
 * iterate, settingsTree supplies the project settings, and legacySolutionXml puts the result under
 * the root element. Element values go in through the put helpers, which fix the text form of
 * booleans, integers and floats. Elements come out in the order they were added, so the order of
 * calls here is the order of the file.
 */
#include "LegacySolutionXml.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPISolutionFile.h"
#include "HPLPlatform.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>

namespace pt = boost::property_tree;

namespace {

// add appends where put would overwrite, so a repeated key such as dsa or parent gives one element
// per call. The tree reads a dot in a key as a path separator, so keys must be plain names without
// dots.
void putText(pt::ptree &node, const std::string &key, const std::string &value) {
  // XML cannot carry a NUL; refuse rather than write a file we cannot read.
  if (value.find('\0') != std::string::npos)
    throw HEXError("the value of '" + key + "' holds a NUL character");
  node.add(key, value);
}

void putBool(pt::ptree &node, const std::string &key, bool value) { node.add(key, value ? "true" : "false"); }

void putInt(pt::ptree &node, const std::string &key, long value) { node.add(key, std::to_string(value)); }

// The classic locale keeps the decimal sign a '.' whatever the global locale is. max_digits10 is 9
// for an IEEE float, enough to read back the very same value: 0.1f is written as 0.100000001.
void putFloat(pt::ptree &node, const std::string &key, float value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(std::numeric_limits<float>::max_digits10);
  out << value;
  node.add(key, out.str());
}

pt::ptree settingsTree(const HPIProject &p) {
  pt::ptree s;
  putText(s, "host_cflags", p.getHostCflags());
  putText(s, "ppc_host_cflags", p.getPowerPcHostCflags());
  putInt(s, "num_jobs", p.getNumJobs());
  putText(s, "lsf_string", p.getLsfString());
  putBool(s, "gcc_host_compile", p.getGccHostCompile());
  putFloat(s, "kernel_compiler_margin", p.getKernelCompilerMargin());
  putText(s, "hls_pre_tcl", p.getHlsPreTcl());
  putText(s, "hls_post_tcl", p.getHlsPostTcl());
  const HPIProjectAttrs &a = *p.getProjectAttrs();
  putText(s, "debug", HPIProjectAttrs::getDebugTypeAsStr(a.getDebug()));
  putText(s, "platform_repo_paths", a.getPlatformRepoPaths());
  // The parent element is added even when the list is empty.
  pt::ptree &dsas = s.add_child("valid_dsas", pt::ptree());
  for (const HPLPlatform *platform : a.getValidDSAs())
    putText(dsas, "dsa", platform->getVBNV());
  pt::ptree &params = s.add_child("morvik_params", pt::ptree());
  // Name and value become child elements of their own. Used as a tag, a parameter name with a dot
  // would be split into a path, and other characters would give invalid XML.
  for (const auto &entry : a.getMorvikParams()) {
    pt::ptree &param = params.add_child("param", pt::ptree());
    putText(param, "name", entry.first);
    putText(param, "value", entry.second);
  }
  pt::ptree &props = s.add_child("morvik_props", pt::ptree());
  for (const MorvikProp &mp : a.getMorvikProps()) {
    pt::ptree &prop = props.add_child("prop", pt::ptree());
    putText(prop, "kind", mp.getKind());
    putText(prop, "object", mp.getObject());
    putText(prop, "name", mp.getName());
    putText(prop, "value", mp.getValue());
  }
  return s;
}

// Takes ownership of the iterator, which must not be null. The unique_ptr deletes it even when f
// throws, as putText does on a NUL.
template <class T, class F> void forEach(HSTFwdIter<T> *iter, F f) {
  std::unique_ptr<HSTFwdIter<T>> owner(iter);
  while (owner->more())
    f(owner->next());
}

pt::ptree solutionTree(const HPIProject &p) {
  pt::ptree s;
  // The tree holds attributes under the xmlattr child, so this becomes a version attribute of the
  // root element and not an element.
  s.put("<xmlattr>.version", HPISolutionFile::kFormatVersion);
  putText(s, "name", p.getName());
  // A project without a platform still gets a device element, with empty text.
  putText(s, "device", p.getHwPlatform() ? p.getHwPlatform()->getVBNV() : "");
  s.add_child("settings", settingsTree(p));

  // add_child returns a reference to the node inside s. Held by value, it would be a copy, and
  // whatever is added below would be missing from the output.
  pt::ptree &sets = s.add_child("filesets", pt::ptree());
  forEach(p.getFileMgr()->createFileSetIter(nullptr), [&](HADAFileSet *set) {
    pt::ptree &node = sets.add_child("fileset", pt::ptree());
    putText(node, "name", set->getName());
    putBool(node, "enabled", set->isEnabled());
    putBool(node, "compile_unit_mode", set->getCompileUnitMode());
    pt::ptree &files = node.add_child("files", pt::ptree());
    // No filter is passed, so disabled files are written too, and the enabled element tells them
    // apart.
    forEach(set->createSrcFileIter(nullptr), [&](HDDASrcFile *file) {
      pt::ptree &f = files.add_child("file", pt::ptree());
      putText(f, "path", file->getName());
      putInt(f, "type", file->getFileType()->getId());
      // With false the result is only the library set on the file itself, empty when there is
      // none. Asking with true would write the default library as if it had been chosen for the
      // file.
      putText(f, "library", file->getLibrary(false));
      putBool(f, "enabled", file->isEnabled());
    });
  });

  pt::ptree &kernels = s.add_child("kernels", pt::ptree());
  forEach(p.getKernelMgr()->createKernelIter(), [&](HPIKernel *k) {
    pt::ptree &node = kernels.add_child("kernel", pt::ptree());
    putText(node, "name", k->getName());
    putText(node, "type", HPIKernel::getTypeAsString(k->getKernelType()));
    putText(node, "fileset", k->getFileSet() ? k->getFileSet()->getName() : "");
    putText(node, "flags", k->getFlags());
    putText(node, "mem_port_data_width", k->getMemPortDataWidth());
    putBool(node, "max_memory_ports", k->getMaxMemPorts());
    putText(node, "profile_type", HPIKernelTypes::getProfilerTypeAsStr(k->getProfileType()));
    putText(node, "kernel_dir", k->getKernelDir());
    putText(node, "extracted_kpq", k->getExtractedKpq());
    putText(node, "generated_kpq", k->getGeneratedKpq());
  });

  pt::ptree &binaries = s.add_child("binaries", pt::ptree());
  forEach(p.getClBinaryMgr()->createClBinaryIter(), [&](HPIClBinary *b) {
    pt::ptree &node = binaries.add_child("binary", pt::ptree());
    putText(node, "name", b->getName());
    putText(node, "target", b->getTarget());
    putText(node, "region", b->getRegion());
    pt::ptree &units = node.add_child("compute_units", pt::ptree());
    forEach(b->createComputeUnitIter(), [&](HPIComputeUnit *cu) {
      pt::ptree &u = units.add_child("compute_unit", pt::ptree());
      putText(u, "name", cu->getName());
      // Links between objects are written as names, here the kernel and further down the source
      // set and parent runs, so they are clear only while names are unique within their kind.
      putText(u, "kernel", cu->getKernel()->getName());
      putText(u, "debug", cu->getDebug());
    });
  });

  pt::ptree &runs = s.add_child("runs", pt::ptree());
  forEach(p.getRunMgr()->createRunIter(), [&](HPIExpRun *r) {
    pt::ptree &node = runs.add_child("run", pt::ptree());
    putText(node, "name", r->getName());
    std::string dir;
    r->getRunDir(dir);
    putText(node, "dir", dir);
    const HAXPFlow *flow = r->getStrategy()->getFlow();
    putText(node, "flow", flow->getName());
    putText(node, "flow_version", flow->getVersion());
    HADAFileSet *src = r->getExpInfo()->getSrcSet();
    putText(node, "srcset", src ? src->getName() : "");
    putText(node, "status", r->getStatusText());
    pt::ptree &parents = node.add_child("parents", pt::ptree());
    for (const HPIExpRun *parent : r->getExpInfo()->getParentRuns())
      putText(parents, "parent", parent->getName());
    // Present only once the run has completed: staleness compares with it.
    if (r->getExpInfo()->hasBuiltSources()) {
      // A completed run without sources still gets this element, empty, which differs from the
      // missing element of a run that has not completed.
      pt::ptree &built = node.add_child("built_sources", pt::ptree());
      for (const HPIExpSourceStamp &stamp : r->getExpInfo()->getBuiltSources()) {
        pt::ptree &f = built.add_child("file", pt::ptree());
        putText(f, "path", stamp.path);
        // Goes through to_string directly, so the time is not first converted to the long that
        // putInt takes.
        putText(f, "mtime", std::to_string(stamp.mtime));
      }
    }
    pt::ptree &marks = node.add_child("stale_marks", pt::ptree());
    for (const std::string &mark : r->getExpInfo()->getStaleMarks())
      putText(marks, "mark", mark);
  });
  return s;
}

} // namespace

std::string legacySolutionXml(const HPIProject &project) {
  pt::ptree doc;
  pt::ptree tree = solutionTree(project);
  // The root is added empty and then swapped with the finished tree, which moves the content in
  // without copying each node.
  doc.add_child("kelq_solution", pt::ptree()).swap(tree);
  std::ostringstream text;
  // write_xml escapes markup characters in the values, which is why putText can store them as they
  // are. The settings indent by two spaces per level.
  pt::write_xml(text, doc, pt::xml_writer_make_settings<std::string>(' ', 2));
  return text.str();
}
