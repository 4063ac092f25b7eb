// Simulated clock cycles per second of generated models against hand-written
// SystemC models of the same computation, b[i] = a[i]*3 + 1 over ten
// elements returning the sum, with the same clock and interface (start,
// done, reset, two memories, the return value):
//
//   pipe, pipe-hand    tests/cas-pipe/designs/loop_ii1.json, the loop
//                      pipelined at II=1; the hand model takes an element a
//                      cycle in one thread
//   seq, seq-hand      designs/seqloop.json, the same loop over three states
//                      an element, not pipelined; the hand model keeps its
//                      cycles
//   call, call-hand    designs/callloop.json, a loop calling the callee
//                      scale(x) = x*3 + 1 once an element through the
//                      start/done handshake; the hand model is a caller and
//                      a callee thread that wait for the clock alone
//   call-hand-poll     the hand call model with the handshake of the
//                      generated text: the callee raises done a cycle later
//                      and the caller polls it in steps of 10 ps
//
// A clocked test bench thread drives the runs one after the other, so the
// kernel only wakes for the clock and the models. Each model runs in a child
// process of its own, so that no simulation carries another's processes;
// every run's results (the ten b[i] and the sum) are checked against the C
// loop and a wrong result fails the benchmark (exit status 1). Besides the
// cycles, each line gives the kernel's time steps and delta cycles per run:
// what the polling of a call handshake costs.
//
//   cas_model_bench [RUNS [MODEL...]]   (default 20000 runs of every model)

#include "callloop.cas.h"
#include "loop_ii1.cas.h"
#include "seqloop.cas.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kN = 10;

// Start, done and reset as the generated models take them, on one clock.
SC_MODULE(HandBase) {
  sc_in<bool> clk;
  sc_in<sc_logic> start;
  sc_in<sc_logic> reset;
  sc_out<sc_logic> done;

  using sc_module::sc_module;

  void awaitReset() {
    while (reset.read() != SC_LOGIC_1)
      wait();
    done.write(SC_LOGIC_0);
    while (reset.read() != SC_LOGIC_0)
      wait();
  }

  // Idle with done raised until start comes.
  void awaitStart() {
    wait();
    done.write(SC_LOGIC_1);
    while (start.read() != SC_LOGIC_1)
      wait();
    done.write(SC_LOGIC_0);
  }

  void waitCycles(unsigned n) {
    for (unsigned i = 0; i < n; ++i)
      wait();
  }
};

