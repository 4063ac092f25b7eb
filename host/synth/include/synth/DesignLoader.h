#pragma once

#include "synth/Design.h"
#include "synth/DesignError.h"

#include <memory>
#include <string>

namespace synth {

// Current version of the design-file format.
constexpr int kDesignFormatVersion = 1;

// Reads a design file (JSON, see docs/design-format.md). Throws DesignError
// with the file name and the place in the file on any fault.
std::unique_ptr<Design> loadDesignFile(const std::string &path);
// The same for a text; sourceName names it in messages.
std::unique_ptr<Design> parseDesign(const std::string &text, const std::string &sourceName = "<design>");

} // namespace synth
