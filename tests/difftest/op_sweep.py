#!/usr/bin/env python3
"""Sweep of single operations over operand and result types.

For each operation the design format names, crossed with the operand and
result types (i1 ... i128, float, double; widths that differ where the
operation allows them; values, constants, constants wider than 64 bits),
one small design is made: the operands are read from in ports with
ifread (or are constants), the operation computes, and its result is
returned. cas-write writes each design's model; a model it writes must
compile against SystemC. Each design ends as one of

    refused   cas-write refused it at a place in the file
    unplaced  cas-write refused it without naming a place
    compiled  the model compiles
    FAULT     the model was written and does not compile
    crashed   cas-write ended other than with status 0 or 1

The closing line counts each; the faults, refusals without a place and
crashes are listed by their class (the operation and the kinds of its
operands and result). Exit status 0 when there is none of them.

    op_sweep.py --cas-write PATH --include DIR [--cxx CXX] [--cxxflags FLAGS]
                [--work DIR] [--jobs N] [--only SUBSTRING] [--sample N]
                [--keep] [--list]

--sample takes a fixed sample of N designs of each operation."""

import argparse
import concurrent.futures
import json
import os
import random
import shlex
import shutil
import subprocess
import sys

INTS = ["i1", "i8", "i32", "i64", "i65", "i128"]
REALS = ["float", "double"]
TYPES = INTS + REALS

INT_BINARY = ["add", "sub", "mul", "udiv", "sdiv", "urem", "srem", "shl", "lshr", "ashr", "and", "or", "xor"]
REAL_BINARY = ["fadd", "fsub", "fmul", "fdiv", "frem", "hfadd", "hfsub", "hfmul", "hfdiv", "hfrem"]
ICMP = ["eq", "ne", "iugt", "iuge", "iult", "iule", "sgt", "sge", "slt", "sle"]
FCMP = ["false", "oeq", "ogt", "oge", "olt", "ole", "one", "ord", "uno", "ueq", "ugt", "uge", "ult", "ule",
        "une", "true"]
INT_CASTS = ["trunc", "zext", "sext"]
CASTS = INT_CASTS + ["fptoui", "fptosi", "uitofp", "sitofp", "fptrunc", "fpext", "bitcast",
                     "hfptosi", "hcast516", "hsitofp"]
REDUCE = ["xor_reduce", "xnor_reduce", "and_reduce", "nand_reduce", "or_reduce", "nor_reduce"]
COUNTS = ["ctlz", "cttz", "ctpop"]


def width(t):
    return int(t[1:]) if isinstance(t, str) and t.startswith("i") else None


def kind(t):
    """The class of a type for grouping: int<=64, wide int, real."""
    if isinstance(t, list):
        return "struct"
    w = width(t)
    if w is None:
        return t
    return "i1" if w == 1 else ("int" if w <= 64 else "wide")


def constant(t, big=False):
    """A constant of type t; big gives a value that needs all of a wide
    type's bits."""
    w = width(t)
    if w is None:
        return {"real": 2.5, "type": t}
    if w == 1:
        return {"int": 1, "type": t}
    if big and w > 64:
        return {"int": str((1 << (w - 1)) - 12345), "type": t}
    return {"int": 3, "type": t}


class Case:
    def __init__(self, label, group, design):
        self.label = label
        self.group = group
        self.design = design


def design(ret, ports, ops, blocks=None, functions=()):
    """One function f returning ret with in ports of the given (name,
    type), whose entry block reads each port and then runs ops."""
    reads = [{"name": n + "_v", "op": "ifread", "type": t, "args": [n]} for n, t in ports]
    body = blocks if blocks is not None else [{"name": "e", "ops": reads + ops}]
    if blocks is not None:
        body[0]["ops"] = reads + body[0]["ops"]
    fn = {"name": "f", "return": ret, "states": 1, "ports": [{"name": n, "type": t} for n, t in ports],
          "blocks": body}
    if blocks is not None:
        fn["states"] = len(blocks)
        for k, b in enumerate(blocks):
            for o in b["ops"]:
                o["state"] = k + 1
        fn["transitions"] = [{"from": k + 1, "to": k + 2} for k in range(len(blocks) - 1)]
    return {"format": "kelq-design", "version": 1, "name": "sweep", "top": "f",
            "functions": list(functions) + [fn]}


def operand(slot, t, how):
    """Operand slot of type t: "v" the port's value, "c" a constant, "C" a
    constant that needs more than 64 bits where t is that wide."""
    if how == "v":
        return "p%d_v" % slot, [("p%d" % slot, t)]
    return constant(t, big=(how == "C")), []


def operand_kinds(t):
    return ["v", "c"] + (["C"] if (width(t) or 0) > 64 else [])


