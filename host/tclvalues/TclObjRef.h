// Owns one reference on a Tcl object: taken on acquire, given back on
// release, so no path forgets a decrement.
#pragma once

#include <tcl.h>

#include <utility>

class TclObjRef {
public:
  TclObjRef() = default;
  explicit TclObjRef(Tcl_Obj *obj) : obj_(obj) {
    if (obj_)
      Tcl_IncrRefCount(obj_);
  }
  TclObjRef(const TclObjRef &other) : TclObjRef(other.obj_) {}
  TclObjRef(TclObjRef &&other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
  TclObjRef &operator=(TclObjRef other) noexcept {
    std::swap(obj_, other.obj_);
    return *this;
  }
  ~TclObjRef() { reset(); }

  void reset() {
    if (obj_)
      Tcl_DecrRefCount(obj_);
    obj_ = nullptr;
  }
  Tcl_Obj *get() const { return obj_; }
  explicit operator bool() const { return obj_ != nullptr; }

private:
  Tcl_Obj *obj_ = nullptr;
};
