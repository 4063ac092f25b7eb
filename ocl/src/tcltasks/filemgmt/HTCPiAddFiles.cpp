// korvane::add_files: add host or kernel source files.

#include "HTCPiFileMgmtInit.h"

#include "HTCCommandFamily.h"

#include "ComMsgMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDATypeMgr.h"
#include "HDGUIStatus.h"
#include "HPIKernel.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HSTVector.h"
#include "HUTFileLookup.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiAddFilesTag1 {};
struct HTCPiAddFilesTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddFilesTag1, HTCPiAddFilesTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiAddFilesTag1, HTCPiAddFilesTag2>;

using FileNames = tcl_collection<HSTVector<std::string>>;
using SrcFiles = tcl_collection<HSTVector<HDDASrcFile *>>;

// The word of a kernel kind in messages, and whether a source-file type id
// suits that kind; kinds without a word take every type.
const char *kindWord(int kind) {
  switch (kind) {
  case HPIKernel::KT_C:
    return "c";
  case HPIKernel::KT_CLC:
    return "clc";
  case HPIKernel::KT_IP:
    return "ip";
  default:
    return nullptr;
  }
}

bool acceptsType(int kind, int id) {
  switch (kind) {
  case HPIKernel::KT_C:
    return id == HDDATypes::SFT_CSource || id == HDDATypes::SFT_CHeader;
  case HPIKernel::KT_CLC:
    return id == HDDATypes::SFT_OpenCL || id == HDDATypes::SFT_CHeader;
  case HPIKernel::KT_IP:
    return id == HDDATypes::SFT_KPQContainer;
  default:
    return true;
  }
}

class HTCPiAddFilesTask : public HTCITaskHelper<HTCPiAddFilesTask, null_tag> {
public:
  static const char *fullName() { return "korvane::add_files"; }
  std::string short_name(const std::string &) const override { return "add_files"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiAddFilesTask::execute(Tcl_Interp *interp) {
  HPIKernel *kernel = get_value<HPIKernel *>(*this, "kernel");
  FileNames files = get_value<FileNames>(*this, "files");
  HSTVector<std::string> &names = files.container();
  if (names.empty())
    throw HTCErrors::command_failed("At least one file must be specified to read_vhdl");
  const int kind = kernel ? static_cast<int>(kernel->getKernelType()) : HPIKernel::KT_Unknown;
  const char *label = kernel ? "kernel" : "host";

  if (kind == HPIKernel::KT_IP) {
    // An IP kernel before its first file has no file set: it holds none.
    const HADAFileSet *existing = kernel->getFileSet();
    const std::size_t count = existing ? existing->srcFileCount(nullptr) : 0;
    if (count + names.size() > 1)
      throw HTCErrors::command_failed("An IP kernel may only have one source file");
  }

  // Every name is checked before anything is added, so a bad one leaves the
  // solution as it was. One lookup for the call: the working directory and
  // each folder's canonical form are taken once, each file's status once.
  std::string container;
  HUTFileLookup lookup;
  std::vector<const HDDASrcFileType *> types;
  types.reserve(names.size());
  for (std::string &name : names) {
    const HUTFileLookup::Status status = lookup.canonicalise(name);
    if (!status.exists)
      throw HTCErrors::command_failed("File '" + name + "' does not exist");
    if (status.isDir)
      throw HTCErrors::command_failed("File '" + name + "' is a directory");
    types.push_back(HDDATypeMgr::getGlobal()->getDefaultSFT(name));
    const int id = types.back()->getId();
    if (!kernel || !kindWord(kind))
      continue;
    if (acceptsType(kind, id)) {
      if (kind == HPIKernel::KT_IP)
        container = name;
      continue;
    }
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::CriticalWarning, "@60-437@%s%s%s",
                       {name, kindWord(kind), kernel->getName()});
    if (kind == HPIKernel::KT_IP)
      throw HTCErrors::command_failed("Only KPQ file type is supported for rtl kernel");
  }

  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  HADAFileSet *target = solution->createAndGetHostSrcSet();
  if (kernel)
    target = kernel->createAndGetFileSet();
  // The names are checked files now: added one by one, a name already in
  // the set (or twice in this call) is skipped, as the set does.
  SrcFiles added = SrcFiles::create();
  HSTVector<HDDASrcFile *> &addedFiles = added.container();
  const HDGUIStatus &progress = getGuiStatus();
  for (std::size_t i = 0; i < names.size() && !progress.isCancelled(); ++i)
    if (HDDASrcFile *file = target->addSrcFile(names[i], types[i], "", true))
      addedFiles.push_back(file);
  added.base()->invalidate_tcllist();

  if (kind == HPIKernel::KT_IP) {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@60-438@", {});
    try {
      kernel->setKernelDirs(solution->getKernelsDir());
      kernel->extractKPQ(container);
      kernel->setGeneratedKpq(container);
    } catch (...) {
      // The container was not taken: the kernel stays without a file, as
      // it is on disk.
      target->removeSrcFiles(added.container());
      throw;
    }
  }

  if (kernel)
    kernel->setDirty(true);
  else
    solution->setDirty(true);
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);

  for (HDDASrcFile *file : added.container())
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-234@%s%s", {label, file->getName()});
  return set_collection_result(interp, added);
}

class HTCPiAddFilesFactory : public HTCIFactoryHelper<HTCPiAddFilesTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiAddFilesTask>("Add host or kernel source files", "list of file objects that were added");
  table.add_options();
  table.add_option("files", (new List<FileNames>()), HTCTclTaskOptions::OptionDescription("C source file name(s)", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel that the files are added to", 0));
  HTCPositional<HTCPiAddFilesTask>().add("files", -1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiAddFiles::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddFilesFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddFilesTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiAddFiles::uninit() { task_manager::unregisterFactory(HTCPiAddFilesTask::fullName()); }
