// Simulates small hand-written models against the runtime headers, in the
// include order of a generated model, and checks the values that caller and
// callee exchange through the memory, ping-pong and pointer channels.
#include <systemc.h>
#include <fstream>
#include <limits>
#include <vector>
#include "qrv.h"
#include "VRNT_pkg.h"

using namespace qrv_rtl;

namespace {

// Mismatches add up here across the checks made before, and after, the simulation; sc_main turns a
// nonzero total into exit status 1.
int failures = 0;

// A mismatch is counted and printed but does not stop the run, so later code must cope with a
// value that has already failed its check.
template <class A, class B> void expectEq(const char *what, const A &actual, const B &expected) {
  if (actual == expected)
    return;
  ++failures;
  std::cerr << "FAIL " << what << ": got " << actual << ", expected " << expected << "\n";
}

// A constant array of a top function lives at namespace scope.
sc_mem<sc_uint<8>> table(4);

SC_MODULE(Doubler) {
  sc_mem_inout<sc_uint<8>> mem;
  sc_in<sc_uint<16>> p_qrv_i;
  sc_out<sc_uint<16>> p_qrv_o;
  sc_in<bool> clk;

  SC_CTOR(Doubler) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }
  void run() {
    // The first wait ends at the same clock edge at which Caller writes x to the channel. The
    // second moves on one more edge, so the read below sees 5 and not a value from before that
    // write.
    wait();
    wait();
    for (unsigned i = 0; i < mem.size(); ++i)
      mem.write(sc_uint<10>(i), mem.read(i) * 2);
    p_qrv_o.write(p_qrv_i.read() + 10);
  }
};

SC_MODULE(Caller) {
  sc_in<bool> clk;
  sc_uint<8> arr[4];
  sc_uint<16> x;
  sc_mem<sc_uint<8>> mem_channel;
  sc_pointer_signal<sc_uint<16>> chnl0;
  Doubler callee;

  SC_HAS_PROCESS(Caller);
  // Both pointer ports of the callee bind to the one channel, whose buffer is x: the 5 goes out
  // and 5 + 10 = 15 comes back through the same variable. The array starts as 1, 2, 3, 4 and
  // should end as 2, 4, 6, 8.
  Caller(sc_module_name name) : sc_module(name), mem_channel("mem_channel", 4, arr), chnl0("chnl0"), callee("callee0") {
    for (unsigned i = 0; i < 4; ++i)
      arr[i] = i + 1;
    x = 5;
    chnl0.setBuf(&x);
    callee.mem(mem_channel);
    callee.p_qrv_i(chnl0);
    callee.p_qrv_o(chnl0);
    callee.clk(clk);
    SC_THREAD(run);
    sensitive << clk.pos();
  }
  void run() {
    wait();
    chnl0.write(x);
  }
};

SC_MODULE(Producer) {
  sc_pingpong_mem_inout<sc_uint<8>> out;
  sc_in<bool> clk;
  SC_CTOR(Producer) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }
  void run() {
    for (unsigned frame = 0; frame < 3; ++frame) {
      // A frame is written only into a bank reported empty; with the consumer lagging, this loop
      // is what keeps an unread frame from being overwritten.
      while (out.is_empty() == false)
        wait();
      for (unsigned i = 0; i < out.size(); ++i)
        out.write(i, frame * 10 + i);
      out.flip_write_addr();
      wait();
    }
  }
};

SC_MODULE(Consumer) {
  sc_pingpong_mem_inout<sc_uint<8>> in;
  sc_in<bool> clk;
  std::vector<unsigned> sums;
  SC_CTOR(Consumer) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }
  void run() {
    for (;;) {
      while (in.is_ready() == false)
        wait();
      // Hold the bank for a few cycles so the producer runs ahead into
      // the other bank and must then wait for this one.
      wait();
      wait();
      unsigned sum = 0;
      for (unsigned i = 0; i < in.size(); ++i)
        sum += in.read(i).to_uint();
      sums.push_back(sum);
      // The flip follows the last read because it hands the bank back to the producer.
      in.flip_read_addr();
      wait();
    }
  }
};

