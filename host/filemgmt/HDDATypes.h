// Source-file type ids. The commands and properties compare these numbers.
#pragma once

#include <string>

namespace HDDATypes {

enum SFTId {
  SFT_Data = 26,        // not a source; the library property does not apply
  SFT_OpenCL = 36,      // OpenCL C source
  SFT_CSource = 37,     // C or C++ source
  SFT_CHeader = 38,     // C or C++ header
  SFT_KPQContainer = 46 // kernel object container
};

// The pretty name of the type with that id; "Unknown" for any other id.
std::string getFileTypeAsStr(int id);

} // namespace HDDATypes
