"""Random valid scheduled designs for the differential test.

make_design(rng, name) gives a design (a dict in the design-file format) of
one combinational function, and make_vectors(rng, design) its input
vectors, one list of words per call (hexadecimal integers, C99 hexadecimal
floats), in the order of the function's input ports.

Operations whose result C leaves undefined are never made: divisors are
forced odd (and never -1 for signed divisions), shift amounts are reduced
below the width, and no real is converted to an integer."""

import math
import random
import struct

WIDTHS = [1, 2, 7, 8, 13, 16, 31, 32, 33, 48, 63, 64, 65, 100, 128]
ARITH = ["add", "sub", "mul", "and", "or", "xor"]
DIVS = ["udiv", "urem", "sdiv", "srem"]
SHIFTS = ["shl", "lshr", "ashr"]
ICMP = ["eq", "ne", "iugt", "iuge", "iult", "iule", "sgt", "sge", "slt", "sle"]
FCMP = ["false", "oeq", "ogt", "oge", "olt", "ole", "one", "ord", "uno", "ueq", "ugt", "uge", "ult",
        "ule", "une", "true"]
REAL_OPS = ["fadd", "fsub", "fmul", "fdiv", "frem"]
REDUCE = ["and_reduce", "nand_reduce", "or_reduce", "nor_reduce", "xor_reduce", "xnor_reduce"]
# Kinds of operation the generator makes; the driver may narrow the set.
ALL_KINDS = ["arith", "div", "shift", "icmp", "select", "cast", "real", "fcmp", "tofp", "fpcast",
             "reduce", "concat", "bitcount"]


def int_type(w):
    return "i%d" % w


def width_of(t):
    return int(t[1:]) if t.startswith("i") else None


def edge_int(rng, w):
    """An integer of w bits (as its unsigned value), often at an edge."""
    mask = (1 << w) - 1
    edges = [0, 1, mask, 1 << (w - 1), (1 << (w - 1)) - 1, 2 % (1 << w)]
    if rng.random() < 0.5:
        return rng.choice(edges) & mask
    return rng.getrandbits(w)


def signed_text(v, w):
    """v (unsigned, w bits) as the signed decimal text the format takes."""
    if v >= 1 << (w - 1):
        v -= 1 << w
    return v


def const(w, v):
    value = signed_text(v, w)
    if not -(1 << 63) <= value < (1 << 63):
        value = str(value)
    return {"int": value, "type": int_type(w)}


EDGE_REALS = [0.0, -0.0, 1.0, -1.5, 0.1, 1e300, -1e-310, 3.4e38, 1.17549435e-38]
SPECIAL_REALS = [float("inf"), float("-inf"), float("nan")]


def edge_real(rng, t, special=True):
    """A real, often at an edge; infinities and NaN only where special (a
    design file has no text for them, except a float constant beyond the
    float range)."""
    pool = EDGE_REALS + (SPECIAL_REALS if special else [])
    v = rng.choice(pool) if rng.random() < 0.5 else rng.uniform(-1e6, 1e6)
    if t == "float" and math.isfinite(v):
        v = struct.unpack("f", struct.pack("f", v))[0] if abs(v) < 3.4e38 else v
    return v


def real_const(rng, t):
    if t == "float" and rng.random() < 0.1:
        return {"real": rng.choice([1e39, -1e39]), "type": t}  # infinite as a float
    return {"real": edge_real(rng, t, special=False), "type": t}


def sweep_unused(ops, keep=()):
    """Removes the operations whose results nobody reads: the compiler hands
    over no dead values, and the model declares none."""
    while True:
        used = set(keep)
        for o in ops:
            for a in o.get("args", []):
                if isinstance(a, str):
                    used.add(a)
        kept = [o for o in ops if "name" not in o or o["name"] in used]
        if len(kept) == len(ops):
            return kept
        ops = kept


