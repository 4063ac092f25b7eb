// A bench of two translation units that both include the top's header, which
// defines the design's constant table taps: the program links, and both
// units see one table. globals(k) = (taps[2] + taps[7]) * k in 16 bits.
#include "globals.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

// bench_globals_b.cpp: reads the table from the other unit.
std::uint64_t tapFromOtherUnit(unsigned i);
const void *tableAddressInOtherUnit();

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  sc_signal<sc_uint<16>> k, ret;
  Vuro_Sim_globals m("globals");
  m._cas_clk(clk), m._cas_reset(reset), m._cas_start(start), m._cas_done(done);
  m.k(k), m.ret_result(ret);

  reset.write(SC_LOGIC_1);
  start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_0);

  const std::int16_t taps_[] = {3, 1, 4, 1, 5, 9, 2, -6};
  SimCheck check;
  check.that(tableAddressInOtherUnit() == static_cast<const void *>(&taps), "one table in the program");
  for (std::uint16_t in : {0, 1, 7, 1000, 0xffff}) {
    k.write(in);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
    start.write(SC_LOGIC_1);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
    start.write(SC_LOGIC_0);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "done");
    const auto want = static_cast<std::uint16_t>((taps_[2] + taps_[7]) * in);
    check.equal(ret.read().to_uint64(), want, "(taps[2] + taps[7]) * k", in);
  }
  for (unsigned i = 0; i < 8; ++i)
    check.equal(tapFromOtherUnit(i), static_cast<std::uint16_t>(taps_[i]), "taps seen by the other unit", i);
  return check.result();
}
