// A constant table local to the top, read by a constant element and through
// an address: s = lk[idx] + lk[1] with the table {7, -9, 300, 12} of i16.
#include "localtable.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_localtable m("localtable");
  Handshake hs;
  sc_signal<sc_uint<8>> idx;
  sc_signal<sc_uint<16>> ret;
  hs.bind(m, clk, reset);
  m.idx(idx), m.ret_result(ret);

  reset.write(SC_LOGIC_1);
  hs.start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_0);
  sc_start(20, SC_NS);

  const std::int16_t table[] = {7, -9, 300, 12};
  SimCheck check;
  for (unsigned i = 0; i < 4; ++i) {
    idx.write(i);
    check.that(hs.call(), "call finished");
    const auto want = static_cast<std::uint16_t>(table[i] + table[1]);
    check.equal(ret.read().to_uint64(), want, "lk[idx] + lk[1]", i);
  }
  return check.result();
}
