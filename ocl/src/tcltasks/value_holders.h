// Holders of plain values inside a tclany: strings and numbers show as their
// formatted text.
#pragma once

#include "HTCTclEncoding.h"
#include "format_value.h"
#include "tclany.h"

#include <string>
#include <typeinfo>

namespace brx {
namespace tcltasks {
namespace detail {

// Lets a tclany carry a string, a bool, an int or an unsigned int as a copy that shows as text.
// The base template answers type(), to_tclobj() and to_string() from the one held value; the last
// two both go through format_value<T>, so the Tcl object and the string show the same text.
// clone() is left to each tclany_holder specialization, because a copy has to be made as that
// final class.
template <class T> class plain_value_holder : public tclany_iholder {
public:
  explicit plain_value_holder(const T &value) : held(value) {}
  const std::type_info &type() const override { return typeid(T); }
  Tcl_Obj *to_tclobj() const override { return string_to_tclobj(format_value<T>(held)); }
  std::string to_string() const override { return format_value<T>(held); }

  T held;
};

// A full specialization must be declared before the first use that would instantiate tclany_holder
// for this type.
template <> class tclany_holder<std::string> : public plain_value_holder<std::string> {
public:
  using plain_value_holder::plain_value_holder;
  tclany_iholder *clone() const override { return new tclany_holder(held); }
};

template <> class tclany_holder<bool> : public plain_value_holder<bool> {
public:
  using plain_value_holder::plain_value_holder;
  tclany_iholder *clone() const override { return new tclany_holder(held); }
};

template <> class tclany_holder<int> : public plain_value_holder<int> {
public:
  using plain_value_holder::plain_value_holder;
  tclany_iholder *clone() const override { return new tclany_holder(held); }
};

template <> class tclany_holder<unsigned int> : public plain_value_holder<unsigned int> {
public:
  using plain_value_holder::plain_value_holder;
  tclany_iholder *clone() const override { return new tclany_holder(held); }
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
