#!/usr/bin/env python3
"""Sweep of call bindings: what a caller passes against what the callee's
port is.

Every design has two functions: a callee `leaf` with one port of one kind,
accessed the plain way for its kind, and a top that calls it once with one
kind of argument. cas-write writes each design and the top's header (which
includes the callee's) is compiled for syntax only. Each pair is
classified: refused (cas-write says no), compiled, or FAULT (written, but
the model does not compile).

    python3 tests/difftest/call_sweep.py --cas-write build/host/casdriver/cas-write \
        --include host/casrt/include [--work /tmp/call-sweep] [--jobs 6] [--only FAULT]
"""

import argparse
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import op_sweep  # noqa: E402

N = 4


def port(name, t, **extra):
    p = {"name": name, "type": t}
    p.update(extra)
    return p


def callee_kinds(t):
    """(kind, callee port, callee operations, callee return) for a port p of
    element type t. The operations run in state 1; the callee returns in
    state 2."""
    gep = {"name": "g", "op": "getelementptr", "type": t, "pointer": True, "args": ["p", 0, 1], "state": 1}
    read = lambda op, a: [{"name": "v", "op": op, "type": t, "args": [a], "state": 1}]
    return [
        ("wire-in", port("p", t), read("ifread", "p"), t),
        ("wire-out", port("p", t, dir="out"), [{"op": "ifwrite", "args": ["p", {"int": 3, "type": t}]}], "void"),
        ("ptr-in", port("p", t, pointer=True), read("load", "p"), t),
        ("ptr-out", port("p", t, pointer=True, dir="out"), [{"op": "store", "args": [{"int": 3, "type": t}, "p"]}],
         "void"),
        ("ptr-inout", port("p", t, pointer=True, dir="inout"),
         read("load", "p") + [{"op": "store", "args": ["v", "p"], "state": 2}], "void"),
        ("wire-array", port("p", t, array=N), [], "void"),
        ("mem-in", port("p", t, array=N, interface="memory"), [gep] + read("load", "g"), t),
        ("mem-out", port("p", t, array=N, interface="memory", dir="out"),
         [gep, {"op": "store", "args": [{"int": 3, "type": t}, "g"], "state": 1}], "void"),
        ("mem-inout", port("p", t, array=N, interface="memory", dir="inout"),
         [gep] + read("load", "g") + [{"op": "store", "args": ["v", "g"], "state": 2}], "void"),
        ("const-array", port("p", t, array=N, const=True, init=[1, 2, 3, 4]), [gep] + read("load", "g"), t),
        ("fifo-in", port("p", t, pointer=True, interface="fifo"), read("ifread", "p"), t),
        ("fifo-out", port("p", t, pointer=True, interface="fifo", dir="out"),
         [{"op": "ifwrite", "args": ["p", {"int": 3, "type": t}]}], "void"),
        ("global", {"name": "gs", "global": True},
         [{"name": "v", "op": "load", "type": "i32", "args": ["gs"], "state": 1}], "i32"),
        ("global-array", {"name": "ga", "global": True},
         [{"name": "g", "op": "getelementptr", "type": "i32", "pointer": True, "args": ["ga", 0, 1], "state": 1},
          {"name": "v", "op": "load", "type": "i32", "args": ["g"], "state": 1}], "i32"),
    ]


