#!/usr/bin/env python3
"""Differential test of the model writer.

For each of COUNT random designs (seed SEED): cas-write writes its model, the
reference evaluator computes the expected outputs of a few input vectors,
and a generated SystemC bench (several designs per translation unit)
simulates the model on the same vectors and compares every output; a
pipelined top takes its calls back to back, one every II cycles. A design
that differs is kept in WORK/failures/<name>/ with its inputs, both results
and a shrunk copy that still differs.

    difftest.py --cas-write PATH --ref-eval PATH --cxx CXX --cxxflags FLAGS
                --work DIR [--seed N] [--count N] [--batch N] [--jobs N]
                [--kinds K,...] [--shapes comb,seq,cfg,call,ploop,pfunc,pcall,dflow,par,pbad]
                [--require CLASS,...]

A design the generator marks as one no model can hold must be refused by
cas-write at the place it names. Exit status 0 when every design agrees
(or is refused as it should be), 1 otherwise. The closing line reads
"N passed, N failed"."""

import argparse
import concurrent.futures
import json
import os
import random
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_designs  # noqa: E402

VECTORS = 6


def ctype(t):
    w = gen_designs.width_of(t)
    if w:
        return "sc_uint<%d>" % w if w <= 64 else "sc_biguint<%d>" % w
    return t


def literal(word, t):
    """C++ text of an evaluator or generator word of type t."""
    if gen_designs.width_of(t):
        return '"0x0%s"' % word.lower()
    if word in ("nan", "-nan"):
        return "std::numeric_limits<%s>::quiet_NaN()" % t
    if word in ("inf", "-inf"):
        return "%sstd::numeric_limits<%s>::infinity()" % ("-" if word[0] == "-" else "", t)
    return "static_cast<%s>(%s)" % (t, word)


def bench_key(name):
    """A port's name as a part of the bench's identifiers: "p", then its
    letters and digits, every other byte as "_" and two hex digits, so that
    it meets none of the bench's own names."""
    return "p" + "".join(chr(b) if chr(b).isalnum() and b < 128 else "_%02x" % b for b in name.encode())


def tcl_port_names(path):
    """The port names of a Tcl interface description, in order."""
    names = []
    with open(path) as f:
        inside = False
        for line in f:
            if line.startswith("set portList"):
                inside = True
            elif inside and line.startswith("\t{"):
                names.append(line[2:].split(" ", 1)[0])
    return names


