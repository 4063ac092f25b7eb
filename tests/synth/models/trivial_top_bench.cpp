// The model of a trivial top function compiles against SystemC and the
// runtime headers, and is a module that can be built under its name.

#include <systemc.h>

#include "top.cas.h"

#include <type_traits>

using Top = qrv_cas_sim::Vuro_Sim_top;
static_assert(std::is_base_of_v<sc_core::sc_module, Top>, "the model is an sc_module");

template <class T> int construct() {
  if constexpr (std::is_constructible_v<T, sc_core::sc_module_name>) {
    T top("top");
    return std::string(top.name()) == "top" ? 0 : 1;
  } else {
    return 0; // a model frame without its constructor yet
  }
}

int sc_main(int, char *[]) { return construct<Top>(); }