void checkBitOperations() {
  expectEq("ctlz 1", zvk_ctlz<32, 32>(sc_uint<32>(1)), 31u);
  expectEq("ctlz 0", zvk_ctlz<32, 32>(sc_uint<32>(0)), 32u);
  expectEq("ctlz int", zvk_ctlz<32, 32>(0x00f00000), 8u);
  expectEq("ctlz wide", zvk_ctlz<32, 100>(sc_biguint<100>(1)), 99u);
  // The count of 32 does not fit the 3-bit result, and its low three bits are 0.
  expectEq("ctlz truncated", zvk_ctlz<3, 32>(sc_uint<32>(0)), 0u);
  expectEq("cttz 8", zvk_cttz<32, 32>(sc_uint<32>(8)), 3u);
  expectEq("cttz 0", zvk_cttz<32, 32>(sc_uint<32>(0)), 32u);
  expectEq("ctpop 12 ones", zvk_ctpop(sc_uint<12>(0xfff)), 12u);
  expectEq("ctpop int -1", zvk_ctpop(-1), 32u);
  expectEq("ctpop lv", zvk_ctpop(sc_lv<8>("10100101")), 4u);
  sc_uint<16> d = zvk_partset<16, 16, 32, 32, 32>(sc_uint<16>(0), 0xf, 4, 7);
  expectEq("partset up", d.to_uint(), 0xf0u);
  d = zvk_partset<16, 16, 32, 32, 32>(sc_uint<16>(0xffff), 0, 0, 3);
  expectEq("partset clears", d.to_uint(), 0xfff0u);
  // With the bounds given high to low, the part goes in bit-reversed: 0001 becomes 1000 in bits 4
  // to 7, giving 0x80.
  d = zvk_partset<16, 16, 32, 32, 32>(sc_uint<16>(0), 1, 7, 4);
  expectEq("partset reversed", d.to_uint(), 0x80u);
  d = zvk_partset<16, 16, 32, 32, 32>(sc_uint<16>(0), 0xff, 12, 40);
  expectEq("partset beyond width", d.to_uint(), 0xf000u);
  d = zvk_partset<16, 16, 1, 32, 32>(sc_uint<16>(0xffff), sc_uint<1>(1), 4, 7);
  expectEq("partset narrow part zero-extended", d.to_uint(), 0xff1fu);
  // The part is widened before it is reversed: 01 becomes 0001, then 1000, so bits 4 to 7 of
  // 0xffff read 8.
  d = zvk_partset<16, 16, 2, 32, 32>(sc_uint<16>(0xffff), sc_uint<2>(1), 7, 4);
  expectEq("partset narrow part reversed", d.to_uint(), 0xff8fu);
  expectEq("sqrt", sqrt(16.0), 4.0);
}

void checkConstantTable() {
  for (int i = 0; i < 4; ++i)
    table.write(i, 3 * i);
  expectEq("table int index", table.read(2).to_uint(), 6u);
  expectEq("table sc_uint index", table.read(sc_uint<10>(3)).to_uint(), 9u);
  expectEq("table biguint index", table.read(sc_biguint<70>(1)).to_uint(), 3u);
  expectEq("table size", table.size(), 4u);

  // The action is set to throw alone, so the refusal can be caught below without being logged as
  // an error. The setting stays in force for the rest of the run.
  sc_report_handler::set_actions("qrv_rtl/index", SC_ERROR, SC_THROW);
  bool refused = false;
  try {
    table.write(4, 1);
  } catch (const sc_report &) {
    refused = true;
  }
  expectEq("index past the end is refused", refused, true);
}

} // namespace

int sc_main(int, char *[]) {
  checkBitOperations();
  checkConstantTable();

  sc_clock clk("clk", 10, SC_NS);
  Caller caller("caller");
  caller.clk(clk);

  sc_pingpong_mem<sc_uint<8>> pp("mem_channel", 3);
  Producer producer("producer");
  Consumer consumer("consumer");
  producer.out(pp);
  producer.clk(clk);
  consumer.in(pp);
  consumer.clk(clk);

  // The consumer loops for ever and the clock never stops, so the run needs a time limit; 300 ns
  // gives about 30 cycles for the three frames.
  sc_start(300, SC_NS);

  for (unsigned i = 0; i < 4; ++i)
    expectEq("memory shared with the callee", caller.arr[i].to_uint(), 2 * (i + 1));
  expectEq("pointer result stored back", caller.x.to_uint(), 15u);
  expectEq("ping-pong frames", consumer.sums.size(), 3u);
  // The size is tested again because a wrong frame count above does not end the run. Frame 2 holds
  // 20, 21 and 22, which sum to 63 = 30 * 2 + 3.
  for (unsigned f = 0; f < consumer.sums.size() && f < 3; ++f)
    expectEq("ping-pong frame sum", consumer.sums[f], 30 * f + 3);

  if (failures == 0)
    std::cout << "casrt: all checks passed\n";
  return failures == 0 ? 0 : 1;
}