class Case:
    """One design with its vectors and expected results. The bench names a
    top port by its bench_key and binds it by the name the model's Tcl
    description gives it."""

    def __init__(self, name, design, vectors):
        self.name = name
        # The generator's notes for the test: FIFO places of the bench, and
        # the place a design is refused at.
        self.places = design.pop("_places", {})
        self.refused = design.pop("_refused", None)
        # A transition that a pipeline's model cannot take is refused there.
        if self.refused is None and gen_designs.pipeline_refusal(design):
            self.refused = gen_designs.pipeline_refusal(design) + ": the transition from state"
        design.pop("_nb_words", None)
        self.design = design
        self.vectors = vectors
        self.expected = None
        self.folder = None
        self.error = None
        self.members = {"ret_result": "ret_result"}

    def member(self, key):
        return self.members[key]

    def place(self, key, default):
        """The generator's FIFO places of the top port of this bench key."""
        for p in self.fn["ports"]:
            if bench_key(p["name"]) == key:
                return self.places.get(p["name"], default)
        return default

    def read_members(self, tcl):
        """The model's name of each top port, from its Tcl description."""
        # An in-out pointer has two ports, its input and its output half.
        names = iter(tcl_port_names(tcl))
        for p in self.fn["ports"]:
            key = bench_key(p["name"])
            for half in ("_qrv_i", "_qrv_o") if gen_designs.is_inout_pointer(p) else ("",):
                self.members[key + half] = next(names, None)

    @property
    def fn(self):
        return self.design["functions"][-1]

    def sequential(self):
        return gen_designs.has_handshake(self.fn)

    def pipelined(self):
        return bool(self.fn.get("pipelined"))

    def dataflow(self):
        return gen_designs.is_dataflow(self.design)

    def ins(self):
        # An in-out pointer is read through its input half and gives its
        # output half.
        return [dict(p, name=bench_key(p["name"]) + ("_qrv_i" if gen_designs.is_inout_pointer(p) else ""))
                for p in self.fn["ports"] if p.get("dir", "in") == "in" or gen_designs.is_inout_pointer(p)]

    def outs(self):
        # No key is "ret_result": a key begins with "p".
        outs = [(bench_key(p["name"]) + ("_qrv_o" if gen_designs.is_inout_pointer(p) else ""), p["type"])
                for p in self.fn["ports"] if p.get("dir") == "out" or gen_designs.is_inout_pointer(p)]
        if self.fn.get("return", "void") != "void":
            outs.append(("ret_result", self.fn["return"]))
        return outs

    def blocking_fifo(self, key):
        """A FIFO input (by its bench key) that only blocking reads take
        words from."""
        names = {p["name"] for p in self.fn["ports"] if bench_key(p["name"]) == key}
        ops = [o for b in self.fn["blocks"] for o in b["ops"]
               if o.get("args") and isinstance(o["args"][0], str) and o["args"][0] in names]
        return self.fifo(key) and not any(o["op"] == "ifnbread" for o in ops)

    def fifo(self, key):
        return any(bench_key(p["name"]) == key and p.get("interface") == "fifo" for p in self.fn["ports"])


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def prepare(case, args, folder):
    """Writes the design and its model, and asks the evaluator."""
    os.makedirs(folder, exist_ok=True)
    case.folder = folder
    design = os.path.join(folder, "design.json")
    with open(design, "w") as f:
        json.dump(case.design, f, indent=1)
    vec = os.path.join(folder, "vectors.txt")
    with open(vec, "w") as f:
        for v in case.vectors:
            f.write(" ".join(v) + "\n")
    r = run([args.cas_write, design, os.path.join(folder, "model")])
    if case.refused is not None:
        # A design no model can be made of: refused with its place.
        want = "design.json: " + case.refused
        if r.returncode != 1 or want not in r.stderr:
            case.error = "cas-write did not refuse at '%s': status %d, %s" % (want, r.returncode, r.stderr.strip())
        return
    if r.returncode != 0:
        case.error = "cas-write refused the design: " + r.stderr.strip()
        return
    case.read_members(os.path.join(folder, "model", case.name + ".tcl"))
    r = run([args.ref_eval, design, vec] + ["%s=%d" % kv for kv in sorted(case.places.items())])
    if r.returncode != 0:
        case.error = "the evaluator refused the design: " + r.stderr.strip()
        return
    case.expected = [line.split() for line in r.stdout.splitlines()]


def input_lines(c, m, vector):
    """Writes one vector's words to the model's inputs."""
    lines = []
    for p, word in zip(c.ins(), vector):
        if c.fifo(p["name"]):
            for w in word.split(",") if word != "-" else []:
                lines.append("  %s_%s.nb_write(fromHex<%s>(%s));" % (m, p["name"], ctype(p["type"]),
                                                                 literal(w, p["type"])))
        elif gen_designs.width_of(p["type"]):
            lines.append("  %s_%s.write(fromHex<%s>(%s));" % (m, p["name"], ctype(p["type"]), literal(word, p["type"])))
        else:
            lines.append("  %s_%s.write(%s);" % (m, p["name"], literal(word, p["type"])))
    return lines


def fifo_check_lines(m, name, t, words, what):
    """Reads an output FIFO's words and compares them with words."""
    lines = ["  {", "    %s got;" % ctype(t)]
    for k, word in enumerate(words):
        lines.append('    if (!%s_%s.nb_read(got)) { ++failures; std::cout << "DIFF " << %s << " word %d missing\\n"; }'
                     % (m, name, what, k))
        lines.append('    else checkInt(got, %s, %s);' % (literal(word, t), what))
    lines.append('    while (%s_%s.nb_read(got)) { ++failures; std::cout << "DIFF " << %s << " extra word " << '
                 'got.to_string(SC_HEX) << "\\n"; }' % (m, name, what))
    lines.append("  }")
    return lines