class Builder:
    def __init__(self, rng, kinds):
        self.rng = rng
        self.kinds = kinds
        self.ops = []
        self.ints = []   # (name, width)
        self.reals = []  # (name, "float"|"double")
        self.count = 0

    def fresh(self, base):
        self.count += 1
        return "%s%d" % (base, self.count)

    def op(self, op, t, args, **extra):
        name = self.fresh("v")
        spec = {"name": name, "op": op, "type": t, "args": args}
        spec.update(extra)
        self.ops.append(spec)
        w = width_of(t)
        if w:
            self.ints.append((name, w))
        else:
            self.reals.append((name, t))
        return name

    def int_of_width(self, w):
        """A value of w bits: one in the pool, a constant, or a cast of another."""
        rng = self.rng
        same = [n for n, x in self.ints if x == w]
        r = rng.random()
        if same and r < 0.6:
            return rng.choice(same)
        if r < 0.8 or not self.ints:
            return const(w, edge_int(rng, w))
        name, x = rng.choice(self.ints)
        if x == w:
            return name
        if x > w:
            return self.op("trunc", int_type(w), [name])
        return self.op(rng.choice(["zext", "sext"]), int_type(w), [name])

    def step(self):
        rng = self.rng
        kind = rng.choice(self.kinds)
        name, w = rng.choice(self.ints)
        t = int_type(w)
        if kind == "arith":
            self.op(rng.choice(ARITH), t, [name, self.int_of_width(w)])
        elif kind == "div":
            opname = rng.choice(DIVS if w > 1 else DIVS[:2])
            d = self.op("or", t, [self.int_of_width(w), const(w, 1)])
            if opname in ("sdiv", "srem"):
                minus_one = self.op("icmp", "i1", [d, const(w, (1 << w) - 1)], cmp="eq")
                d = self.op("select", t, [minus_one, const(w, 1), d])
            self.op(opname, t, [name, d])
        elif kind == "shift":
            amount = self.op("urem", t, [self.int_of_width(w), const(w, w)]) if w > 1 else const(1, 0)
            self.op(rng.choice(SHIFTS), t, [name, amount])
        elif kind == "icmp":
            self.op("icmp", "i1", [name, self.int_of_width(w)], cmp=rng.choice(ICMP))
        elif kind == "select":
            conds = [n for n, x in self.ints if x == 1]
            cond = rng.choice(conds) if conds else self.op("icmp", "i1", [name, const(w, 0)], cmp="ne")
            self.op("select", t, [cond, name, self.int_of_width(w)])
        elif kind == "cast":
            to = rng.choice(WIDTHS)
            if to < w:
                self.op("trunc", int_type(to), [name])
            elif to > w:
                self.op(rng.choice(["zext", "sext"]), int_type(to), [name])
        elif kind == "reduce":
            self.op(rng.choice(REDUCE), "i1", [name])
        elif kind == "concat":
            other, x = rng.choice(self.ints)
            if w + x <= 128:
                self.op("concat", int_type(w + x), [name, other])
        elif kind == "bitcount":
            self.op(rng.choice(["ctpop", "ctlz", "cttz"]), t, [name])
        elif kind == "tofp" and w <= 64:
            self.op(rng.choice(["uitofp", "sitofp"]), rng.choice(["float", "double"]), [name])
        elif self.reals and kind in ("real", "fcmp", "fpcast"):
            a, rt = rng.choice(self.reals)
            same = [n for n, x in self.reals if x == rt]
            b = rng.choice(same) if rng.random() < 0.7 else real_const(rng, rt)
            if kind == "real":
                self.op(rng.choice(REAL_OPS), rt, [a, b])
            elif kind == "fcmp":
                self.op("fcmp", "i1", [a, b], cmp=rng.choice(FCMP))
            else:
                self.op("fptrunc" if rt == "double" else "fpext", "float" if rt == "double" else "double", [a])


def make_design(rng, name, kinds=ALL_KINDS):
    b = Builder(rng, kinds)
    ports = []
    for k in range(rng.randint(1, 4)):
        w = rng.choice(WIDTHS)
        pname = "in%d" % k
        ports.append({"name": pname, "type": int_type(w)})
        b.ops.append({"name": pname + "_r", "op": "ifread", "type": int_type(w), "args": [pname]})
        b.ints.append((pname + "_r", w))
    if any(k in kinds for k in ("real", "fcmp", "fpcast")):
        for k in range(rng.randint(0, 2)):
            rt = rng.choice(["float", "double"])
            pname = "re%d" % k
            ports.append({"name": pname, "type": rt})
            b.ops.append({"name": pname + "_r", "op": "ifread", "type": rt, "args": [pname]})
            b.reals.append((pname + "_r", rt))
    for _ in range(rng.randint(4, 24)):
        b.step()
    values = b.ints + b.reals
    made = values[len(ports):] or values
    outs = rng.sample(made, min(len(made), rng.randint(1, 4)))
    for k, (value, t) in enumerate(outs):
        pname = "out%d" % k
        ports.append({"name": pname, "type": int_type(t) if isinstance(t, int) else t, "dir": "out"})
        b.ops.append({"op": "ifwrite", "args": [pname, value]})
    ret_name, ret_w = rng.choice(b.ints)
    b.ops.append({"op": "ret", "args": [ret_name]})
    b.ops = sweep_unused(b.ops)
    return {
        "format": "kelq-design", "version": 1, "name": name,
        "functions": [{
            "name": name, "return": int_type(ret_w), "states": 1, "combinational": True,
            "ports": ports,
            "blocks": [{"name": "entry", "ops": b.ops}],
        }],
    }


def real_word(v, t):
    if t == "float":
        v = struct.unpack("f", struct.pack("f", v))[0] if math.isfinite(v) and abs(v) < 3.4e38 else v
    if math.isnan(v):
        return "nan"
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    return float.hex(v)


def make_vectors(rng, design, count):
    ins = [p for p in design["functions"][0]["ports"] if p.get("dir", "in") == "in"]
    vectors = []
    for _ in range(count):
        words = []
        for p in ins:
            w = width_of(p["type"])
            if w:
                words.append("%x" % edge_int(rng, w))
            else:
                words.append(real_word(edge_real(rng, p["type"]), p["type"]))
        vectors.append(words)
    return vectors