def caller_kinds(t):
    """(kind, top ports, top operations before the call, the argument)."""
    return [
        ("value", [port("x", t)], [{"name": "xv", "op": "ifread", "type": t, "args": ["x"], "state": 1}], "xv"),
        ("const", [], [], {"int": 5, "type": t}),
        ("ptr-alloca", [], [{"name": "c", "op": "alloca", "type": t, "pointer": True, "state": 1},
                            {"op": "store", "args": [{"int": 7, "type": t}, "c"], "state": 1}], "c"),
        ("array-alloca", [], [{"name": "c", "op": "alloca", "type": t, "array": N, "state": 1}], "c"),
        ("const-array", [port("c", t, array=N, const=True, init=[1, 2, 3, 4])], [], "c"),
        ("wire-in", [port("c", t)], [], "c"),
        ("wire-out", [port("c", t, dir="out")], [], "c"),
        ("ptr-in", [port("c", t, pointer=True)], [], "c"),
        ("ptr-out", [port("c", t, pointer=True, dir="out")], [], "c"),
        ("ptr-inout", [port("c", t, pointer=True, dir="inout")], [], "c"),
        ("wire-array", [port("c", t, array=N)], [], "c"),
        ("mem-in", [port("c", t, array=N, interface="memory")], [], "c"),
        ("mem-out", [port("c", t, array=N, interface="memory", dir="out")], [], "c"),
        ("mem-inout", [port("c", t, array=N, interface="memory", dir="inout")], [], "c"),
        ("fifo-in", [port("c", t, pointer=True, interface="fifo")], [], "c"),
        ("fifo-out", [port("c", t, pointer=True, interface="fifo", dir="out")], [], "c"),
        ("global", [{"name": "gs", "global": True}], [], "gs"),
        ("global-array", [{"name": "ga", "global": True}], [], "ga"),
    ]


def design(callee, caller):
    ckind, cport, cops, cret = callee
    akind, tports, tops, arg = caller
    leaf_ops = [dict(o, state=o.get("state", 1)) for o in cops]
    ret = {"op": "ret", "state": 2}
    if cret != "void":
        ret["args"] = ["v"]
    leaf = {"name": "leaf", "return": cret, "states": 2, "ports": [cport],
            "blocks": [{"name": "entry", "ops": leaf_ops + [ret]}]}
    call = {"op": "call", "callee": "leaf", "args": [arg], "state": 1, "span": 2}
    top_ret = {"op": "ret", "state": 2}
    if cret != "void":
        call.update(name="r", type=cret)
        top_ret["args"] = ["r"]
    top = {"name": "top", "return": cret, "states": 2, "ports": tports,
           "blocks": [{"name": "entry", "ops": tops + [call, top_ret]}]}
    return {"format": "kelq-design", "version": 1, "name": "sweep", "top": "top",
            "globals": [{"name": "gs", "type": "i32"}, {"name": "ga", "type": "i32", "array": N}],
            "functions": [leaf, top]}


def run(args, name, d):
    outcome, text = op_sweep.write_and_compile(os.path.join(args.work, name), d, "top.cas.h", args)
    return name, outcome, text.replace(os.path.join(args.work, name, "d.json") + ": ", "")


def cases():
    for t, u in [("i32", "i32"), ("i16", "i32"), ("i32", "i16")]:
        callees = {k: c for c in callee_kinds(t) for k in [c[0]]}
        for caller in caller_kinds(u):
            for ckind, callee in callees.items():
                if t != u and ckind.startswith("global"):
                    continue
                yield "%s-%s__%s-%s" % (caller[0], u, ckind, t), design(callee, caller)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cas-write", required=True)
    ap.add_argument("--include", required=True)
    ap.add_argument("--cxx", default="g++")
    ap.add_argument("--cxxflags", default="", help="more compiler flags")
    ap.add_argument("--work", default="/tmp/call-sweep")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--only", default=None, help="print only this class (refused, compiled, FAULT)")
    args = ap.parse_args()
    args.cas_write = os.path.abspath(args.cas_write)
    args.include = os.path.abspath(args.include)
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = sorted(pool.map(lambda c: run(args, *c), list(cases())))
    for name, verdict, text in results:
        counts[verdict] = counts.get(verdict, 0) + 1
        if args.only in (None, verdict):
            print("%-9s %-40s %s" % (verdict, name, text[:220]))
    print(" ".join("%s %d" % kv for kv in sorted(counts.items())))
    return 1 if counts.get("FAULT") else 0


if __name__ == "__main__":
    sys.exit(main())