def stream_text(c, m):
    """The calls of a pipelined model, back to back: start stays raised
    while a new vector is offered every II cycles (with a few idle cycles
    between some of them), and a result is taken in each cycle in which
    done is high, the results in the order of the calls. FIFO words go in
    before the first call and are compared, all calls' words in order,
    after the last."""
    ii = c.fn.get("ii", 1)
    rng = random.Random(c.name)
    # With more than one iteration slot the last slot lowers done in every
    # cycle it idles, so each cycle with done high is a result; with one
    # slot done stays high after a result until the next call starts.
    slots = -(-c.fn["states"] // ii)
    lines = ["  {", "  int %s_results = 0;" % m, "  bool %s_was = false;" % m, "  auto %s_take = [&]() {" % m,
             "    const bool high = %s_done.read() == SC_LOGIC_1;" % m,
             "    const bool fresh = high && %s;" % ("true" if slots > 1 else "!%s_was" % m),
             "    %s_was = high;" % m,
             "    if (!fresh) return;"]
    for v, want in enumerate(c.expected):
        lines.append("    %sif (%s_results == %d) {" % ("" if v == 0 else "else ", m, v))
        for (name, t), w in zip(c.outs(), want):
            if c.fifo(name):
                continue
            what = '"%s vector %d %s"' % (c.name, v, name)
            if gen_designs.width_of(t):
                lines.append("      checkInt(%s_%s.read(), %s, %s);" % (m, name, literal(w, t), what))
            else:
                lines.append("      checkReal<%s>(%s_%s.read(), %s, %s);" % (t, m, name, literal(w, t), what))
        lines.append("    }")
    lines.append('    else { ++failures; std::cout << "DIFF %s: a result more than there are calls\\n"; }' % c.name)
    lines.append("    ++%s_results; };" % m)
    for p in c.ins():
        if c.fifo(p["name"]):
            for vector in c.vectors:
                lines += [x for x in input_lines(c, m, vector) if ("%s_%s." % (m, p["name"])) in x]
    # Mid-cycle: a vector written now is there at the next rising edge. The
    # idle model takes the first call as soon as start rises, and its second
    # stage comes with the next rising edge: the first call's period is cut
    # short by the part of a cycle before it.
    lines.append("  sc_start(5, SC_NS);")
    for v, vector in enumerate(c.vectors):
        lines += [x for x in input_lines(c, m, vector) if ".nb_write(" not in x]
        lines.append("  %s_start.write(SC_LOGIC_1);" % m)
        if v == 0:
            lines.append("  sc_start(1, SC_NS);")
        lines.append("  for (int i = 0; i < %d; ++i) { sc_start(10, SC_NS); %s_take(); }" % (ii - (v == 0), m))
        if rng.random() < 0.3:
            # Idle periods between calls: whole initiation intervals.
            lines.append("  %s_start.write(SC_LOGIC_0);" % m)
            lines.append("  for (int i = 0; i < %d; ++i) { sc_start(10, SC_NS); %s_take(); }"
                         % (ii * rng.randint(1, 2), m))
    lines.append("  %s_start.write(SC_LOGIC_0);" % m)
    lines.append("  for (int i = 0; i < %d; ++i) { sc_start(10, SC_NS); %s_take(); }" % (c.fn["states"] + 8, m))
    lines.append("  sc_start(5, SC_NS);")
    lines.append('  if (%s_results != %d) { ++failures; std::cout << "DIFF %s: " << %s_results << " results of %d '
                 'calls\\n"; }' % (m, len(c.vectors), c.name, m, len(c.vectors)))
    for p in c.ins():
        if c.fifo(p["name"]):
            lines.append('  if (%s_%s.num_available()) { ++failures; std::cout << "DIFF %s %s: words left unread\\n"; '
                         'while (%s_%s.num_available()) %s_%s.read(); }'
                         % (m, p["name"], c.name, p["name"], m, p["name"], m, p["name"]))
    for j, (name, t) in enumerate(c.outs()):
        if c.fifo(name):
            words = [w for want in c.expected for w in (want[j].split(",") if want[j] != "-" else [])]
            lines += fifo_check_lines(m, name, t, words, '"%s %s"' % (c.name, name))
    lines.append("  }")
    return lines


def dataflow_text(c, m):
    """An endless dataflow top: the whole stream goes into the input FIFO,
    start stays raised, and the output FIFO is read as words come until
    all the words the evaluator gives have come or the time is up; then
    every word is compared and the input FIFO must be empty."""
    (vector,), (want,) = c.vectors, c.expected
    words = want[0].split(",") if want[0] != "-" else []
    lines = ["  {"]
    lines += input_lines(c, m, vector)
    lines.append("  std::vector<%s> %s_got;" % (ctype(c.outs()[0][1]), m))
    lines.append("  %s_start.write(SC_LOGIC_1);" % m)
    lines.append("  for (int i = 0; i < 4000 && %s_got.size() < %d; ++i) {" % (m, len(words)))
    lines.append("    sc_start(10, SC_NS);")
    out = "%s_%s" % (m, c.outs()[0][0])
    lines.append("    while (%s.num_available()) %s_got.push_back(%s.read()); }" % (out, m, out))
    # A few more cycles: a model that writes too much shows it.
    lines.append("  for (int i = 0; i < 50; ++i) { sc_start(10, SC_NS); "
                 "while (%s.num_available()) %s_got.push_back(%s.read()); }" % (out, m, out))
    lines.append("  %s_start.write(SC_LOGIC_0);" % m)
    t = c.outs()[0][1]
    what = '"%s out"' % c.name
    for k, word in enumerate(words):
        lines.append('  if (%s_got.size() <= %d) { ++failures; std::cout << "DIFF " << %s << " word %d missing\\n"; }'
                     % (m, k, what, k))
        lines.append("  else checkInt(%s_got[%d], %s, %s);" % (m, k, literal(word, t), what))
    lines.append('  if (%s_got.size() > %d) { ++failures; std::cout << "DIFF " << %s << " " << %s_got.size() - %d << '
                 '" extra words\\n"; }' % (m, len(words), what, m, len(words)))
    lines.append('  if (%s_%s.num_available()) { ++failures; std::cout << "DIFF %s in: words left unread\\n"; }'
                 % (m, c.ins()[0]["name"], c.name))
    lines.append("  }")
    return lines


def output_fifo_depth(c, key):
    """Room for every word the calls write to an output FIFO before the
    bench reads it (after each call, after the last of a pipelined run):
    a smaller FIFO would hold the model up at a write, unless the
    generator gave the FIFO its places."""
    j = [name for name, _ in c.outs()].index(key)
    counts = [len(want[j].split(",")) if want[j] != "-" else 0 for want in c.expected]
    total = sum(counts) if c.pipelined() else max(counts, default=0)
    return max(64, total)


def bench_text(cases):
    lines = ['#include "%s/model/%s.cas.h"' % (os.path.basename(c.folder), c.name) for c in cases]
    lines += [
        "#include <cmath>", "#include <cstring>", "#include <functional>", "#include <iostream>", "#include <limits>", "#include <vector>",
        "using namespace qrv_cas_sim;",
        "namespace {",
        "int failures = 0;",
        "template <class T> T fromHex(const char* s) { T v; v = s; return v; }",
        "template <class T> bool sameReal(T a, T b) {",
        "  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);",
        "  return std::memcmp(&a, &b, sizeof a) == 0; }",
        "template <class T> void checkInt(const T& got, const char* want, const char* what) {",
        "  if (got == fromHex<T>(want)) return;",
        "  ++failures;",
        '  std::cout << "DIFF " << what << " got " << got.to_string(SC_HEX) << " want " << want << "\\n"; }',
        "template <class T> void checkReal(T got, T want, const char* what) {",
        "  if (sameReal(got, want)) return;",
        "  ++failures;",
        '  std::cout << "DIFF " << what << " got " << std::hexfloat << got << " want " << want << "\\n"; }',
        "// One call of a sequential model: waits for idle, raises start until",
        "// the model takes it, then runs until done rises again; each() runs",
        "// before every cycle.",
        "bool call(sc_signal<sc_logic>& start, sc_signal<sc_logic>& done, const std::function<void()>& each = {}) {",
        "  auto until = [&](sc_logic v) {",
        "    for (int i = 0; i < 100000; ++i) {",
        "      if (done.read() == v) return true;",
        "      if (each) each();",
        "      sc_start(10, SC_NS); }",
        "    return false; };",
        "  if (!until(SC_LOGIC_1)) return false;",
        "  start.write(SC_LOGIC_1);",
        "  if (!until(SC_LOGIC_0)) return false;",
        "  start.write(SC_LOGIC_0);",
        "  return until(SC_LOGIC_1); }",
        "}",
        "int sc_main(int, char*[]) {",
        '  sc_clock clk("clk", 10, SC_NS);',
        '  sc_signal<sc_logic> reset("reset");',
    ]
    for k, c in enumerate(cases):
        m = "m%d" % k
        lines.append('  Vuro_Sim_%s %s("%s");' % (c.name, m, c.name))
        if c.sequential():
            lines.append("  sc_signal<sc_logic> %s_start, %s_done;" % (m, m))
            lines.append("  %s._cas_clk(clk); %s._cas_reset(reset); %s._cas_start(%s_start); %s._cas_done(%s_done);"
                         % (m, m, m, m, m, m))
            if c.pipelined():
                lines.append("  sc_signal<sc_logic> %s_ready; %s._cas_ready(%s_ready);" % (m, m, m))
        else:
            lines.append("  %s.qrv_virtual_clock(clk);" % m)
        for p in c.ins():
            if c.fifo(p["name"]):
                lines.append("  sc_fifo<%s> %s_%s(64);" % (ctype(p["type"]), m, p["name"]))
                lines.append("  %s.%s(%s_%s);" % (m, c.member(p["name"]), m, p["name"]))
                continue
            # A buffer takes every write: a signal would keep 0.0 when -0.0
            # follows, since the two compare equal.
            kind = "sc_buffer" if not gen_designs.width_of(p["type"]) else "sc_signal"
            lines.append("  %s<%s> %s_%s;" % (kind, ctype(p["type"]), m, p["name"]))
            lines.append("  %s.%s(%s_%s);" % (m, c.member(p["name"]), m, p["name"]))
        for name, t in c.outs():
            if c.fifo(name):
                depth = c.place(name, output_fifo_depth(c, name))
                lines.append("  sc_fifo<%s> %s_%s(%d);" % (ctype(t), m, name, depth))
                lines.append("  %s.%s(%s_%s);" % (m, c.member(name), m, name))
                continue
            kind = "sc_buffer" if not gen_designs.width_of(t) else "sc_signal"
            lines.append("  %s<%s> %s_%s;" % (kind, ctype(t), m, name))
            lines.append("  %s.%s(%s_%s);" % (m, c.member(name), m, name))
    lines += ["  reset.write(SC_LOGIC_0);", "  sc_start(20, SC_NS);", "  reset.write(SC_LOGIC_1);",
              "  sc_start(30, SC_NS);", "  reset.write(SC_LOGIC_0);", "  sc_start(30, SC_NS);"]
    for k, c in enumerate(cases):
        m = "m%d" % k
        if c.pipelined():
            lines += stream_text(c, m)
            continue
        if c.dataflow():
            lines += dataflow_text(c, m)
            continue
        for v, (vector, want) in enumerate(zip(c.vectors, c.expected)):
            # Every other call of a sequential model finds its FIFO words
            # coming late, one every third cycle: the states that read them
            # wait, and run again, or wait where they stand.
            late = c.sequential() and v % 2 == 1 and any(c.blocking_fifo(p["name"]) for p in c.ins())
            words = input_lines(c, m, vector)
            # Only the words of blocking reads come late: a non-blocking read
            # takes what is there.
            held = [x for x in words if late and ".nb_write(" in x and
                    any(x.strip().startswith("%s_%s." % (m, p["name"])) and c.blocking_fifo(p["name"]) for p in c.ins())]
            lines += [x for x in words if x not in held]
            if late:
                lines.append("  {")
                lines.append("    std::vector<std::function<void()>> late;")
                lines += ["    late.push_back([&] { %s });" % x.strip() for x in held]
                lines.append("    std::size_t next = 0; int tick = 0;")
                lines.append("    auto feed = [&] { if (next < late.size() && ++tick % 3 == 0) late[next++](); };")
                lines.append("    if (!call(%s_start, %s_done, feed)) { ++failures; std::cout << \"DIFF %s vector %d: no done\\n\"; }"
                             % (m, m, c.name, v))
                lines.append('    if (next < late.size()) { ++failures; std::cout << "DIFF %s vector %d: done before its '
                             'words came\\n"; }' % (c.name, v))
                lines.append("  }")
            elif c.sequential():
                lines.append("  if (!call(%s_start, %s_done)) { ++failures; std::cout << \"DIFF %s vector %d: no done\\n\"; }"
                             % (m, m, c.name, v))
            else:
                lines.append("  sc_start(1, SC_NS);")
            for p in c.ins():
                if c.fifo(p["name"]):
                    lines.append('  if (%s_%s.num_available()) { ++failures; std::cout << "DIFF %s vector %d %s: '
                                 'words left unread\\n"; while (%s_%s.num_available()) %s_%s.read(); }'
                                 % (m, p["name"], c.name, v, p["name"], m, p["name"], m, p["name"]))
            for (name, t), w in zip(c.outs(), want):
                what = '"%s vector %d %s"' % (c.name, v, name)
                if c.fifo(name):
                    words = w.split(",") if w != "-" else []
                    lines.append("  {")
                    lines.append("    %s got;" % ctype(t))
                    for k, word in enumerate(words):
                        lines.append('    if (!%s_%s.nb_read(got)) { ++failures; std::cout << "DIFF " << %s << " word %d missing\\n"; }'
                                     % (m, name, what, k))
                        lines.append('    else checkInt(got, %s, %s);' % (literal(word, t), what))
                    lines.append('    while (%s_%s.nb_read(got)) { ++failures; std::cout << "DIFF " << %s << " extra word " << got.to_string(SC_HEX) << "\\n"; }'
                                 % (m, name, what))
                    lines.append("  }")
                elif gen_designs.width_of(t):
                    lines.append("  checkInt(%s_%s.read(), %s, %s);" % (m, name, literal(w, t), what))
                else:
                    lines.append("  checkReal<%s>(%s_%s.read(), %s, %s);" % (t, m, name, literal(w, t), what))
    lines += ['  std::cout << "END " << failures << "\\n";', "  return 0;", "}"]
    return "\n".join(lines) + "\n"


def simulate(cases, args, folder):
    """Compiles and runs one bench over cases; returns the names that differ
    (all of them when the bench does not build or run)."""
    src = os.path.join(folder, "bench.cpp")
    exe = os.path.join(folder, "bench")
    with open(src, "w") as f:
        f.write(bench_text(cases))
    cmd = [args.cxx] + shlex.split(args.cxxflags) + ["-I", folder, src, "-o", exe] + shlex.split(args.ldflags)
    r = run(cmd, cwd=folder)
    if r.returncode != 0:
        return {c.name: "bench did not compile:\n" + r.stderr[-4000:] for c in cases}
    try:
        r = run([exe], cwd=folder, timeout=int(os.environ.get("DIFFTEST_TIMEOUT", "300")))
    except subprocess.TimeoutExpired:
        return {c.name: "bench timed out" for c in cases}
    if r.returncode != 0 or "END " not in r.stdout:
        return {c.name: "bench failed (status %d):\n%s" % (r.returncode, (r.stdout + r.stderr)[-4000:])
                for c in cases}
    diffs = {}
    for line in r.stdout.splitlines():
        if line.startswith("DIFF "):
            name = line.split()[1]
            diffs[name] = diffs.get(name, "") + line + "\n"
    return diffs


def check_one(case, args, folder):
    # The bench includes the model from the case's own folder inside its
    # own, as a batch's bench does.
    prepare(case, args, os.path.join(folder, case.name))
    if case.error or case.refused is not None:
        return case.error
    return simulate([case], args, folder).get(case.name)


def shrink(case, args, folder, budget=40):
    """Drops outputs and the operations nobody reads while the design still
    differs; returns the smallest differing case found."""
    best = case
    tries = 0
    changed = True
    while changed and tries < budget:
        changed = False
        fn = best.fn
        outs = [p for p in fn["ports"] if p.get("dir") == "out"]
        candidates = []
        for p in outs:
            d = json.loads(json.dumps(best.design))
            f = d["functions"][-1]
            f["ports"] = [q for q in f["ports"] if q["name"] != p["name"]]
            for b in f["blocks"]:
                b["ops"] = [o for o in b["ops"] if not (o["op"] == "ifwrite" and o["args"][0] == p["name"])]
            candidates.append(d)
        for d in candidates:
            gen_designs.sweep_function(d["functions"][-1])
            tries += 1
            trial = Case(case.name, d, case.vectors)
            sub = os.path.join(folder, "try%d" % tries)
            outcome = check_one(trial, args, sub)
            # Only the same kind of failure counts: a trial that no longer
            # builds says nothing about the difference.
            if outcome and outcome.startswith("DIFF"):
                best = trial
                changed = True
                break
            shutil.rmtree(sub, ignore_errors=True)
    return best


def batch_cases(cases, size):
    """Batches of at most size cases, in order, no two of one batch with a
    function of the same model file name: their classes would meet in the
    bench."""
    batches, used = [], []
    for c in cases:
        models = {gen_designs.model_name(f["name"]) for f in c.design["functions"]}
        for batch, names in zip(batches, used):
            if len(batch) < size and not names & models:
                batch.append(c)
                names |= models
                break
        else:
            batches.append([c])
            used.append(set(models))
    return batches


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cas-write", required=True)
    ap.add_argument("--ref-eval", required=True)
    ap.add_argument("--cxx", default="g++")
    ap.add_argument("--cxxflags", default="")
    ap.add_argument("--ldflags", default="")
    ap.add_argument("--work", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--batch", type=int, default=25)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--kinds", default=",".join(gen_designs.ALL_KINDS))
    ap.add_argument("--shapes", default=",".join(gen_designs.SHAPES))
    ap.add_argument("--require", default="",
                    help="classes of construct (gen_designs.classes) the designs must cover, comma-separated")
    args = ap.parse_args()

    kinds = args.kinds.split(",")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    cases = []
    for k in range(args.count):
        rng = random.Random("%d/%d" % (args.seed, k))
        name = "dt%d_%d" % (args.seed, k)
        design = gen_designs.make_design(rng, name, kinds, args.shapes.split(","))
        cases.append(Case(name, design, gen_designs.make_vectors(rng, design, VECTORS)))

    # What the designs cover of the call and pipeline classes.
    covered = {}
    for c in cases:
        for k in gen_designs.classes(c.design):
            covered[k] = covered.get(k, 0) + 1
    print("classes: " + ", ".join("%s %d" % kv for kv in sorted(covered.items())))
    missing = [k for k in args.require.split(",") if k and k not in covered]
    if missing:
        print("classes not drawn: " + ", ".join(missing))
        print("0 passed, %d failed" % len(cases))
        return 1

    batches = batch_cases(cases, args.batch)
    failed = {}

    def do_batch(index):
        folder = os.path.join(args.work, "batch%d" % index)
        good = []
        for c in batches[index]:
            prepare(c, args, os.path.join(folder, c.name))
            if c.error:
                failed[c.name] = c.error
            elif c.refused is None:
                good.append(c)
        if good:
            # An idle pipelined model polls its start every 10 ps until its
            # first call: its design goes first, so that it does not poll
            # through the other designs' runs.
            good.sort(key=lambda c: not any(f.get("pipelined") for f in c.design["functions"]))
            failed.update(simulate(good, args, folder))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        list(pool.map(do_batch, range(len(batches))))

    for c in cases:
        if c.name not in failed:
            continue
        keep = os.path.join(args.work, "failures", c.name)
        os.makedirs(keep, exist_ok=True)
        with open(os.path.join(keep, "design.json"), "w") as f:
            json.dump(c.design, f, indent=1)
        with open(os.path.join(keep, "result.txt"), "w") as f:
            f.write(failed[c.name])
            if c.expected is not None:
                f.write("\nexpected (evaluator), one line per vector:\n")
                for v, e in zip(c.vectors, c.expected):
                    f.write("  %s -> %s\n" % (" ".join(v), " ".join(e)))
        print("FAILED %s: %s" % (c.name, failed[c.name].splitlines()[0] if failed[c.name] else ""))
        if c.expected is not None and not failed[c.name].startswith("bench"):
            small = shrink(c, args, os.path.join(keep, "shrink"))
            with open(os.path.join(keep, "shrunk.json"), "w") as f:
                json.dump(small.design, f, indent=1)
            print("  shrunk to %d operations: %s" % (sum(len(b["ops"]) for b in small.fn["blocks"]),
                                                    os.path.join(keep, "shrunk.json")))
    print("%d passed, %d failed" % (len(cases) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
