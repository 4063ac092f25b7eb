/*
 * Lays out the help fields as one string in fixed section order; text() adds no -quiet entry
 * itself, so callers append quiet_word() to the words.
 */
#include "usage_text.h"

#include <sstream>

namespace brx {
namespace tcltasks {

std::string usage_text::text() const {
  std::ostringstream out;
  out << name << "\n\n";
  out << "Description:\n" << description << "\n\n";
  out << "Syntax:\n" << syntax << "\n\n";
  if (!returns.empty())
    out << "Returns:\n" << returns << "\n\n";
  out << "Usage:\n";
  // Entries keep the vector's order; only a meaning's first line is indented.
  for (const auto &word : words)
    out << "  " << word.first << "\n      " << word.second << "\n";
  // Word entries end in a single newline, so this section brings its own blank line.
  if (!category.empty())
    out << "\nCategories:\n" << category << "\n";
  return out.str();
}

std::pair<std::string, std::string> quiet_word() {
  return {"-quiet", "Hold back the command's messages; errors still fail the command"};
}

} // namespace tcltasks
} // namespace brx
