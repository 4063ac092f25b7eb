// Conversion of the index and value expressions that generated models pass
// to the memory channels. A model indexes with whatever type its datapath
// holds (C integers, sc_uint, sc_biguint, sc_lv), so the channels accept any
// of them and convert here, in one place.
#ifndef QRV_INDEX_H
#define QRV_INDEX_H

#include <systemc>

#include <cstdint>
#include <string>
#include <type_traits>

namespace qrv_rtl {

template <class I> inline std::uint64_t toIndex(const I &i) {
  if constexpr (std::is_convertible_v<I, std::uint64_t>)
    return static_cast<std::uint64_t>(i);
  else
    return i.to_uint64();
}

// Assigns through the target type's own conversion, so a model may store a
// wider or differently typed value, as its datapath does on a plain variable.
template <class T, class V> inline T convertTo(const V &v) {
  T t{};
  t = v;
  return t;
}

// An index outside the array is a fault of the model under simulation, not
// of the simulator: it is reported through SystemC and the access is dropped
// rather than touching memory that does not belong to the array.
inline bool checkIndex(const char *what, std::uint64_t index, std::uint64_t size) {
  if (index < size)
    return true;
  std::string msg = std::string(what) + ": index " + std::to_string(index) + " is outside an array of " +
                    std::to_string(size) + " elements";
  SC_REPORT_ERROR("qrv_rtl/index", msg.c_str());
  return false;
}

} // namespace qrv_rtl

#endif
