#include "HPIBuildFiles.h"

#include "HPIProject.h"

namespace HPIBuildFiles {

HUTPlacedFolder placeFolder(const HPIProject *project, const std::string &folder) {
  return HUTPlacedFolder(project->getProjectDir(), folder);
}

void removeOwnFile(const HPIProject *project, const std::string &folder, const std::string &name) {
  const HUTPlacedFolder placed(project->getProjectDir(), folder, HUTPlacedFolder::Missing::Leave);
  if (placed.present())
    placed.removeFile(name);
}

} // namespace HPIBuildFiles