def single(label, group, op, result, operands, **extra):
    """A design of one operation on operands [(type, how)] returning its
    result."""
    args, ports = [], []
    for k, (t, how) in enumerate(operands):
        a, p = operand(k, t, how)
        args.append(a)
        ports += p
    o = {"name": "r", "op": op, "type": result, "args": args}
    o.update(extra)
    return Case(label, group, design(result, ports, [o, {"op": "ret", "args": ["r"]}]))


def hows(t):
    """Operand pairs of type t: both values, value and constant, constant
    and value."""
    ks = operand_kinds(t)
    return [("v", "v")] + [("v", k) for k in ks[1:]] + [(k, "v") for k in ks[1:]]


def binary_cases():
    for op in INT_BINARY + REAL_BINARY:
        for t in TYPES:
            for a, b in hows(t):
                yield single("%s %s %s%s" % (op, t, a, b), "%s:%s" % (op, kind(t)), op, t, [(t, a), (t, b)])


def compare_cases():
    for op, preds, types in (("icmp", ICMP, TYPES), ("fcmp", FCMP, TYPES), ("hcmp", ["eq", "slt", "oeq", "ult"], TYPES)):
        for p in preds:
            for t in types:
                for a, b in hows(t):
                    yield single("%s %s %s %s%s" % (op, p, t, a, b), "%s %s:%s" % (op, p, kind(t)), op, "i1",
                                 [(t, a), (t, b)], cmp=p)


def cast_cases():
    for op in CASTS:
        for src in TYPES:
            for dst in TYPES:
                for how in operand_kinds(src):
                    yield single("%s %s->%s %s" % (op, src, dst, how), "%s:%s->%s" % (op, kind(src), kind(dst)),
                                 op, dst, [(src, how)])


def select_cases():
    for t in TYPES:
        for c in ["v", "c"]:
            for a, b in hows(t):
                yield single("select %s c%s %s%s" % (t, c, a, b), "select:%s" % kind(t), "select", t,
                             [("i1", c), (t, a), (t, b)])
        # Conditions of other types than i1.
        for ct in ["i8", "i65", "float", "double"]:
            yield single("select %s cond-%s" % (t, ct), "select-cond %s:%s" % (kind(ct), kind(t)), "select", t,
                         [(ct, "v"), (t, "v"), (t, "v")])


def phi_cases():
    """A diamond: entry branches on a port's value, each arm gives the phi
    one operand (a value or a constant)."""
    for t in TYPES:
        for a, b in hows(t):
            args = []
            ports = [("c", "i1")]
            for k, how in enumerate((a, b)):
                x, p = operand(k, t, how)
                args.append(x)
                ports += p
            blocks = [
                {"name": "e", "ops": [{"op": "br", "args": ["c_v"], "targets": ["l", "r"]}]},
                {"name": "l", "ops": [{"op": "br", "targets": ["j"]}]},
                {"name": "r", "ops": [{"op": "br", "targets": ["j"]}]},
                {"name": "j", "ops": [{"name": "x", "op": "phi", "type": t, "args": args, "incoming": ["l", "r"]},
                                      {"op": "ret", "args": ["x"]}]},
            ]
            d = design(t, ports, [], blocks=blocks)
            fn = d["functions"][-1]
            fn["states"] = 3
            for o in blocks[0]["ops"]:
                o["state"] = 1
            for b in blocks[1:3]:
                b["ops"][0]["state"] = 2
            for o in blocks[3]["ops"]:
                o["state"] = 3
            fn["transitions"] = [{"from": 1, "to": 2, "pred": [["c_v"]]}, {"from": 1, "to": 2, "pred": [["!c_v"]]},
                                 {"from": 2, "to": 3}]
            yield Case("phi %s %s%s" % (t, a, b), "phi:%s" % kind(t), d)


