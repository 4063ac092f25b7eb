/*
 * Two checks on the process's surroundings: one asks the system about the current folder and turns
 * a refusal into HEXError, the other reads a parameter afresh on each call.
 */
#include "HPIEnv.h"

#include "HEXError.h"
#include "HPAParamMgr.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

void HPIEnv::validEnvironmentOrError() {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size()))
    throw HEXError(std::string("The working directory is not usable: ") + std::strerror(errno));
  // Creating a file in a folder takes search permission as well as write permission, so both are
  // asked for.
  if (access(buf.data(), W_OK | X_OK) != 0)
    throw HEXError(std::string("The working directory '") + buf.data() + "' is not writable.");
}

bool HPIEnv::isDebug() { return HPAParamMgr::getBool("general.debug"); }
