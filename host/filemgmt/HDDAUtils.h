// Questions about source files that depend on more than their type.
#pragma once

class HDDASrcFile;

namespace HDDAUtils {

// True for a hardware description source (Verilog, SystemVerilog, VHDL),
// told by its name's suffix.
bool isRtlFile(const HDDASrcFile *file);

} // namespace HDDAUtils