def bit_cases():
    for t in TYPES:
        for how in operand_kinds(t):
            for it in ["i32", "i8", "i64"]:
                for ih in ["v", "c"]:
                    yield single("bitselect %s%s idx %s%s" % (t, how, it, ih), "bitselect:%s" % kind(t),
                                 "bitselect", "i1", [(t, how), (it, ih)])
                    yield single("bitset %s%s idx %s%s" % (t, how, it, ih), "bitset:%s" % kind(t), "bitset", t,
                                 [(t, how), (it, ih), ("i1", "v")])
            for rt in TYPES:
                yield single("partselect %s%s->%s" % (t, how, rt), "partselect:%s->%s" % (kind(t), kind(rt)),
                             "partselect", rt, [(t, how), ("i32", "c"), ("i32", "c")])
                yield single("partselect %s%s->%s idx v" % (t, how, rt), "partselect:%s->%s" % (kind(t), kind(rt)),
                             "partselect", rt, [(t, how), ("i32", "v"), ("i32", "v")])
            for rep in TYPES:
                yield single("partset %s%s rep %s" % (t, how, rep), "partset:%s rep %s" % (kind(t), kind(rep)),
                             "partset", t, [(t, how), (rep, "v"), ("i32", "c"), ("i32", "c")])
            for op in REDUCE:
                for rt in ["i1", "i8"]:
                    yield single("%s %s%s->%s" % (op, t, how, rt), "%s:%s->%s" % (op, kind(t), kind(rt)), op, rt,
                                 [(t, how)])
            for op in COUNTS:
                for rt in TYPES:
                    yield single("%s %s%s->%s" % (op, t, how, rt), "%s:%s->%s" % (op, kind(t), kind(rt)), op, rt,
                                 [(t, how)])
            for rt in TYPES:
                for op in ["sqrt", "sqrt2"]:
                    yield single("%s %s%s->%s" % (op, t, how, rt), "%s:%s->%s" % (op, kind(t), kind(rt)), op, rt,
                                 [(t, how)])
    for a in TYPES:
        for b in TYPES:
            wa, wb = width(a), width(b)
            rt = "i%d" % (wa + wb) if wa and wb else "i64"
            for ha, hb in hows(a) if a == b else [("v", "v"), ("c", "v"), ("v", "c")]:
                yield single("concat %s%s %s%s" % (a, ha, b, hb), "concat:%s,%s" % (kind(a), kind(b)), "concat", rt,
                             [(a, ha), (b, hb)])
        # A result narrower than the operands' widths together.
        yield single("concat %s %s -> i8" % (a, a), "concat-narrow:%s" % kind(a), "concat", "i8", [(a, "v"), (a, "v")])


def struct_cases():
    for t in TYPES:
        for how in operand_kinds(t):
            fields = [t, "i8"]
            x, ports = operand(0, t, how)
            ops = [{"name": "s1", "op": "insertvalue", "type": fields, "args": [0, x], "index": 0},
                   {"name": "r", "op": "extractvalue", "type": t, "args": ["s1"], "index": 0},
                   {"op": "ret", "args": ["r"]}]
            yield Case("extractvalue %s %s" % (t, how), "extractvalue:%s" % kind(t), design(t, ports, ops))
            ops = [{"name": "s1", "op": "insertvalue", "type": fields, "args": [0, x], "index": 0},
                   {"op": "ret", "args": ["s1"]}]
            yield Case("insertvalue ret %s %s" % (t, how), "insertvalue-ret:%s" % kind(t), design(fields, ports, ops))


def ret_cases():
    for t in TYPES:
        for how in operand_kinds(t):
            x, ports = operand(0, t, how)
            yield Case("ret %s %s" % (t, how), "ret:%s" % kind(t), design(t, ports, [{"op": "ret", "args": [x]}]))


def call_cases():
    """A callee g(a) returning a + a (or a for reals), called with each
    kind of argument."""
    for t in TYPES:
        op = "add" if width(t) else "fadd"
        callee = {"name": "g", "return": t, "states": 1, "ports": [{"name": "a", "type": t}],
                  "blocks": [{"name": "e", "ops": [
                      {"name": "av", "op": "ifread", "type": t, "args": ["a"]},
                      {"name": "s", "op": op, "type": t, "args": ["av", "av"]},
                      {"op": "ret", "args": ["s"]}]}]}
        for how in operand_kinds(t) + ["port"]:
            if how == "port":
                x, ports = "p0", [("p0", t)]
            else:
                x, ports = operand(0, t, how)
            ops = [{"name": "r", "op": "call", "callee": "g", "type": t, "args": [x]}, {"op": "ret", "args": ["r"]}]
            d = design(t, ports, ops, functions=[json.loads(json.dumps(callee))])
            if how == "port":
                d["functions"][-1]["blocks"][0]["ops"] = ops
            yield Case("call %s %s" % (t, how), "call:%s %s" % (kind(t), how), d)


def identity(t):
    """A callee g(a) of type t that returns a."""
    return {"name": "g", "return": t, "states": 1, "ports": [{"name": "a", "type": t}],
            "blocks": [{"name": "e", "ops": [{"name": "av", "op": "ifread", "type": t, "args": ["a"]},
                                             {"op": "ret", "args": ["av"]}]}]}


