// The sample designs of the model-writer tests that use a pipelined
// function or a ping-pong buffer, compiled and run: `pipe` (a pipelined top
// returning a+1) and `dfadder` (written in dataflow mode: it waits for a
// filled bank of its buffer and frees it at its return, returning a+1).
#include "pipe_tb.h"

#include "dfadder.cas.h"
#include "pipe.cas.h"

#include <cstdint>

int sc_main(int, char *[]) {
  tb::Control pipeSide;
  sc_signal<sc_uint<32>> pa("pa"), pret("pret");
  sc_signal<sc_logic> ready("ready");
  qrv_cas_sim::Vuro_Sim_pipe pipe("pipe");
  pipeSide.bind(pipe);
  pipe._cas_ready(ready);
  pipe.a(pa);
  pipe.ret_result(pret);

  tb::Control dfSide;
  sc_signal<sc_uint<32>> da("da"), dret("dret");
  qrv_rtl::sc_pingpong_mem<sc_uint<32>> buf("buf", 4);
  qrv_cas_sim::Vuro_Sim_dfadder dfadder("dfadder");
  dfSide.bind(dfadder);
  dfadder.a(da);
  dfadder.buf(buf);
  dfadder.ret_result(dret);

  pipeSide.resetModel();
  dfSide.resetModel();
  sc_start(5, SC_NS); // mid-cycle

  // One call of the pipelined function: start high from one mid-cycle to
  // the next, so that the function samples it once.
  for (std::uint32_t v : {41u, 0xffffffffu, 7u}) {
    pa.write(v);
    pipeSide.start.write(SC_LOGIC_1);
    sc_start(10, SC_NS);
    pipeSide.start.write(SC_LOGIC_0);
    bool seen = false;
    for (unsigned cycle = 0; cycle < 5 && !seen; ++cycle) {
      seen = pipeSide.done.read() == SC_LOGIC_1;
      if (!seen)
        sc_start(10, SC_NS);
    }
    tb::expectEq(seen, true, "pipe returned for a=" + std::to_string(v));
    tb::expectEq(pret.read(), v + 1u, "pipe result for a=" + std::to_string(v));
    sc_start(30, SC_NS);
  }

  // The dataflow adder waits for a filled bank, then runs and frees it.
  da.write(99);
  dfSide.start.write(SC_LOGIC_1);
  sc_start(100, SC_NS);
  tb::expectEq(dfSide.done.read() == SC_LOGIC_1, true, "dfadder waits for a filled bank");
  buf.flip_write_addr();
  tb::expectEq(dfSide.run(20), true, "dfadder ran once its bank was filled");
  tb::expectEq(dret.read(), 100u, "dfadder result");
  tb::expectEq(buf.is_ready(), false, "dfadder freed its bank");
  return tb::result();
}
