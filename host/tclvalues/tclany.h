// The framework's typed value holder: any value, held through a holder
// object that knows how to show the value to Tcl. Holders for the value
// types in use are specialisations of detail::tclany_holder, supplied where
// the type is known (the extension's binding layer).
#pragma once

#include <tcl.h>

#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

namespace brx {
namespace tcltasks {

namespace detail {

class tclany_iholder {
public:
  virtual ~tclany_iholder() = default;
  virtual const std::type_info &type() const = 0;
  virtual tclany_iholder *clone() const = 0;
  virtual Tcl_Obj *to_tclobj() const = 0;
  virtual std::string to_string() const = 0;
};

// Specialised per value type; each specialisation derives from
// tclany_iholder, holds one value in a member `held` and is constructible
// from a const reference to it.
template <class T> class tclany_holder;

} // namespace detail

class bad_tclany_cast : public std::bad_cast {
public:
  const char *what() const noexcept override {
    return "brx::tcltasks::bad_tclany_cast: failed conversion using brx::tcltasks::any_cast";
  }
};

class tclany {
public:
  tclany() = default;
  template <class T> explicit tclany(const T &value) : holder_(new detail::tclany_holder<T>(value)) {}
  // Adopts a holder made elsewhere (type information's to_tclany).
  explicit tclany(detail::tclany_iholder *holder) : holder_(holder) {}
  tclany(const tclany &other) : holder_(other.holder_ ? other.holder_->clone() : nullptr) {}
  tclany(tclany &&other) noexcept = default;
  tclany &operator=(tclany other) noexcept {
    holder_.swap(other.holder_);
    return *this;
  }

  bool empty() const { return !holder_; }
  const std::type_info &type() const { return holder_ ? holder_->type() : typeid(void); }
  const detail::tclany_iholder *holder() const { return holder_.get(); }
  // The value's Tcl object; null when empty.
  Tcl_Obj *to_tclobj() const { return holder_ ? holder_->to_tclobj() : nullptr; }
  std::string to_string() const { return holder_ ? holder_->to_string() : std::string(); }

  template <class T> friend const T *any_cast(const tclany *value) noexcept;

private:
  std::unique_ptr<detail::tclany_iholder> holder_;
};

template <class T> const T *any_cast(const tclany *value) noexcept {
  if (!value || value->empty() || value->type() != typeid(T))
    return nullptr;
  return &static_cast<const detail::tclany_holder<T> *>(value->holder_.get())->held;
}

template <class T> T any_cast(const tclany &value) {
  const T *held = any_cast<T>(&value);
  if (!held)
    throw bad_tclany_cast();
  return *held;
}

inline std::ostream &operator<<(std::ostream &os, const tclany &value) { return os << value.to_string(); }

} // namespace tcltasks
} // namespace brx
