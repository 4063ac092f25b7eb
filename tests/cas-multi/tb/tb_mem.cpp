// Loads and stores through a memory port, a constant array, a local array
// shared with a callee, an in-out pointer and a FIFO port, and the bit
// operations on the results.
#include "tb_common.h"

#include "top_mem.cas.h"

namespace {

std::uint32_t parity(std::uint32_t v) {
  std::uint32_t p = 0;
  for (; v; v >>= 1)
    p ^= v & 1u;
  return p;
}

} // namespace

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<8>> n("n");
  sc_signal<sc_uint<32>> pIn("p_in"), pOut("p_out");
  sc_signal<sc_uint<1>> par("par");
  sc_signal<sc_uint<16>> ret("ret");
  sc_fifo<sc_uint<32>> f("f", 4);
  qrv_rtl::sc_mem<sc_uint<32>> a("a", 8);

  qrv_cas_sim::Vuro_Sim_top_mem top("top");
  control.bind(top);
  top.n(n);
  top.a(a);
  top.p_qrv_i(pIn);
  top.p_qrv_o(pOut);
  top.f(f);
  top.par(par);
  top.ret_result(ret);

  std::uint32_t mem[8];
  for (std::uint32_t i = 0; i < 8; ++i) {
    mem[i] = 100u * i + 1u;
    a.write(i, mem[i]);
  }
  const std::uint32_t k[4] = {3, 5, 7, 9};

  control.resetModel();
  const std::uint32_t cases[][3] = {{2, 1000, 77}, {5, 0xfffffff0u, 0x11}};
  for (const auto &c : cases) {
    const std::uint32_t vn = c[0], vp = c[1], vf = c[2];
    n.write(vn);
    pIn.write(vp);
    f.write(vf);
    if (!control.run())
      break;
    const std::string at = " for n=" + std::to_string(vn);

    // The callee fills loc[0] = p and loc[3] = 2p; the top reads loc[3].
    const std::uint32_t t = mem[vn] + k[2] + 2u * vp;
    mem[vn + 1] = t;
    const std::uint32_t cat = ((t & 0xffu) << 8) | vn;
    const std::uint32_t bs = (cat & ~1u) | ((t >> 3) & 1u);
    const std::uint32_t pz = (bs & ~0xf0u) | (5u << 4);
    for (std::uint32_t i = 0; i < 8; ++i)
      tb::expectEq(a.read(i), mem[i], "memory element " + std::to_string(i) + at);
    tb::expectEq(pOut.read(), static_cast<std::uint32_t>(vp + vf), "in-out pointer" + at);
    tb::expectEq(par.read(), parity(t), "xor reduction" + at);
    tb::expectEq(ret.read(), pz & 0xffffu, "bit and part operations" + at);
  }
  return tb::result();
}
