// Element access of the ports on memory-like channels.
//
// A port on an array channel (plain memory, ping-pong memory) offers the
// expression forms generated code uses, p.read(i) and p.write(i, v), turning
// any index type into the channel's index and any value into the element
// type before the call reaches the channel.
#ifndef QRV_MEM_PORT_H
#define QRV_MEM_PORT_H

#include "qrv/index.h"

#include <systemc>

#include <cstdint>

namespace qrv_rtl {

template <class T, class IF> class sc_mem_port_base : public sc_core::sc_port<IF> {
  using base = sc_core::sc_port<IF>;

public:
  sc_mem_port_base() : base() {}
  explicit sc_mem_port_base(const char *name) : base(name) {}

  template <class I> T read(const I &index) const { return (*this)->read(toIndex(index)); }
  template <class I, class V> void write(const I &index, const V &value) {
    (*this)->write(toIndex(index), convertTo<T>(value));
  }
  std::uint64_t size() const { return (*this)->size(); }
};

} // namespace qrv_rtl

#endif
