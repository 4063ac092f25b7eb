// Channel of a pointer argument passed to a called function.
//
// The caller writes the pointed-to value into the channel when it issues the
// call; the callee reads it through its input half and writes its result
// through its output half. Every value the channel takes is also stored back
// into the caller's variable (setBuf), so the caller sees the callee's
// writes as it would through the pointer. Caller and callee both drive the
// channel, hence the many-writer policy.
#ifndef QRV_POINTER_SIGNAL_H
#define QRV_POINTER_SIGNAL_H

#include "qrv/index.h"

#include <systemc>

#include <functional>

namespace qrv_rtl {

template <class T> class sc_pointer_signal : public sc_core::sc_signal<T, sc_core::SC_MANY_WRITERS> {
  using base = sc_core::sc_signal<T, sc_core::SC_MANY_WRITERS>;

public:
  sc_pointer_signal() : base() {}
  explicit sc_pointer_signal(const char *name) : base(name) {}

  template <class U> void setBuf(U *buf) {
    if (!buf) {
      mStoreBack = nullptr;
      return;
    }
    mStoreBack = [buf](const T &v) { *buf = convertTo<U>(v); };
  }

  using base::operator=;

  const char *kind() const override { return "sc_pointer_signal"; }

protected:
  void update() override {
    base::update();
    if (mStoreBack)
      mStoreBack(this->read());
  }

private:
  std::function<void(const T &)> mStoreBack;
};

} // namespace qrv_rtl

#endif
