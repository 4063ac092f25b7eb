// The Tcl side of an option's value semantic. A semantic object implements
// both this and boost::program_options::value_semantic; the option table
// holds it through this side and the parser reaches the Boost side by
// cross-casting.
#pragma once

#include <tcl.h>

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
  // The value of an option given without a word, when every call may read
  // this one value in place; null when a call needs a value of its own.
  virtual const boost::any *shared_implicit() const { return nullptr; }
  // Parses one occurrence from its word's own object (null for an option
  // given without a word) as the Boost side's parse() would, without the
  // word's text copied into a token list. False leaves the store untouched
  // and asks for the Boost side.
  virtual bool parse_word(boost::any &, Tcl_Obj *) const { return false; }
};

} // namespace tcltasks
} // namespace brx