def mismatch_cases():
    """A value of one type where another is declared: returned from a
    function of another return type, written to an out port of another
    type, passed to a callee port of another type, and a call's result
    given another type than its callee returns."""
    for have in TYPES:
        for want in TYPES:
            if have == want:
                continue
            for how in ["v", "c"]:
                x, ports = operand(0, have, how)
                group = "%%s:%s->%s" % (kind(have), kind(want))
                label = "%%s %s->%s %s" % (have, want, how)
                yield Case(label % "ret-type", group % "ret-type", design(want, ports, [{"op": "ret", "args": [x]}]))
                d = design("void", ports, [{"op": "ifwrite", "args": ["o", x]}, {"op": "ret"}])
                d["functions"][-1]["ports"].append({"name": "o", "type": want, "dir": "out"})
                yield Case(label % "ifwrite-type", group % "ifwrite-type", d)
                if how == "v":
                    d = design(want, [], [{"name": "r", "op": "ifread", "type": want, "args": ["p0"]},
                                          {"op": "ret", "args": ["r"]}])
                    d["functions"][-1]["ports"].append({"name": "p0", "type": have})
                    yield Case(label % "ifread-type", group % "ifread-type", d)
                ops = [{"name": "r", "op": "call", "callee": "g", "type": want, "args": [x]},
                       {"op": "ret", "args": ["r"]}]
                # The callee takes and returns want (the argument differs)
                # or have (the call's result differs).
                for what, t in (("call-arg-type", want), ("call-result-type", have)):
                    yield Case(label % what, group % what,
                               design(want, ports, json.loads(json.dumps(ops)), functions=[identity(t)]))


def all_cases():
    for make in (binary_cases, compare_cases, cast_cases, select_cases, phi_cases, bit_cases, struct_cases,
                 ret_cases, call_cases, mismatch_cases):
        yield from make()


BAD = ("FAULT", "unplaced", "crashed")


def write_and_compile(folder, design, header, args):
    """Writes design into folder, runs cas-write on it and compiles the
    model header it wrote for syntax. Gives the outcome (refused, unplaced,
    crashed, FAULT or compiled) and its message."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "d.json")
    with open(path, "w") as f:
        json.dump(design, f, indent=1)
    out = os.path.join(folder, "out")
    w = subprocess.run([args.cas_write, path, out], capture_output=True, text=True)
    if w.returncode == 1:
        return ("refused" if "d.json: /functions/" in w.stderr else "unplaced"), w.stderr.strip()
    if w.returncode != 0:
        return "crashed", "status %d: %s" % (w.returncode, w.stderr.strip()[-400:])
    c = subprocess.run([args.cxx, "-std=c++17", "-fsyntax-only", "-w", "-x", "c++", "-I", args.include, "-I", out,
                        os.path.join(out, header)] + shlex.split(args.cxxflags),
                       capture_output=True, text=True)
    if c.returncode != 0:
        first = next((line for line in c.stderr.splitlines() if "error" in line), c.stderr[:300])
        return "FAULT", first.strip()
    return "compiled", ""


def run_case(index, case, args):
    folder = os.path.join(args.work, "%05d" % index)
    shutil.rmtree(folder, ignore_errors=True)
    outcome, text = write_and_compile(folder, case.design, "f.cas.h", args)
    if outcome == "compiled" and not args.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return outcome, text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cas-write", required=True)
    ap.add_argument("--include", required=True, help="the runtime headers (host/casrt/include)")
    ap.add_argument("--cxx", default="g++")
    ap.add_argument("--cxxflags", default="", help="more compiler flags (the SystemC include folder)")
    ap.add_argument("--work", default="/tmp/op-sweep")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--only", default="", help="only the designs whose label holds this text")
    ap.add_argument("--sample", type=int, default=0, help="a fixed sample of this many designs of each operation")
    ap.add_argument("--keep", action="store_true", help="keep every design's folder, not only the faults'")
    ap.add_argument("--list", action="store_true", help="list every outcome, not only the faults")
    args = ap.parse_args()

    cases = [c for c in all_cases() if args.only in c.label]
    if args.sample:
        by_op = {}
        for c in cases:
            by_op.setdefault(c.label.split()[0], []).append(c)
        rng = random.Random(1)
        cases = [c for op in sorted(by_op) for c in rng.sample(by_op[op], min(args.sample, len(by_op[op])))]
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda ic: run_case(ic[0], ic[1], args), enumerate(cases)))

    counts = {}
    faults = {}
    for k, (case, (outcome, text)) in enumerate(zip(cases, results)):
        counts[outcome] = counts.get(outcome, 0) + 1
        if args.list:
            print("%-9s %s  %s" % (outcome, case.label, text[:160]))
        if outcome in BAD:
            faults.setdefault(case.group, []).append((k, case.label, text))
    for group in sorted(faults):
        items = faults[group]
        print("%s: %d (e.g. %05d %s: %s)" % (group, len(items), items[0][0], items[0][1], items[0][2][:200]))
    print(", ".join("%d %s" % (counts.get(o, 0), o) for o in ("refused", "compiled") + BAD))
    return 1 if any(counts.get(o) for o in BAD) else 0


if __name__ == "__main__":
    sys.exit(main())
