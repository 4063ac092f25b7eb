// Simulated clock cycles per second of the generated model of a pipelined
// loop (tests/cas-pipe/designs/loop_ii1.json: b[i] = a[i]*3 + 1 over ten
// elements at II=1, returning the sum) against a hand-written SystemC model
// of the same loop in one thread, one element per cycle. Each model runs in
// a child process of its own, so that neither simulation carries the
// other's processes; every run's results are checked against the C loop.
//
//   cas_model_bench [RUNS]      (default 20000 runs of the loop per model)

#include "loop_ii1.cas.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kN = 10;

// The loop in one SystemC thread: an element per cycle, the sum at the end.
SC_MODULE(HandLoop) {
  sc_in<bool> clk;
  sc_in<sc_logic> start;
  sc_in<sc_logic> reset;
  sc_out<sc_logic> done;
  sc_out<sc_uint<32>> ret;
  qrv_rtl::sc_mem_inout<sc_uint<32>> a, b;

  SC_CTOR(HandLoop) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }

  void run() {
    while (reset.read() != SC_LOGIC_1)
      wait();
    done.write(SC_LOGIC_0);
    while (reset.read() != SC_LOGIC_0)
      wait();
    for (;;) {
      wait();
      done.write(SC_LOGIC_1);
      while (start.read() != SC_LOGIC_1)
        wait();
      done.write(SC_LOGIC_0);
      sc_uint<32> sum = 0;
      for (unsigned i = 0; i < kN; ++i) {
        wait();
        const sc_uint<32> v = a.read(i) * 3 + 1;
        b.write(i, v);
        sum += v;
      }
      wait();
      ret.write(sum);
      done.write(SC_LOGIC_1);
    }
  }
};

struct Bench {
  sc_clock clk{"clk", 10, SC_NS};
  sc_signal<sc_logic> start{"start"}, reset{"reset"}, done{"done"};
  sc_signal<sc_uint<32>> ret{"ret"};
  qrv_rtl::sc_mem<sc_uint<32>> a{"a", 16}, b{"b", 16};

  // One run of the loop; false when the model does not finish.
  bool runOnce() {
    start.write(SC_LOGIC_1);
    for (unsigned i = 0; done.read() != SC_LOGIC_0; ++i) {
      sc_start(1, SC_NS);
      if (i > 1000)
        return false;
    }
    start.write(SC_LOGIC_0);
    for (unsigned i = 0; done.read() != SC_LOGIC_1; ++i) {
      sc_start(1, SC_NS);
      if (i > 1000)
        return false;
    }
    sc_start(1, SC_NS);
    return true;
  }
};

template <class Model> int measure(const char *label, unsigned runs) {
  Bench bench;
  Model model("model");
  model.clk(bench.clk);
  model.start(bench.start);
  model.reset(bench.reset);
  model.done(bench.done);
  model.ret(bench.ret);
  model.a(bench.a);
  model.b(bench.b);

  bench.start.write(SC_LOGIC_0);
  bench.reset.write(SC_LOGIC_1);
  sc_start(30, SC_NS);
  bench.reset.write(SC_LOGIC_0);
  sc_start(30, SC_NS);

  const sc_time simStart = sc_time_stamp();
  const auto wallStart = std::chrono::steady_clock::now();
  for (unsigned r = 0; r < runs; ++r) {
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < kN; ++i) {
      bench.a.write(i, r + 7u * i);
      sum += (r + 7u * i) * 3u + 1u;
    }
    if (!bench.runOnce() || static_cast<std::uint32_t>(bench.ret.read()) != sum) {
      std::fprintf(stderr, "%s: wrong result in run %u\n", label, r);
      return 1;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cycles = (sc_time_stamp() - simStart) / sc_time(10, SC_NS);
  std::printf("%-24s %8u runs %10.0f cycles %8.3f s %12.0f cycles/s %8.1f cycles/run\n", label, runs, cycles, wall,
              cycles / wall, cycles / runs);
  std::fflush(stdout);
  return 0;
}

// Adapts the generated module's port names to the bench's.
struct Generated : qrv_cas_sim::Vuro_Sim_loop_ii1 {
  explicit Generated(sc_module_name name)
      : qrv_cas_sim::Vuro_Sim_loop_ii1(name), clk(_cas_clk), start(_cas_start), reset(_cas_reset), done(_cas_done),
        ret(ret_result) {}
  sc_in<bool> &clk;
  sc_in<sc_logic> &start;
  sc_in<sc_logic> &reset;
  sc_out<sc_logic> &done;
  sc_out<sc_uint<32>> &ret;
};

template <class Model> int inChild(const char *label, unsigned runs) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0)
    return 1;
  if (pid == 0)
    std::_Exit(measure<Model>(label, runs));
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int sc_main(int argc, char *argv[]) {
  const unsigned runs = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 20000u;
  int failed = inChild<Generated>("generated pipelined", runs);
  failed |= inChild<HandLoop>("hand-written thread", runs);
  return failed;
}
