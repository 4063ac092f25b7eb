// The Tcl side of an option's value semantic. A semantic object implements
// both this and boost::program_options::value_semantic; the option table
// holds it through this side and the parser reaches the Boost side by
// cross-casting.
#pragma once

#include <boost/any.hpp>

#include <string>

namespace brx {
namespace tcltasks {

class itcl_value_semantic {
public:
  virtual ~itcl_value_semantic() = default;
  virtual std::string option_name() const = 0;
  virtual void set_option_name(const std::string &name) = 0;
  virtual bool is_marked() const = 0;
  virtual bool has_default() const = 0;
  virtual bool has_implicit() const = 0;
  virtual std::string default_text() const = 0;
  virtual bool is_multi_valued() const = 0;
  virtual bool is_composing() const = 0;
  virtual bool aux_flag() const = 0;
  virtual bool has_mark_text() const = 0;
  virtual std::string mark_text() const = 0;
  // The option's default when every call may read this one value in place
  // (no copy per call); null when a call needs a value of its own.
  virtual const boost::any *shared_default() const { return nullptr; }
};

} // namespace tcltasks
} // namespace brx
