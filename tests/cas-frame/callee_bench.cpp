// Compiles a monitored top model with its callee and the counter header.
#include "root.cas.h"

#include <type_traits>

static_assert(std::is_base_of_v<sc_core::sc_module, qrv_cas_sim::Vuro_Sim_root>, "the top model is a SystemC module");
static_assert(std::is_base_of_v<sc_core::sc_module, qrv_cas_sim::Vuro_Sim_leaf>,
              "the callee model is a SystemC module");

int sc_main(int, char *[]) {
  std::cout << "models compiled\n";
  return 0;
}
