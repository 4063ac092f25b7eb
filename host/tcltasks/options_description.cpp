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
  names_.push_back(options_.back()->name);
  hasQuiet_ = hasQuiet_ || name == "quiet";
  return *this;
}

const options_description::option *options_description::find(const std::string &name) const {
  const int k = index_of(name);
  return k < 0 ? nullptr : options_[static_cast<std::size_t>(k)].get();
}

int options_description::index_of(std::string_view name) const {
  for (std::size_t k = 0; k < names_.size(); ++k)
    if (same_option_name(names_[k], name))
      return static_cast<int>(k);
  return -1;
}

} // namespace tcltasks
} // namespace brx
