/*
 * Builds a command's option table one option at a time. add_option checks the semantic, stores the
 * option and rebuilds the hash index, so find sees it at once. Options, name views and index
 * entries share one numbering by place.
 */
#include "options_description.h"

#include "HTCErrors.h"

namespace brx {
namespace tcltasks {

options_description::options_description(const std::string &caption, const std::string &returnText)
    : caption_(caption), returnText_(returnText) {}

options_description &options_description::add_option(const std::string &name, itcl_value_semantic *semantic,
                                                     const HTCTclTaskOptions::OptionDescription &record) {
  std::unique_ptr<itcl_value_semantic> owned(semantic);
  if (!owned)
    throw HTCErrors::error("Option '-" + name + "' has no value semantic.");
  if (find(name))
    return *this;
  auto *boostSide = dynamic_cast<const boost::program_options::value_semantic *>(owned.get());
  if (!boostSide)
    throw HTCErrors::error("Option '-" + name + "' has no parsable value semantic.");
  owned->set_option_name(name);
  auto opt = std::make_unique<option>(option{name, std::move(owned), boostSide, record});
  options_.push_back(std::move(opt));
  // The view must be of the stored name, whose heap address stays put as options_ grows.
  names_.push_back(options_.back()->name);
  hasQuiet_ = hasQuiet_ || name == "quiet";
  rebuildIndex();
  return *this;
}

const options_description::option *options_description::find(const std::string &name) const {
  const int k = index_of(name);
  return k < 0 ? nullptr : options_[static_cast<std::size_t>(k)].get();
}

void options_description::rebuildIndex() {
  // Stays a power of two so that size - 1 works as a mask: 8 names fit 16 entries, 9 need 32.
  std::size_t size = 16;
  while (size < 2 * names_.size())
    size *= 2;
  index_.assign(size, 0);
  for (std::size_t k = 0; k < names_.size(); ++k) {
    std::size_t h = nameHash(names_[k]) & (size - 1);
    // On a collision, steps to the next entry and wraps, the same path index_of follows.
    while (index_[h])
      h = (h + 1) & (size - 1);
    index_[h] = static_cast<std::uint16_t>(k + 1);
  }
}

} // namespace tcltasks
} // namespace brx
