// Simulates the generated models of the control-flow designs: an adder over
// interface reads, a loop with phi nodes and a back edge, an operation over
// three states, a combinational function, a switch with a branch-dependent
// result, a constant table held by the module, an in-out pointer and a
// combinational function with outputs only, run by its virtual clock, and a
// function returning a structure, and a value kept in a scalar allocation
// and overwritten by a guarded store. Every expected value is computed here from the C
// semantics of the function.
#include "adder.cas.h"
#include "spill.cas.h"
#include "divmod.cas.h"
#include "incp.cas.h"
#include "konst.cas.h"
#include "lut.cas.h"
#include "mixcomb.cas.h"
#include "mul3.cas.h"
#include "pick.cas.h"
#include "sumloop.cas.h"

#include "SimCheck.h"

#include <cstdint>
#include <vector>

using namespace qrv_cas_sim;

// Builds all the models on one clock and one reset, then runs them in turn. The models with a
// Handshake are driven by writing inputs, calling it and reading the result; mixcomb and konst
// have no handshake and are just given the clock. SimCheck gathers the outcomes, and its result
// becomes the exit code.
int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset("reset");

  Vuro_Sim_adder adder("adder");
  Handshake adderHs;
  sc_signal<sc_uint<32>> adderA, adderB, adderR;
  adderHs.bind(adder, clk, reset);
  adder.a(adderA);
  adder.b(adderB);
  adder.ret_result(adderR);

  Vuro_Sim_sumloop loop("sumloop");
  Handshake loopHs;
  sc_signal<sc_uint<32>> loopN, loopR;
  loopHs.bind(loop, clk, reset);
  loop.n(loopN);
  loop.ret_result(loopR);

  Vuro_Sim_mul3 mul3("mul3");
  Handshake mulHs;
  sc_signal<sc_uint<64>> mulA, mulB, mulR;
  mulHs.bind(mul3, clk, reset);
  mul3.a(mulA);
  mul3.b(mulB);
  mul3.ret_result(mulR);

  Vuro_Sim_pick pick("pick");
  Handshake pickHs;
  sc_signal<sc_uint<8>> pickSel;
  sc_signal<sc_uint<32>> pickX, pickR;
  pickHs.bind(pick, clk, reset);
  pick.sel(pickSel);
  pick.x(pickX);
  pick.ret_result(pickR);

  Vuro_Sim_mixcomb comb("mixcomb");
  sc_signal<sc_uint<16>> combX, combY, combR;
  comb.x(combX);
  comb.y(combY);
  comb.ret_result(combR);
  comb.qrv_virtual_clock(clk);

  Vuro_Sim_lut lut("lut");
  Handshake lutHs;
  sc_signal<sc_uint<8>> lutIdx;
  sc_signal<sc_uint<16>> lutR;
  lutHs.bind(lut, clk, reset);
  lut.idx(lutIdx);
  lut.ret_result(lutR);

  Vuro_Sim_incp incp("incp");
  Handshake incpHs;
  sc_signal<sc_uint<32>> incpIn, incpOut;
  incpHs.bind(incp, clk, reset);
  incp.p_qrv_i(incpIn);
  incp.p_qrv_o(incpOut);

  Vuro_Sim_konst konst("konst");
  sc_signal<sc_uint<8>> konstOut;
  konst.o(konstOut);
  konst.qrv_virtual_clock(clk);

  Vuro_Sim_divmod divmod("divmod");
  Handshake divmodHs;
  sc_signal<sc_uint<32>> divmodN, divmodQ;
  sc_signal<sc_uint<8>> divmodD, divmodR;
  divmodHs.bind(divmod, clk, reset);
  divmod.n(divmodN);
  divmod.d(divmodD);
  divmod.ret_result(divmodQ);
  divmod.ret_result1(divmodR);

  Vuro_Sim_spill spill("spill");
  Handshake spillHs;
  sc_signal<sc_uint<32>> spillA, spillR;
  sc_signal<sc_uint<8>> spillS;
  spillHs.bind(spill, clk, reset);
  spill.a(spillA);
  spill.s(spillS);
  spill.ret_result(spillR);

  // Every model above is constructed and bound before this point, since SystemC accepts no new
  // modules or port bindings once simulation has started. A model added to the bench belongs above
  // this line.
  pulseReset(reset);

  SimCheck check;

  const std::uint32_t adderCases[][2] = {{1, 2}, {0xffffffffu, 1}, {0x80000000u, 0x80000000u}, {12345, 67890}};
  for (const auto &c : adderCases) {
    adderA.write(c[0]);
    adderB.write(c[1]);
    check.that(adderHs.call(), "adder finishes");
    check.equal(adderR.read().to_uint64(), std::uint32_t(c[0] + c[1]), "adder", c[0], c[1]);
  }

  for (std::uint32_t n : {1u, 2u, 5u, 40u, 2000u}) {
    std::uint32_t expected = 0;
    // The sum is kept in 32 unsigned bits. For n = 5 it is 55; for n = 2000 it is 2668667000,
    // which still fits but is beyond the signed 32-bit range, so the result has to be compared as
    // unsigned.
    for (std::uint32_t k = 1; k <= n; ++k)
      expected += k * k;
    loopN.write(n);
    check.that(loopHs.call(), "sum loop finishes");
    check.equal(loopR.read().to_uint64(), expected, "sum of squares", n);
  }

  const std::int64_t mulCases[][2] = {{7, 6}, {-5, 9}, {INT64_MAX, 3}, {-4611686018427387904LL, 2}, {0, -1}};
  for (const auto &c : mulCases) {
    mulA.write(static_cast<std::uint64_t>(c[0]));
    mulB.write(static_cast<std::uint64_t>(c[1]));
    // Multiplying as unsigned makes overflow wrap instead of being undefined. INT64_MAX * 3 wraps
    // to 9223372036854775805, and dividing that by -3 truncates toward zero to
    // -3074457345618258601. A product of INT64_MIN is fine too, because only a divisor of -1 would
    // overflow.
    const auto product = static_cast<std::int64_t>(static_cast<std::uint64_t>(c[0]) * static_cast<std::uint64_t>(c[1]));
    check.that(mulHs.call(), "three-state product finishes");
    check.equal(mulR.read().to_uint64(), static_cast<std::uint64_t>(product / -3), "a*b/-3", c[0], c[1]);
  }

  for (std::uint32_t sel : {0u, 1u, 2u, 3u, 7u, 253u, 254u}) {
    const std::uint32_t x = 0x40000123u;
    pickSel.write(sel);
    pickX.write(x);
    // The selector is compared as a signed byte, so 253 becomes -3 and takes the x + 1000 branch
    // (0x4000050b), while 254 becomes -2 and falls to the shift (0x80000246).
    const auto s = static_cast<std::int8_t>(sel);
    const std::uint32_t expected = (s == 1 || s == -3) ? x + 1000 : x << 1;
    check.that(pickHs.call(), "switch finishes");
    check.equal(pickR.read().to_uint64(), expected, "switch result", sel);
  }

  const std::uint16_t combCases[][2] = {{5, 3}, {3, 5}, {0x8000, 1}, {1, 0x8000}, {0x7fff, 0x7ffe}, {100, 100}};
  for (const auto &c : combCases) {
    combX.write(c[0]);
    combY.write(c[1]);
    // A signal write takes effect only when the simulation advances, so this step is needed before
    // combR can show the result of the new inputs.
    sc_start(1, SC_NS);
    const std::uint16_t t = static_cast<std::uint16_t>(c[0] * 3);
    const std::uint16_t u = static_cast<std::uint16_t>(t ^ c[1]);
    // The comparison is signed although the inputs are stored unsigned. {0x8000, 1} compares
    // -32768 with 1 and yields y = 1; {1, 0x8000} takes the other arm, 3 ^ 0x8000 = 0x8003.
    const bool big = static_cast<std::int16_t>(c[0]) > static_cast<std::int16_t>(c[1]);
    check.equal(combR.read().to_uint64(), big ? u : c[1], "combinational", c[0], c[1]);
  }

  for (std::uint32_t v : {5u, 0xffffffffu, 41u}) {
    incpIn.write(v);
    check.that(incpHs.call(), "pointer increment finishes");
    check.equal(incpOut.read().to_uint64(), std::uint32_t(v + 1), "*p + 1", v);
  }

  // Divisors are nonzero and fit the 8-bit port, and a remainder is smaller than its divisor, so
  // it fits 8 bits as well. {5, 9} gives quotient 0 and remainder 5; {0xffffffff, 255} divides
  // exactly.
  const std::uint32_t divmodCases[][2] = {{100, 7}, {0xffffffffu, 255}, {5, 9}, {1u << 31, 128}};
  for (const auto &c : divmodCases) {
    divmodN.write(c[0]);
    divmodD.write(c[1]);
    check.that(divmodHs.call(), "divmod finishes");
    check.equal(divmodQ.read().to_uint64(), c[0] / c[1], "quotient field", c[0], c[1]);
    check.equal(divmodR.read().to_uint64(), std::uint8_t(c[0] % c[1]), "remainder field", c[0], c[1]);
  }

  const std::uint32_t spillCases[][2] = {{10, 0}, {10, 1}, {0x80000000u, 1}, {7, 200}};
  for (const auto &c : spillCases) {
    spillA.write(c[0]);
    spillS.write(c[1]);
    check.that(spillHs.call(), "spill finishes");
    // Only s == 1 overwrites the kept value; other selectors leave a in place, so {7, 200} gives
    // 207. With {0x80000000, 1} the tripling wraps back to 0x80000000 and the result is
    // 0x80000001.
    const std::uint32_t kept = c[1] == 1 ? c[0] * 3 : c[0];
    check.equal(spillR.read().to_uint64(), std::uint32_t(kept + c[1]), "guarded store", c[0], c[1]);
  }

  // Written on the clock's edges from the start of the simulation.
  check.equal(konstOut.read().to_uint64(), 170u, "output-only constant");

  const std::int16_t table[] = {3, -1, 4, 1000};
  for (std::uint32_t i : {2u, 0u, 3u, 1u}) {
    lutIdx.write(i);
    check.that(lutHs.call(), "table lookup finishes");
    // The two fixed entries sum to -1 + 1000 = 999. For i = 2 the lookup gives 4 ^ 999 = 995, and
    // adding the scaled constant -9 gives 986. For i = 1 the entry -1 becomes 0xffff before the
    // xor, so the result is 64527.
    const auto ends = static_cast<std::uint16_t>(table[1] + table[3]);
    const auto x = static_cast<std::uint16_t>(static_cast<std::uint16_t>(table[i]) ^ ends);
    const auto scaled = static_cast<std::int16_t>(-2.25 * 4.0);
    check.equal(lutR.read().to_uint64(), static_cast<std::uint16_t>(x + scaled), "table lookup", i);
  }

  return check.result();
}
