// A design whose names meet the names its model makes: values named like a
// callee instance, a callee's signals, a phi's copy, a pointer's backing
// variable, a channel and an in-out pointer's input half; a port named like
// the return port and one like the start port; values named like state
// enumerators, the pipeline index (living two states), the sign-extension
// loop's locals, SystemC's types and constants, standard macros, a compare
// helper and fmod; a value beginning with "stg_" over two states; callees
// named class, new and union, one named like another's return signal, and
// two whose channel names used to fall together. The bench binds the ports
// by the names the Tcl description gives and computes every value itself.
#include "clash.cas.h"

#include "SimCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace qrv_cas_sim;

namespace {

struct Result {
  std::uint32_t ret, port, pointer;
  double fo;
};

Result expected(std::uint32_t x, std::uint32_t X, std::uint32_t in, std::uint32_t cs, std::uint32_t p) {
  const std::uint32_t leafSignal = x + 3, leafStart = X + 4, stg1 = x ^ X;
  const std::uint32_t stgIdle = stg1 + 1;
  const auto se1 = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(x & 0xffff)));
  const auto se2 = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(X & 0xff)));
  const std::uint32_t k = x < X ? x + 1 : X + 2;
  // The values the design adds up, in its order.
  const std::uint32_t terms[] = {
      x + 1,                                                      // leaf
      leafSignal,                                                 // leaf_signal
      leafStart,                                                  // leaf__cas_start
      in + 7,                                                     // pv_var
      stgIdle - in,                                               // Total_States
      x * 3,                                                      // _qrv_index
      X + cs,                                                     // stg_acc
      x + 9,                                                      // channel_clash_leaf_a
      x + 10,                                                     // the callee class
      x ^ 85,                                                     // the callee new
      x - 3,                                                      // the callee union
      x + 2,                                                      // the callee sig
      x * 3,                                                      // the callee sig_signal
      leafSignal * 2,                                             // the callee a
      leafStart * 5,                                              // the callee a_b
      X + 11,                                                     // Vuro_Sim_leaf
      in + 12,                                                    // dl_x
      x + 13,                                                     // errno
      X + 14,                                                     // unix
      in + 15,                                                    // wait
      cs + 16,                                                    // std
      p + 17,                                                     // DOUT
      se1 + se2,                                                  // SC_LOGIC_1
      static_cast<double>(x) == static_cast<double>(X) ? 1u : 0u, // trevalo_fcmp_oeq
      k + 5                                                       // k_copy
  };
  std::uint32_t acc = terms[0];
  for (std::size_t i = 1; i < std::size(terms); ++i)
    acc = i % 2 ? acc + terms[i] : acc ^ terms[i];
  return {acc, k, p + 2 + 5, std::fmod(static_cast<double>(x), static_cast<double>(X))};
}

bool sameReal(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Handshake hs;
  Vuro_Sim_clash m("clash");
  hs.bind(m, clk, reset);
  sc_signal<sc_uint<32>> x, X, in, cs, pIn, pOut, port, ret;
  sc_signal<double> fo;
  m.x(x);
  m.X(X);
  m._qrv_id__24in(in);
  m._qrv_id__5fcas_5fstart(cs);
  m.p_qrv_i(pIn);
  m.p_qrv_o(pOut);
  m._qrv_id_ret_5fresult(port);
  m.fo(fo);
  m.ret_result(ret);

  pulseReset(reset);
  SimCheck check;
  const std::uint32_t vectors[][5] = {{1, 2, 3, 4, 5},
                                      {7, 7, 0, 0xffffffffu, 9},
                                      {0x8000, 0x80, 100, 200, 300},
                                      {0xfffffff0u, 3, 0x12345678u, 77, 0},
                                      {5, 0, 1, 2, 3}};
  for (const auto &v : vectors) {
    x.write(v[0]);
    X.write(v[1]);
    in.write(v[2]);
    cs.write(v[3]);
    pIn.write(v[4]);
    check.that(hs.call(), "the call ends");
    const Result want = expected(v[0], v[1], v[2], v[3], v[4]);
    check.equal(ret.read().to_uint64(), want.ret, "return value", v[0], v[1], v[2], v[3], v[4]);
    check.equal(port.read().to_uint64(), want.port, "port named ret_result", v[0], v[1]);
    check.equal(pOut.read().to_uint64(), want.pointer, "in-out pointer", v[4]);
    check.that(sameReal(fo.read(), want.fo), "fmod output");
  }
  return check.result();
}
