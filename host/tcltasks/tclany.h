// The framework's typed value holder: values converted from Tcl, elements
// of untyped collections and objects handed to the property framework
// travel in it. Holders for each value type are supplied by their users.
#pragma once

#include <tcl.h>

#include <memory>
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

// One holder per value type. Its two conversions are defined where the
// type's conversions live, as explicit specialisations of the members:
//   template <> Tcl_Obj *tclany_holder<X *>::to_tclobj() const { ... }
template <class T> class tclany_holder : public tclany_iholder {
public:
  explicit tclany_holder(const T &value) : value_(value) {}
  const std::type_info &type() const override { return typeid(T); }
  tclany_iholder *clone() const override { return new tclany_holder(value_); }
  Tcl_Obj *to_tclobj() const override;
  std::string to_string() const override;
  const T &value() const { return value_; }

private:
  T value_;
};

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
  // Takes ownership of the holder.
  explicit tclany(detail::tclany_iholder *holder) : holder_(holder) {}
  tclany(const tclany &other) : holder_(other.holder_ ? other.holder_->clone() : nullptr) {}
  tclany(tclany &&) noexcept = default;
  tclany &operator=(const tclany &other) {
    if (this != &other)
      holder_.reset(other.holder_ ? other.holder_->clone() : nullptr);
    return *this;
  }
  tclany &operator=(tclany &&) noexcept = default;

  bool empty() const { return !holder_; }
  const std::type_info &type() const { return holder_ ? holder_->type() : typeid(void); }
  const detail::tclany_iholder *holder() const { return holder_.get(); }
  detail::tclany_iholder *holder() { return holder_.get(); }

private:
  std::unique_ptr<detail::tclany_iholder> holder_;
};

// The held value of type T; throws bad_tclany_cast for another type.
template <class T> const T &any_cast(const tclany &a) {
  if (a.empty() || a.type() != typeid(T))
    throw bad_tclany_cast();
  return static_cast<const detail::tclany_holder<T> *>(a.holder())->value();
}

} // namespace tcltasks
} // namespace brx
