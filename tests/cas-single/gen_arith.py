#!/usr/bin/env python3
"""Writes the arithmetic table: designs/arith.json, one combinational function
with many operations at widths 1, 8, 32 and 64, and arith_cases.inc, which
gives for each result the C expression of its expected value. Run it after
changing the table; both outputs are kept in the repository."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

ports = []
ops = []
cases = []  # (kind, type, label, expression)


def port(name, type_, direction="in"):
    ports.append({"name": name, "type": type_, "dir": direction})


def read(name, type_):
    ops.append({"name": name + "_r", "op": "ifread", "type": type_, "args": [name]})


def result(op, type_, kind, ctype, label, expr):
    """op: the operation spec (named); its value goes to a new output port."""
    k = len(cases)
    ops.append(op)
    out = "r%d" % k
    port(out, type_, "out")
    ops.append({"op": "ifwrite", "args": [out, op["name"]]})
    cases.append((kind, ctype, label, expr))


UT = {1: "std::uint8_t", 8: "std::uint8_t", 32: "std::uint32_t", 64: "std::uint64_t"}
ST = {1: "std::int8_t", 8: "std::int8_t", 32: "std::int32_t", 64: "std::int64_t"}


def u(w, e):
    """e as a W-bit unsigned value."""
    return "(%s)((%s) & 1u)" % (UT[w], e) if w == 1 else "(%s)(%s)" % (UT[w], e)


def s(w, x):
    """The input x (W bits) read as a signed value."""
    return "sx1(%s)" % x if w == 1 else "(%s)%s" % (ST[w], x)


counter = [0]


def fresh(base):
    counter[0] += 1
    return "%s_%d" % (base, counter[0])


for w in (1, 8, 32, 64):
    t = "i%d" % w
    for n in ("a", "b", "s"):
        port("%s%d" % (n, w), t)
        read("%s%d" % (n, w), t)
    A, B, S = "in.a%d" % w, "in.b%d" % w, "in.s%d" % w
    a, b, sh = "a%d_r" % w, "b%d_r" % w, "s%d_r" % w
    binary = [
        ("add", a, b, u(w, "%s + %s" % (A, B))),
        ("sub", a, b, u(w, "%s - %s" % (A, B))),
        ("mul", a, b, u(w, "(std::uint64_t)%s * %s" % (A, B))),
        ("udiv", a, b, u(w, "%s / %s" % (A, B))),
        ("urem", a, b, u(w, "%s %% %s" % (A, B))),
        ("shl", a, sh, u(w, "(std::uint64_t)%s << %s" % (A, S))),
        ("lshr", a, sh, u(w, "%s >> %s" % (A, S))),
        ("ashr", a, sh, u(w, "%s >> %s" % (s(w, A), S))),
        ("and", a, b, u(w, "%s & %s" % (A, B))),
        ("or", a, b, u(w, "%s | %s" % (A, B))),
        ("xor", a, b, u(w, "%s ^ %s" % (A, B))),
    ]
    if w > 1:  # the only 1-bit divisor, -1, overflows every signed division of -1
        binary += [
            ("sdiv", a, b, u(w, "%s / %s" % (s(w, A), s(w, B)))),
            ("srem", a, b, u(w, "%s %% %s" % (s(w, A), s(w, B)))),
        ]
    for opname, x, y, expr in binary:
        result({"name": fresh(opname + str(w)), "op": opname, "type": t, "args": [x, y]},
               t, "INT", w, "%s i%d" % (opname, w), expr)
    compares = [
        ("eq", "%s == %s" % (A, B)), ("ne", "%s != %s" % (A, B)),
        ("iugt", "%s > %s" % (A, B)), ("iuge", "%s >= %s" % (A, B)),
        ("iult", "%s < %s" % (A, B)), ("iule", "%s <= %s" % (A, B)),
        ("sgt", "%s > %s" % (s(w, A), s(w, B))), ("sge", "%s >= %s" % (s(w, A), s(w, B))),
        ("slt", "%s < %s" % (s(w, A), s(w, B))), ("sle", "%s <= %s" % (s(w, A), s(w, B))),
    ]
    cond = None
    for pred, expr in compares:
        name = fresh(pred + str(w))
        cond = cond or name
        result({"name": name, "op": "icmp", "cmp": pred, "type": "i1", "args": [a, b]},
               "i1", "INT", 1, "icmp %s i%d" % (pred, w), "(std::uint8_t)(%s)" % expr)
    result({"name": fresh("sel" + str(w)), "op": "select", "type": t, "args": [cond, a, b]},
           t, "INT", w, "select i%d" % w, "(%s == %s) ? %s : %s" % (A, B, A, B))

# Constant operands: negative texts of narrow integers, signed compares and
# divisions by constants.
result({"name": "ceq8", "op": "icmp", "cmp": "eq", "type": "i1", "args": ["a8_r", {"int": -1, "type": "i8"}]},
       "i1", "INT", 1, "icmp eq i8 a, -1", "(std::uint8_t)(in.a8 == 255)")
result({"name": "cult8", "op": "icmp", "cmp": "iult", "type": "i1", "args": ["a8_r", {"int": -56, "type": "i8"}]},
       "i1", "INT", 1, "icmp ult i8 a, -56", "(std::uint8_t)(in.a8 < 200)")
result({"name": "cslt8", "op": "icmp", "cmp": "slt", "type": "i1", "args": ["a8_r", {"int": -1, "type": "i8"}]},
       "i1", "INT", 1, "icmp slt i8 a, -1", "(std::uint8_t)((std::int8_t)in.a8 < -1)")
result({"name": "cudiv8", "op": "udiv", "type": "i8", "args": ["a8_r", {"int": -56, "type": "i8"}]},
       "i8", "INT", 8, "udiv i8 a, -56", "(std::uint8_t)(in.a8 / 200)")
result({"name": "csdiv32", "op": "sdiv", "type": "i32", "args": ["a32_r", {"int": -7, "type": "i32"}]},
       "i32", "INT", 32, "sdiv i32 a, -7", "(std::uint32_t)((std::int32_t)in.a32 / -7)")
result({"name": "curem64", "op": "urem", "type": "i64", "args": ["a64_r", {"int": -7, "type": "i64"}]},
       "i64", "INT", 64, "urem i64 a, -7", "(std::uint64_t)(in.a64 % 18446744073709551609ULL)")
result({"name": "cult32", "op": "icmp", "cmp": "iult", "type": "i1", "args": ["a32_r", {"int": -2, "type": "i32"}]},
       "i1", "INT", 1, "icmp ult i32 a, -2", "(std::uint8_t)(in.a32 < 4294967294u)")

# Floating-point inputs.
for n, t in (("fa", "float"), ("fb", "float"), ("da", "double"), ("db", "double"),
             ("cf", "float"), ("cd", "double"), ("nd", "double")):
    port(n, t)
    read(n, t)

for t, x, y, X, Y in (("double", "da_r", "db_r", "in.da", "in.db"), ("float", "fa_r", "fb_r", "in.fa", "in.fb")):
    c = "double" if t == "double" else "float"
    for opname, expr in (("fadd", "%s + %s"), ("fsub", "%s - %s"), ("fmul", "%s * %s"), ("fdiv", "%s / %s"),
                         ("frem", "std::fmod(%s, %s)")):
        result({"name": fresh(opname + t[0]), "op": opname, "type": t, "args": [x, y]},
               t, "FP", c, "%s %s" % (opname, t), "(%s)(%s)" % (c, expr % (X, Y)))

fcmp = [
    ("false", "false"), ("oeq", "{X} == {Y}"), ("ogt", "{X} > {Y}"), ("oge", "{X} >= {Y}"),
    ("olt", "{X} < {Y}"), ("ole", "{X} <= {Y}"), ("one", "{X} < {Y} || {X} > {Y}"),
    ("ord", "!std::isnan({X}) && !std::isnan({Y})"), ("uno", "std::isnan({X}) || std::isnan({Y})"),
    ("ueq", "!({X} < {Y} || {X} > {Y})"), ("ugt", "!({X} <= {Y})"), ("uge", "!({X} < {Y})"),
    ("ult", "!({X} >= {Y})"), ("ule", "!({X} > {Y})"), ("une", "!({X} == {Y})"), ("true", "true"),
]
for pred, expr in fcmp:
    result({"name": fresh("fcmp_" + pred), "op": "fcmp", "cmp": pred, "type": "i1", "args": ["da_r", "db_r"]},
           "i1", "INT", 1, "fcmp %s double" % pred, "(std::uint8_t)(%s)" % expr.format(X="in.da", Y="in.db"))
for pred, expr in (("olt", "{X} < {Y}"), ("uno", "std::isnan({X}) || std::isnan({Y})"), ("une", "!({X} == {Y})")):
    result({"name": fresh("fcmpf_" + pred), "op": "fcmp", "cmp": pred, "type": "i1", "args": ["fa_r", "fb_r"]},
           "i1", "INT", 1, "fcmp %s float" % pred, "(std::uint8_t)(%s)" % expr.format(X="in.fa", Y="in.fb"))

# Floating-point constants read back as the same value; a float constant
# beyond the float range is infinite.
result({"name": "kmul", "op": "fmul", "type": "double", "args": ["da_r", 0.1]},
       "double", "FP", "double", "fmul double a, 0.1", "in.da * 0.1")
result({"name": "kadd", "op": "fadd", "type": "double", "args": ["da_r", 1.2345678901234567]},
       "double", "FP", "double", "fadd double a, 1.2345678901234567", "in.da + 1.2345678901234567")
result({"name": "kmulf", "op": "fmul", "type": "float", "args": ["fa_r", {"real": 0.1, "type": "float"}]},
       "float", "FP", "float", "fmul float a, 0.1f", "(float)(in.fa * 0.1f)")
result({"name": "kinf", "op": "fcmp", "cmp": "olt", "type": "i1", "args": ["fa_r", {"real": 1e39, "type": "float"}]},
       "i1", "INT", 1, "fcmp olt float a, inf", "(std::uint8_t)(in.fa < INFINITY)")
result({"name": "kninf", "op": "fcmp", "cmp": "ogt", "type": "i1", "args": ["fa_r", {"real": -1e39, "type": "float"}]},
       "i1", "INT", 1, "fcmp ogt float a, -inf", "(std::uint8_t)(in.fa > -INFINITY)")

# Casts.
casts = [
    ("trunc", "a64_r", "i32", 32, "(std::uint32_t)in.a64"),
    ("trunc", "a32_r", "i8", 8, "(std::uint8_t)in.a32"),
    ("trunc", "a8_r", "i1", 1, "(std::uint8_t)(in.a8 & 1u)"),
    ("zext", "a1_r", "i8", 8, "(std::uint8_t)in.a1"),
    ("zext", "a8_r", "i32", 32, "(std::uint32_t)in.a8"),
    ("zext", "a32_r", "i64", 64, "(std::uint64_t)in.a32"),
    ("sext", "a1_r", "i8", 8, "(std::uint8_t)sx1(in.a1)"),
    ("sext", "a8_r", "i32", 32, "(std::uint32_t)(std::int32_t)(std::int8_t)in.a8"),
    ("sext", "a32_r", "i64", 64, "(std::uint64_t)(std::int64_t)(std::int32_t)in.a32"),
    ("sext", "a8_r", "i64", 64, "(std::uint64_t)(std::int64_t)(std::int8_t)in.a8"),
    ("fptoui", "cd_r", "i32", 32, "(std::uint32_t)in.cd"),
    ("fptoui", "cf_r", "i8", 8, "(std::uint8_t)in.cf"),
    ("fptosi", "cd_r", "i32", 32, "(std::uint32_t)(std::int32_t)in.cd"),
    ("fptosi", "nd_r", "i32", 32, "(std::uint32_t)(std::int32_t)in.nd"),
    ("fptosi", "nd_r", "i64", 64, "(std::uint64_t)(std::int64_t)in.nd"),
    ("fptosi", "cf_r", "i8", 8, "(std::uint8_t)(std::int8_t)in.cf"),
    ("bitcast", "fa_r", "i32", 32, "bitsOf(in.fa)"),
    ("bitcast", "da_r", "i64", 64, "bitsOf(in.da)"),
]
for opname, src, t, w, expr in casts:
    result({"name": fresh(opname), "op": opname, "type": t, "args": [src]}, t, "INT", w,
           "%s %s to %s" % (opname, src, t), expr)
fpcasts = [
    ("uitofp", "a32_r", "double", "(double)in.a32"),
    ("uitofp", "a64_r", "float", "(float)in.a64"),
    ("uitofp", "a8_r", "float", "(float)in.a8"),
    ("sitofp", "a32_r", "double", "(double)(std::int32_t)in.a32"),
    ("sitofp", "a64_r", "float", "(float)(std::int64_t)in.a64"),
    ("sitofp", "a8_r", "double", "(double)(std::int8_t)in.a8"),
    ("fptrunc", "da_r", "float", "(float)in.da"),
    ("fpext", "fa_r", "double", "(double)in.fa"),
    ("bitcast", "a32_r", "float", "floatOf(in.a32)"),
    ("bitcast", "a64_r", "double", "doubleOf(in.a64)"),
    ("bitcast", {"int": 1065353216, "type": "i32"}, "float", "1.0f"),
]
for opname, src, t, expr in fpcasts:
    label = "%s %s to %s" % (opname, src if isinstance(src, str) else src["int"], t)
    result({"name": fresh(opname), "op": opname, "type": t, "args": [src]}, t, "FP", t, label, expr)

ops.append({"op": "ret"})
design = {
    "format": "kelq-design", "version": 1, "name": "arith",
    "functions": [{
        "name": "arith", "states": 1, "combinational": True,
        "ports": ports,
        "blocks": [{"name": "entry", "ops": ops}],
    }],
}
with open(os.path.join(HERE, "designs", "arith.json"), "w") as f:
    json.dump(design, f, indent=1)
    f.write("\n")

with open(os.path.join(HERE, "arith_cases.inc"), "w") as f:
    f.write("// Written by gen_arith.py: one line per output port of designs/arith.json,\n")
    f.write("// with the C expression of its expected value over the inputs `in`.\n")
    for k, (kind, ctype, label, expr) in enumerate(cases):
        f.write('%s_CASE(%d, %s, "%s", %s)\n' % (kind, k, ctype, label, expr))
print(len(cases), "cases")
