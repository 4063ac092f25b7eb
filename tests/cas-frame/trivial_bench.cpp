// Compiles the trivial design's model against SystemC and the runtime
// headers, as a user's test bench would include it.
#include "add_1_a.cas.h"

#include <type_traits>

static_assert(std::is_base_of_v<sc_core::sc_module, qrv_cas_sim::Vuro_Sim_add_1_a>, "the model is a SystemC module");

int sc_main(int, char *[]) {
  std::cout << "model class " << typeid(qrv_cas_sim::Vuro_Sim_add_1_a).name() << " compiled\n";
  return 0;
}