// The loop in one SystemC thread: kEntry cycles before the first element,
// kPerElement cycles an element, the sum in the cycle after the last.
template <unsigned kEntry, unsigned kPerElement> struct HandLoop : HandBase {
  sc_out<sc_uint<32>> ret;
  qrv_rtl::sc_mem_inout<sc_uint<32>> a, b;

  SC_HAS_PROCESS(HandLoop);
  explicit HandLoop(sc_module_name name) : HandBase(name) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }

  void run() {
    awaitReset();
    for (;;) {
      awaitStart();
      waitCycles(kEntry);
      sc_uint<32> sum = 0;
      for (unsigned i = 0; i < kN; ++i) {
        waitCycles(kPerElement);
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

// The callee x*3 + 1: it takes start in one cycle and computes in the next.
// Without kPoll its done and result are written one cycle later, so that a
// caller waiting for clock edges alone sees them at the edge where the
// generated caller's polling does; with kPoll, one cycle later still, as
// the generated callee does.
template <bool kPoll> struct HandScale : HandBase {
  sc_in<sc_uint<32>> x;
  sc_out<sc_uint<32>> ret;

  SC_HAS_PROCESS(HandScale);
  explicit HandScale(sc_module_name name) : HandBase(name) {
    SC_THREAD(run);
    sensitive << clk.pos();
  }

  void run() {
    awaitReset();
    for (;;) {
      awaitStart();
      wait();
      const sc_uint<32> v = x.read() * 3 + 1;
      waitCycles(kPoll ? 2 : 1);
      ret.write(v);
      done.write(SC_LOGIC_1);
    }
  }
};

// The loop calling HandScale once an element, in the generated model's
// cycles: issue, a cycle, then the wait for the callee's done.
template <bool kPoll> struct HandCall : HandBase {
  sc_out<sc_uint<32>> ret;
  qrv_rtl::sc_mem_inout<sc_uint<32>> a, b;
  sc_signal<sc_uint<32>> calleeX{"callee_x"}, calleeRet{"callee_ret"};
  sc_signal<sc_logic> calleeStart{"callee_start"}, calleeDone{"callee_done"};
  HandScale<kPoll> callee{"callee"};

  SC_HAS_PROCESS(HandCall);
  explicit HandCall(sc_module_name name) : HandBase(name) {
    callee.clk(clk);
    callee.start(calleeStart);
    callee.reset(reset);
    callee.done(calleeDone);
    callee.x(calleeX);
    callee.ret(calleeRet);
    SC_THREAD(run);
    sensitive << clk.pos();
  }

  void run() {
    awaitReset();
    for (;;) {
      awaitStart();
      wait();
      sc_uint<32> sum = 0;
      for (unsigned i = 0; i < kN; ++i) {
        wait();
        calleeX.write(a.read(i));
        calleeStart.write(SC_LOGIC_1);
        wait();
        calleeStart.write(SC_LOGIC_0);
        wait();
        if (kPoll) {
          while (calleeDone.read() != SC_LOGIC_0)
            wait(1, SC_PS);
          while (calleeDone.read() != SC_LOGIC_1)
            wait(10, SC_PS);
        } else {
          while (calleeDone.read() != SC_LOGIC_1)
            wait();
        }
        const sc_uint<32> v = calleeRet.read();
        b.write(i, v);
        sum += v;
      }
      wait();
      ret.write(sum);
      done.write(SC_LOGIC_1);
    }
  }
};

// The generated modules under the bench's port names.
template <class Model> struct Generated : Model {
  explicit Generated(sc_module_name name)
      : Model(name), clk(this->_cas_clk), start(this->_cas_start), reset(this->_cas_reset), done(this->_cas_done),
        ret(this->ret_result) {}
  sc_in<bool> &clk;
  sc_in<sc_logic> &start;
  sc_in<sc_logic> &reset;
  sc_out<sc_logic> &done;
  sc_out<sc_uint<32>> &ret;
};

// The test bench as a clocked thread: each run writes the inputs, raises
// start until the model takes it, waits for done and checks the results
// against the C loop; the simulation stops after the last run or at the
// first wrong result.
SC_MODULE(Driver) {
  sc_clock clk{"clk", 10, SC_NS};
  sc_signal<sc_logic> start{"start"}, reset{"reset"}, done{"done"};
  sc_signal<sc_uint<32>> ret{"ret"};
  qrv_rtl::sc_mem<sc_uint<32>> a{"a", 16}, b{"b", 16};
  unsigned runs = 0;
  unsigned made = 0;
  bool failed = false;

  SC_CTOR(Driver) {
    SC_THREAD(drive);
    sensitive << clk.posedge_event();
  }

  // Waits for done to read want; false after 1000 cycles.
  bool awaitDone(sc_logic want) {
    for (unsigned i = 0; done.read() != want; ++i) {
      if (i > 1000)
        return false;
      wait();
    }
    return true;
  }

  void drive() {
    start.write(SC_LOGIC_0);
    reset.write(SC_LOGIC_1);
    wait(3);
    reset.write(SC_LOGIC_0);
    wait(3);
    for (; made < runs; ++made) {
      for (unsigned i = 0; i < kN; ++i) {
        a.write(i, made + 7u * i);
        b.write(i, 0);
      }
      start.write(SC_LOGIC_1);
      wait();
      if (!awaitDone(SC_LOGIC_0))
        break;
      start.write(SC_LOGIC_0);
      if (!awaitDone(SC_LOGIC_1) || !check(made))
        break;
    }
    failed = made < runs;
    sc_stop();
  }

  bool check(unsigned run) {
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < kN; ++i) {
      const std::uint32_t v = (run + 7u * i) * 3u + 1u;
      if (static_cast<std::uint32_t>(b.read(i)) != v)
        return false;
      sum += v;
    }
    return static_cast<std::uint32_t>(ret.read()) == sum;
  }
};

template <class Model> int measure(const char *label, unsigned runs) {
  Driver bench("bench");
  bench.runs = runs;
  Model model("model");
  model.clk(bench.clk);
  model.start(bench.start);
  model.reset(bench.reset);
  model.done(bench.done);
  model.ret(bench.ret);
  model.a(bench.a);
  model.b(bench.b);

  // Elaboration is left out of the time. A time step advances the change
  // stamp once beyond its delta cycles.
  sc_report_handler::set_actions("/OSCI/SystemC", SC_INFO, SC_DO_NOTHING);
  sc_start(SC_ZERO_TIME);
  const sc_simcontext *context = sc_get_curr_simcontext();
  const std::uint64_t deltaStart = sc_delta_count();
  const std::uint64_t stampStart = context->change_stamp();
  const auto wallStart = std::chrono::steady_clock::now();
  sc_start();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (bench.failed) {
    std::fprintf(stderr, "%s: wrong result or no end in run %u\n", label, bench.made);
    return 1;
  }
  const double cycles = sc_time_stamp() / sc_time(10, SC_NS);
  const double deltas = static_cast<double>(sc_delta_count() - deltaStart);
  const double steps = static_cast<double>(context->change_stamp() - stampStart) - deltas;
  std::printf("%-16s %8u runs %10.0f cycles %8.3f s %12.0f cycles/s %8.1f cycles/run %9.1f steps/run %9.1f "
              "deltas/run\n",
              label, runs, cycles, wall, cycles / wall, cycles / runs, steps / runs, deltas / runs);
  std::fflush(stdout);
  return 0;
}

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

struct Entry {
  const char *name;
  int (*run)(const char *, unsigned);
};

const Entry kModels[] = {
    {"pipe", inChild<Generated<qrv_cas_sim::Vuro_Sim_loop_ii1>>},
    {"pipe-hand", inChild<HandLoop<0, 1>>},
    {"seq", inChild<Generated<qrv_cas_sim::Vuro_Sim_seqloop>>},
    {"seq-hand", inChild<HandLoop<1, 3>>},
    {"call", inChild<Generated<qrv_cas_sim::Vuro_Sim_callloop>>},
    {"call-hand", inChild<HandCall<false>>},
    {"call-hand-poll", inChild<HandCall<true>>},
};

} // namespace

int sc_main(int argc, char *argv[]) {
  const unsigned runs = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 20000u;
  int failed = 0;
  if (argc <= 2) {
    for (const Entry &m : kModels)
      failed |= m.run(m.name, runs);
    return failed;
  }
  for (int i = 2; i < argc; ++i) {
    const Entry *found = nullptr;
    for (const Entry &m : kModels)
      if (std::strcmp(m.name, argv[i]) == 0)
        found = &m;
    if (!found) {
      std::fprintf(stderr, "cas_model_bench: no model named '%s'\n", argv[i]);
      return 2;
    }
    failed |= found->run(found->name, runs);
  }
  return failed;
}
