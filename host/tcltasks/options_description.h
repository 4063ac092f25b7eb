// A command's option table and its positional table.
#pragma once

#include "HTCTclTaskOptions.h"
#include "itcl_value_semantic.h"

#include <boost/program_options/positional_options.hpp>
#include <boost/program_options/value_semantic.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brx {
namespace tcltasks {

class options_description {
public:
  struct option {
    std::string name;
    std::unique_ptr<itcl_value_semantic> semantic;
    const boost::program_options::value_semantic *boost_semantic;
    HTCTclTaskOptions::OptionDescription record;
  };

  explicit options_description(const std::string &caption = "dummy", const std::string &returnText = "");
  options_description(const options_description &) = delete;
  options_description &operator=(const options_description &) = delete;

  options_description &add_options() { return *this; }
  // Takes ownership of the semantic and names it after the option. A second
  // option of the same name is refused: the first one stays and the new
  // semantic is released, so a table never holds two entries for one name.
  // Throws HTCErrors::error when the semantic has no Boost side.
  options_description &add_option(const std::string &name, itcl_value_semantic *semantic,
                                  const HTCTclTaskOptions::OptionDescription &record);

  const std::string &description() const { return caption_; }
  const std::string &return_text() const { return returnText_; }
  const std::vector<std::unique_ptr<option>> &options() const { return options_; }
  const option *find(const std::string &name) const;
  // The option's place in the table, or -1.
  int index_of(std::string_view name) const;
  // True when the table has an option of its own named "quiet".
  bool has_quiet() const { return hasQuiet_; }
  // The options' names in table order, side by side so that a lookup by
  // name reads one array and not every option.
  const std::vector<std::string_view> &names() const { return names_; }

private:
  std::string caption_;
  std::string returnText_;
  std::vector<std::unique_ptr<option>> options_;
  std::vector<std::string_view> names_; // views of options_[k]->name
  // Open-addressed index of names_ by nameHash: place + 1, 0 for a free
  // entry; at least half of it is free, so a lookup ends after a probe or two.
  std::vector<std::uint16_t> index_;
  bool hasQuiet_ = false;

  static std::size_t nameHash(std::string_view name) {
    return name.empty() ? 0
                        : name.size() * 31u + static_cast<unsigned char>(name.front()) * 7u +
                              static_cast<unsigned char>(name.back());
  }
  void rebuildIndex();
};

inline bool same_option_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

inline int options_description::index_of(std::string_view name) const {
  if (index_.empty())
    return -1;
  const std::size_t mask = index_.size() - 1;
  for (std::size_t h = nameHash(name) & mask;; h = (h + 1) & mask) {
    const int k = static_cast<int>(index_[h]) - 1;
    if (k < 0 || same_option_name(names_[static_cast<std::size_t>(k)], name))
      return k;
  }
}

// Counts: 1 takes one word, 0 none, -1 every remaining word.
class positional_options_description : public boost::program_options::positional_options_description {};

} // namespace tcltasks
} // namespace brx
