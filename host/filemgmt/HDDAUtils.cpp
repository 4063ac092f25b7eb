/*
 * Tells hardware description files by their last suffix in lower case, since the type table has no
 * entry for them; null gives false.
 */
#include "HDDAUtils.h"

#include "HDDASrcFile.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <filesystem>

bool HDDAUtils::isRtlFile(const HDDASrcFile *file) {
  if (!file)
    return false;
  const std::string ext = boost::algorithm::to_lower_copy(std::filesystem::path(file->getName()).extension().string());
  return ext == ".v" || ext == ".sv" || ext == ".vhd" || ext == ".vhdl";
}
