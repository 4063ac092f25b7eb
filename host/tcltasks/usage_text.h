// The layout of a command's -help answer, one for the korvane commands and
// the tool shell's own, so that both read alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brx {
namespace tcltasks {

struct usage_text {
  std::string name;
  std::string description;
  std::string syntax;                                     // the whole syntax line, the name first
  std::string returns;                                    // left out when empty
  std::vector<std::pair<std::string, std::string>> words; // each word with its meaning
  std::string category;                                   // left out when empty

  std::string text() const;
};

// The -quiet word every command takes.
std::pair<std::string, std::string> quiet_word();

} // namespace tcltasks
} // namespace brx
