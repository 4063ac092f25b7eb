// Ports named $in, a[0], "my var", 3x, int, this, return and class, values
// named new, x.y, delete, 9z, wait, operator, a-b and one with the prefix of
// mapped names, and an output port that bears a mapped name itself. The
// bench binds each port by the identifier the description names it with,
// and computes ((((((($in ^ a[0]) + my var) ^ 3x) + int) ^ this) + return)
// ^ class) in 16 bits.
#include "names.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_names m("names");
  sc_signal<sc_uint<16>> in[8], out, ret;
  m._qrv_id__24in(in[0]);
  m._qrv_id_a_5b0_5d(in[1]);
  m._qrv_id_my_20var(in[2]);
  m._qrv_id_3x(in[3]);
  m._qrv_id_int(in[4]);
  m._qrv_id_this(in[5]);
  m._qrv_id_return(in[6]);
  m._qrv_id_class(in[7]);
  m._qrv_id__5fqrv_5fid_5fint(out);
  m.ret_result(ret);
  m.qrv_virtual_clock(clk);

  SimCheck check;
  for (std::uint16_t seed : {0, 1, 77, 0x8000, 0xffff, 12345}) {
    std::uint16_t v[8];
    for (int i = 0; i < 8; ++i)
      v[i] = static_cast<std::uint16_t>(seed * (i + 3) + i * 0x1111);
    for (int i = 0; i < 8; ++i)
      in[i].write(v[i]);
    sc_start(1, SC_NS);
    std::uint16_t acc = v[0];
    for (int k = 1; k < 8; ++k)
      acc = static_cast<std::uint16_t>(k % 2 ? acc ^ v[k] : acc + v[k]);
    check.equal(ret.read().to_uint64(), acc, "result", seed);
    check.equal(out.read().to_uint64(), acc, "output port", seed);
  }
  return check.result();
}
