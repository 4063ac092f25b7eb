"""Random valid scheduled designs for the differential test.

make_design(rng, name) gives a design (a dict in the design-file format) of
one to four functions, and make_vectors(rng, design) its input vectors, one
list of words per call (hexadecimal integers, C99 hexadecimal floats), in
the order of the top function's input ports. The top has one of these
shapes: combinational (one block, one state); sequential (one block over
several states, operations issued once their operands are complete, some
of them over several states); control flow (diamonds and triangles with
phis, switches on two bits of a value, counted loops of 1 to 8 trips with
phis on their back edges, nested one deep, and pipelined loops at II 1 to
3), each block over states of its own with the transitions its terminator
takes; a pipelined function at II 1 to 3; or calls of one to three callees
(side by side, or each calling the next), pipelined callees among them.

Operations whose result C leaves undefined are never made: divisors are
forced odd (and never -1 for signed divisions), shift amounts are reduced
below the width, and a real is converted to an integer only where the
integer holds it (see Builder.real_to_int). Some values nobody reads are
kept, and FIFOs are read and written also without blocking, on FIFOs that
may be empty or full. Functions have pointer ports of every direction
(callees get their caller's variables), and callees may return structures
that their callers take apart. A few designs carry a construct that no
model can hold (add_refused), with the place cas-write must name. Schedules are
those a scheduler makes: inside a pipeline the recurrences close within II
states and the memory and FIFO accesses keep the order of the iterations
(see Builder.pipe_loop), and calls overlap only while one without a fixed
latency is under way.

Ports, values and callees (not the top) are renamed, each with probability
0.4, from pools of hostile names (hostile_names); the names come from a
stream of their own, so a design keeps its shape whatever it is called."""

import math
import random
import re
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
             "reduce", "concat", "bitcount", "bits", "toint"]


def int_type(w):
    return "i%d" % w


def width_of(t):
    return int(t[1:]) if isinstance(t, str) and t.startswith("i") else None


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
            for product in o.get("pred", []) if isinstance(o.get("pred"), list) else []:
                for lit in product:
                    used.add(lit["node"] if isinstance(lit, dict) else lit.lstrip("!"))
        kept = [o for o in ops if "name" not in o or o["name"] in used]
        if len(kept) == len(ops):
            return kept
        ops = kept


def sweep_function(fn, keep=()):
    """sweep_unused over all blocks of a function at once."""
    blocks = fn["blocks"]
    sizes = [len(b["ops"]) for b in blocks]
    flat = [(k, o) for k, b in enumerate(blocks) for o in b["ops"]]
    kept = sweep_unused([o for _, o in flat], keep)
    ids = {id(o) for o in kept}
    for b in blocks:
        b["ops"] = [o for o in b["ops"] if id(o) in ids]
    return sum(sizes) - sum(len(b["ops"]) for b in blocks)


def unread_names(fn):
    """The results in fn that nothing reads (before a sweep)."""
    ops = [o for b in fn["blocks"] for o in b["ops"]]
    kept = {o["name"] for o in sweep_unused(ops) if "name" in o}
    return sorted(o["name"] for o in ops if "name" in o and o["name"] not in kept)


def keep_some_unread(rng, fn):
    """Some of the values nothing reads, of any kind and anywhere (phis,
    values of several states, values inside a pipeline, FIFO reads): a
    model computes and declares them as any other."""
    unread = unread_names(fn)
    if not unread or rng.random() < 0.7:
        return []
    return rng.sample(unread, rng.randint(1, min(4, len(unread))))


TERMINATORS = ("br", "switch", "ret")


class Block:
    """A basic block over the states lo..hi (1-based, inclusive)."""

    def __init__(self, name, lo, hi):
        self.name = name
        self.lo = lo
        self.hi = hi
        self.ops = []

    def spec(self):
        # States rise along the block; a stable sort keeps every operand
        # before its users, since a user never issues before its operand.
        # The terminator stays last, also where it is issued before the
        # block's last state (a pipelined loop leaving from a shallow state).
        body = [o for o in self.ops if o["op"] not in TERMINATORS]
        ends = [o for o in self.ops if o["op"] in TERMINATORS]
        return {"name": self.name, "ops": sorted(body, key=lambda o: o.get("state", 1)) + ends}


class Builder:
    def __init__(self, rng, kinds, sequential=False):
        self.rng = rng
        self.kinds = kinds
        self.sequential = sequential
        self.blocks = []
        self.cur = None
        self.ints = []   # (name, width) of the values the current block may read
        self.reals = []  # (name, "float"|"double")
        self.ready = {}  # name -> the state where its value is complete
        self.count = 0
        self.next_state = 1
        self.transitions = []
        self.arrays = []  # (name, element count, element width)
        self.fifo_out = None  # (width, writes) of the output FIFO "fo"
        self.fifo_nb = False  # "fo" is written without blocking
        self.structures = []  # (name, field types) of the call results that are structures
        self.pending = []     # (callee spec, span) of the calls still to place
        self.called = []      # (result, width) of the calls placed
        self.calls = []       # (issue, completion) of each call placed
        self.piped = []       # (issue, completion) of each pipelined callee's call
        # Inside a pipeline: the states (first, last) where memory and FIFO
        # accesses go, so that overlapping iterations keep their C order,
        # and no calls.
        self.window = None
        self.pipelines = []
        self.ports = []
        self.depth = 0  # loops the current block is in

    def place_call(self, force=False):
        """Places the pending call in the current block when it fits (or, with
        force, on constants from the block's first state)."""
        rng = self.rng
        spec, span = self.pending[0]
        # A wire port of the caller may be passed on as it is.
        args = [rng.choice([q["name"] for q in self.ports if q["type"] == p["type"] and "interface" not in q
                            and not q.get("pointer")] or [None])
                for p in spec["ports"]]
        args = [a if a and rng.random() < 0.3 else self.value_of(p["type"]) for a, p in zip(args, spec["ports"])]
        state, _ = self.issue(args, False)
        if state + span - 1 > self.cur.hi:
            if not force or self.cur.lo + span - 1 > self.cur.hi:
                return
            args = [const(width_of(p["type"]), edge_int(rng, width_of(p["type"]))) for p in spec["ports"]]
            state = self.cur.lo
        # Calls follow one another, except that others may be issued and
        # complete while a call without a fixed latency is under way (after
        # its issuing state, before its completing one): it waits only
        # where it completes. Any other overlap could make the caller wait
        # in a state where another call's handshake reads its done (the
        # loader refuses a call without a fixed latency completing during a
        # pipelined callee's call). Only single-state calls (which print no
        # wait) share a state.
        mine = (state, state + span - 1, spec.get("latency") == -1)

        def inside(a, b):
            return a[2] and a[0] < b[1] < a[1]

        if any(mine[0] <= other[1] and other[0] <= mine[1] and (span > 1 or other[1] > other[0])
               and not inside(mine, other) and not inside(other, mine)
               for other in self.calls):
            if force:
                self.pending.pop(0)
            return
        self.calls.append(mine)
        self.emit_call(spec, span, args, state)
        self.pending.pop(0)

    def emit_call(self, spec, span, args, state):
        """The call of spec issued in state; a void call has no result, a
        structure is taken apart."""
        if spec.get("pipelined"):
            done = state + span - 1
            self.piped.append((state, done))
            # Blocking writes placed earlier into the states the call is
            # under way in move to its completing state (see step()).
            for o in self.ops:
                if o["op"] == "ifwrite" and o["args"][0] == "fo" and state < o.get("state", 1) < done:
                    o["state"] = done
        extra = {"span": span} if span > 1 else {}
        cells = self.pointer_args(spec, args, state)
        if spec["return"] == "void":
            self.void("call", args, state=state, callee=spec["name"], **extra)
        else:
            structure = isinstance(spec["return"], list)
            self.op("call", spec["return"], args, state=state, callee=spec["name"], pool=not structure, **extra)
            name = self.ops[-1]["name"]
            self.called.append((name, width_of(spec["return"])))
            self.ready[name] = state + span - 1
            if structure:
                self.structures.append((name, spec["return"]))
                self.take_apart(name, spec["return"])
        # What the callee stored through its pointers, once it is done.
        for cell, t in cells:
            self.op("load", t, [cell], spannable=False, state=state + span - 1)

    def pointer_args(self, spec, args, state):
        """A variable of the caller for each pointer port of the callee, in
        args: stored to before the call where the callee reads it. Returns
        the (variable, type) the callee stores to."""
        cells = []
        for k, p in enumerate(spec["ports"]):
            if not p.get("pointer") or "interface" in p:
                continue
            t = p["type"]
            cell = self.op("alloca", t, [], state=state, pool=False, pointer=True)
            if p.get("dir", "in") != "out":
                ready = [n for n, w in self.ints if w == width_of(t) and self.ready.get(n, 0) <= state]
                v = self.rng.choice(ready) if ready and self.rng.random() < 0.6 else const(
                    width_of(t), edge_int(self.rng, width_of(t)))
                self.void("store", [v, cell], state=state)
            if p.get("dir", "in") != "in":
                cells.append((cell, t))
            args[k] = cell
        return cells

    def place_parallel(self):
        """Places every pending call so that all of them complete in one
        state of the current block, each issued as many states before as
        its span needs, on values complete by then."""
        rng, b = self.rng, self.cur
        done = rng.randint(b.lo + max(span for _, span in self.pending) - 1, b.hi)
        for spec, span in self.pending:
            state = done - span + 1
            args = []
            for p in spec["ports"]:
                w = width_of(p["type"])
                pool = [n for n, x in self.ints if x == w and self.ready.get(n, 0) <= state]
                args.append(rng.choice(pool) if pool and rng.random() < 0.7 else const(w, edge_int(rng, w)))
            self.calls.append((state, done, spec.get("latency") == -1))
            self.emit_call(spec, span, args, state)
        self.pending = []

    def take_apart(self, name, fields):
        """Some fields of the structure value name, each into the pools."""
        for k, t in enumerate(fields):
            if self.rng.random() < 0.8:
                self.op("extractvalue", t, [name], spannable=False, state=self.ready[name], index=k)

    def build_structure(self, fields, base=0):
        """A structure of the given field types built by insertvalue from base
        (0: every field 0), some fields left as they are; returns its name."""
        rng = self.rng
        value = base
        order = list(range(len(fields)))
        rng.shuffle(order)
        for k in order[:rng.randint(1 if base == 0 else 0, len(fields))] or order[:1]:
            v = self.value_of(fields[k])
            value = self.op("insertvalue", fields, [value, v], pool=False, index=k, spannable=False)
        return value

    def fresh(self, base):
        self.count += 1
        return "%s%d" % (base, self.count)

    def block(self, base, states, room=True):
        """A new block of `states` states after every state made so far;
        sometimes with room for the pending call."""
        if room and self.pending and self.rng.random() < 0.5:
            states += self.pending[0][1] - 1
        b = Block(self.fresh(base), self.next_state, self.next_state + states - 1)
        self.next_state += states
        for s in range(b.lo, b.hi):
            self.transitions.append({"from": s, "to": s + 1})
        self.blocks.append(b)
        return b

    @property
    def ops(self):
        return self.cur.ops

    def issue(self, args, spannable):
        """Issue state and span of a new operation of the current block:
        never before its operands are complete, and done by the block's end."""
        rng, b = self.rng, self.cur
        earliest = max([b.lo] + [self.ready.get(a, 0) for a in args if isinstance(a, str)])
        if not self.sequential:
            return earliest, 1
        state = earliest if rng.random() < 0.6 else rng.randint(earliest, b.hi)
        span = 1
        if spannable and state < b.hi and rng.random() < 0.2:
            span = rng.randint(2, min(3, b.hi - state + 1))
        return state, span

    def op(self, op, t, args, spannable=True, state=None, pool=True, **extra):
        name = self.fresh("v")
        spec = {"name": name, "op": op, "type": t, "args": args}
        spec.update(extra)
        s, span = (state, 1) if state is not None else self.issue(args, spannable)
        if self.sequential:
            spec["state"] = s
            if span > 1:
                spec["span"] = span
        self.ready[name] = s + span - 1
        self.ops.append(spec)
        w = width_of(t)
        if not pool:
            pass
        elif w:
            self.ints.append((name, w))
        else:
            self.reals.append((name, t))
        return name

    def void(self, op, args, state=None, **extra):
        spec = {"op": op, "args": args}
        spec.update(extra)
        s = state if state is not None else self.issue(args, False)[0]
        if self.sequential:
            spec["state"] = s
        self.ops.append(spec)

    def access_state(self, args):
        """The issue state of a memory or FIFO access on args; inside a
        pipeline one in its window, or None where the operands are not
        complete by its end."""
        if not self.window:
            return self.issue(args, False)[0]
        lo, hi = self.window
        s = max([lo] + [self.ready.get(a, 0) for a in args if isinstance(a, str)])
        return s if s <= hi else None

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

    def real_of_type(self, t):
        same = [n for n, x in self.reals if x == t]
        if same and self.rng.random() < 0.7:
            return self.rng.choice(same)
        return real_const(self.rng, t)

    def value_of(self, t):
        w = width_of(t)
        return self.int_of_width(w) if w else self.real_of_type(t)

    def cond(self):
        """An i1 value of the current block."""
        conds = [n for n, x in self.ints if x == 1]
        if conds and self.rng.random() < 0.5:
            return self.rng.choice(conds)
        name, w = self.rng.choice(self.ints)
        return self.op("icmp", "i1", [name, self.int_of_width(w)], cmp=self.rng.choice(ICMP))

    def array(self, state):
        """A local array, every element stored first with a constant in
        the given state (a model keeps its arrays from call to call)."""
        rng = self.rng
        w, size = rng.choice(WIDTHS), rng.choice([2, 4, 8])
        arr = self.op("alloca", int_type(w), [], state=state, pool=False, array=size)
        for k in range(size):
            g = self.op("getelementptr", int_type(w), [arr, 0, k], state=state, pool=False, pointer=True)
            self.void("store", [const(w, edge_int(rng, w)), g], state=state)
        self.arrays.append((arr, size, w))

    def element(self, arr, size, w):
        idx = self.op("and", "i32", [self.int_of_width(32), const(32, size - 1)])
        return self.op("getelementptr", int_type(w), [arr, 0, idx], spannable=False, pool=False, pointer=True)

    def guard(self):
        """A predicate over values of the current block, and its nodes."""
        rng = self.rng
        products = []
        nodes = []
        for _ in range(rng.randint(1, 2)):
            product = []
            for _ in range(rng.randint(1, 2)):
                if rng.random() < 0.6:
                    c = self.cond()
                    product.append(rng.choice([c, "!" + c]))
                    nodes.append(c)
                else:
                    name, w = rng.choice([(n, w) for n, w in self.ints if w <= 64] or [(self.cond(), 1)])
                    sel = self.op("and", int_type(w), [name, const(w, 1 if w == 1 else 3)])
                    lit = {"node": sel, "value": rng.randint(0, 1 if w == 1 else 3)}
                    if rng.random() < 0.5:
                        lit["inv"] = True
                    product.append(lit)
                    nodes.append(sel)
            products.append(product)
        return products, nodes

    def step(self):
        rng = self.rng
        kind = rng.choice(self.kinds + (["load", "store"] if self.arrays else []) + (["push"] if self.fifo_out else [])
                          + (["call"] * 3 if self.pending and not self.window else []))
        if kind == "call":
            self.place_call()
            return
        if kind == "push":
            v = self.int_of_width(self.fifo_out[0])
            s = self.access_state([v])
            # A write waiting for room would miss a pipelined callee's done:
            # a blocking one comes only where no such call is under way.
            while not self.fifo_nb and s is not None and any(a <= s < b for a, b in self.piped):
                s = next(b for a, b in self.piped if a <= s < b)
            if s is not None and s <= (self.window[1] if self.window else self.cur.hi):
                self.void("ifnbwrite" if self.fifo_nb else "ifwrite", ["fo", v], state=s)
            return
        if kind in ("load", "store"):
            arr, size, w = rng.choice(self.arrays)
            g = self.element(arr, size, w)
            if kind == "load":
                s = self.access_state([g])
                if s is not None:
                    self.op("load", int_type(w), [g], state=s)
            elif self.sequential and rng.random() < 0.4:
                # A store under a guard, as a branch folded into one block.
                v = self.int_of_width(w)
                pred, nodes = self.guard()
                s = self.access_state([v, g] + nodes)
                if s is not None:
                    self.void("store", [v, g], state=s, pred=pred)
            else:
                v = self.int_of_width(w)
                s = self.access_state([v, g])
                if s is not None:
                    self.void("store", [v, g], state=s)
            return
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
                # Sometimes of a constant, which has no bits in C++.
                src = const(w, edge_int(rng, w)) if rng.random() < 0.2 else name
                self.op(rng.choice(["zext", "sext"]), int_type(to), [src])
        elif kind == "reduce":
            src = const(w, edge_int(rng, w)) if rng.random() < 0.2 else name
            self.op(rng.choice(REDUCE), "i1", [src])
        elif kind == "concat":
            other, x = rng.choice(self.ints)
            if w + x <= 128:
                self.op("concat", int_type(w + x), [name, other])
        elif kind == "bits":
            # Bit positions below the width: constants, or reduced by it.
            def index():
                if rng.random() < 0.5:
                    return rng.randrange(w)
                return self.op("urem", "i32", [self.int_of_width(32), const(32, w)])
            which = rng.choice(["bitselect", "bitset", "partselect", "partset"])
            src = const(w, edge_int(rng, w)) if which != "bitset" and rng.random() < 0.2 else name
            if which == "bitselect":
                self.op("bitselect", "i1", [src, index()])
            elif which == "bitset":
                self.op("bitset", t, [name, index(), self.int_of_width(1)])
            else:
                lo = rng.randrange(w)
                hi = rng.randrange(lo, w)
                if which == "partselect":
                    self.op("partselect", int_type(hi - lo + 1), [src, lo, hi])
                else:
                    self.op("partset", t, [name, self.int_of_width(rng.choice([x for x in WIDTHS if x <= w])), lo, hi])
        elif kind == "bitcount":
            self.op(rng.choice(["ctpop", "ctlz", "cttz"]), t, [name])
        elif kind == "tofp":
            self.op(rng.choice(["uitofp", "sitofp", "hsitofp", "hcast516"]), rng.choice(["float", "double"]), [name])
        elif kind == "toint":
            self.real_to_int(w)
        elif self.reals and kind in ("real", "fcmp", "fpcast"):
            a, rt = rng.choice(self.reals)
            b = self.real_of_type(rt)
            if kind == "real":
                self.op(rng.choice(REAL_OPS), rt, [a, b])
            elif kind == "fcmp":
                self.op("fcmp", "i1", [a, b], cmp=rng.choice(FCMP))
            else:
                self.op("fptrunc" if rt == "double" else "fpext", "float" if rt == "double" else "double", [a])

    def real_to_int(self, w):
        """A real converted to an integer of w bits: made from an integer of k
        bits that the result holds (as a real of fewer mantissa bits it may
        round up only where the result has a bit to spare), sometimes with
        a fraction to cut, then converted back, signed or unsigned."""
        rng = self.rng
        rt = rng.choice(["float", "double"])
        exact = 24 if rt == "float" else 53
        signed = rng.random() < 0.5
        k = rng.randint(1, min(w, exact + 1))
        if k == w and k > exact:
            k = w - 1
        if k < 1:
            return
        src = self.int_of_width(k)
        real = self.op(rng.choice(["sitofp", "hsitofp"] if signed else ["uitofp", "hcast516"]), rt, [src])
        if rng.random() < 0.5:
            real = self.op("fmul", rt, [real, {"real": rng.choice([0.5, 0.75, -0.75 if signed else 0.25]),
                                               "type": rt}])
        ops = ["fptosi", "hfptosi"] if signed else ["fptoui", "hcast516"]
        self.op(rng.choice(ops), int_type(w), [real])

    def steps(self, lo, hi):
        for _ in range(self.rng.randint(lo, hi)):
            self.step()

    # Control flow. Each region leaves the builder in its join block, with
    # the values that dominate it in the pools.

    def scope(self):
        return list(self.ints), list(self.reals)

    def restore(self, saved):
        self.ints, self.reals = list(saved[0]), list(saved[1])

    def phi_types(self):
        rng = self.rng
        types = []
        for _ in range(rng.randint(1, 3)):
            if self.reals and rng.random() < 0.2:
                types.append(rng.choice(self.reals)[1])
            else:
                types.append(int_type(rng.choice(self.ints)[1]))
        return types

    def branch_to(self, targets, cond=None, state=None, **extra):
        """Ends the current block with a br (or a switch via extra) to
        targets; returns its block."""
        b = self.cur
        args = [cond] if cond is not None else []
        self.void(extra.pop("op", "br"), args, state=b.hi if state is None else state,
                  targets=[t.name for t in targets], **extra)
        return b

    def diamond(self):
        rng = self.rng
        head = self.cur
        types = self.phi_types()
        c = self.cond()
        saved = self.scope()
        triangle = rng.random() < 0.3
        arms = []
        incoming = []
        for k in range(1 if triangle else 2):
            arm = self.block("arm", rng.randint(1, 2))
            arms.append(arm)
        join = self.block("join", rng.randint(1, 2))
        # The head's own share of a triangle's phis is made before it branches.
        if triangle:
            incoming.append((head, [self.value_of(t) for t in types]))
        targets = arms + [join] if triangle else arms
        if rng.random() < 0.5:
            targets.reverse()
        self.branch_to(targets, c)
        self.transitions.append({"from": head.hi, "to": targets[0].lo, "pred": [[c]]})
        self.transitions.append({"from": head.hi, "to": targets[1].lo, "pred": [["!" + c]]})
        for arm in arms:
            self.cur = arm
            self.restore(saved)
            self.steps(0, 4)
            incoming.append((arm, [self.value_of(t) for t in types]))
            self.branch_to([join])
            self.transitions.append({"from": arm.hi, "to": join.lo})
        self.join_phis(join, saved, types, incoming)

    def join_phis(self, join, saved, types, incoming):
        self.cur = join
        self.restore(saved)
        for k, t in enumerate(types):
            self.op("phi", t, [vals[k] for _, vals in incoming], state=join.lo,
                    incoming=[b.name for b, _ in incoming])

    def switch(self):
        rng = self.rng
        head = self.cur
        types = self.phi_types()
        name, w = rng.choice(self.ints)
        sel = self.op("and", int_type(w), [name, const(w, 3 if w > 1 else 1)])
        values = rng.sample([0, 1, 2, 3] if w > 1 else [0, 1], rng.randint(1, 3 if w > 1 else 1))
        saved = self.scope()
        arms = [self.block("case", rng.randint(1, 2)) for _ in range(rng.randint(1, len(values) + 1))]
        join = self.block("join", rng.randint(1, 2))
        dests = arms + [join]
        # Every arm is reached; the join may be reached straight from the head.
        case_dest = list(arms)
        while len(case_dest) < len(values) + 1:
            case_dest.append(rng.choice(dests))
        rng.shuffle(case_dest)
        default, case_dest = case_dest[0], case_dest[1:]
        incoming = []
        if join in case_dest or default is join:
            incoming.append((head, [self.value_of(t) for t in types]))
        self.branch_to([default] + case_dest, sel, op="switch",
                       cases=[None] + [const(w, v) for v in values])
        for d in dests:
            products = [[{"node": sel, "value": v}] for v, cd in zip(values, case_dest) if cd is d]
            if d is default:
                products.append([{"node": sel, "value": v, "inv": True} for v in values])
            if products:
                self.transitions.append({"from": head.hi, "to": d.lo, "pred": products})
        for arm in arms:
            self.cur = arm
            self.restore(saved)
            self.steps(0, 4)
            incoming.append((arm, [self.value_of(t) for t in types]))
            self.branch_to([join])
            self.transitions.append({"from": arm.hi, "to": join.lo})
        self.join_phis(join, saved, types, incoming)

    def loop(self):
        """A counted loop of 1 to 8 trips with accumulators on its back edge."""
        rng = self.rng
        head = self.cur
        limit = self.op("add", "i8", [self.op("and", "i8", [self.int_of_width(8), const(8, 7)]), const(8, 1)])
        accs = self.phi_types()
        inits = [self.value_of(t) for t in accs]
        body = self.block("loop", rng.randint(1, 3))
        self.branch_to([body])
        self.transitions.append({"from": head.hi, "to": body.lo})
        self.cur = body
        i = self.fresh("v")
        phis = [self.fresh("v") for _ in accs]
        nexts = [self.fresh("v") for _ in accs]
        i_next = self.fresh("v")
        # The phis' operands from the back edge are named before they are made.
        self.ops.append({"name": i, "op": "phi", "type": "i8", "args": [const(8, 0), i_next],
                         "incoming": [head.name, body.name], "state": body.lo})
        self.ready[i] = body.lo
        self.ints.append((i, 8))
        for p, n, t, v in zip(phis, nexts, accs, inits):
            self.ops.append({"name": p, "op": "phi", "type": t, "args": [v, n],
                             "incoming": [head.name, body.name], "state": body.lo})
            self.ready[p] = body.lo
            (self.ints.append((p, width_of(t))) if width_of(t) else self.reals.append((p, t)))
        self.steps(0, 4)
        if self.pending:
            self.place_call()
        header_phis = self.ops[:]
        if self.depth < 1 and rng.random() < 0.4:
            # A branch inside the body: its join is the latch, whose branch
            # goes back.
            self.depth += 1
            rng.choice([self.diamond, self.switch, self.loop, self.pipe_loop])()
            self.steps(0, 2)
            self.depth -= 1
            for o in header_phis:
                if o.get("op") == "phi" and o["name"] in [i] + phis:
                    o["incoming"][1] = self.cur.name
        latch = self.cur
        self.named(i_next, "add", "i8", [i, const(8, 1)])
        for p, n, t in zip(phis, nexts, accs):
            w = width_of(t)
            if w:
                self.named(n, rng.choice(["add", "xor", "mul", "sub"]), t, [p, self.int_of_width(w)])
            else:
                self.named(n, rng.choice(["fadd", "fmul", "fsub"]), t, [p, self.real_of_type(t)])
        exit_ = self.block("exit", rng.randint(1, 2))
        if rng.random() < 0.5:
            c = self.op("icmp", "i1", [i_next, limit], cmp="eq")
            self.branch_to([exit_, body], c)
            self.transitions.append({"from": latch.hi, "to": exit_.lo, "pred": [[c]]})
            self.transitions.append({"from": latch.hi, "to": body.lo, "pred": [["!" + c]]})
        else:
            c = self.op("icmp", "i1", [i_next, limit], cmp="ne")
            self.branch_to([body, exit_], c)
            self.transitions.append({"from": latch.hi, "to": body.lo, "pred": [[c]]})
            self.transitions.append({"from": latch.hi, "to": exit_.lo, "pred": [["!" + c]]})
        # Every value of the body's first block and of the latch dominates
        # the exit.
        self.cur = exit_

    def pipe_loop(self):
        """A counted loop of 1 to 8 trips whose body, one block of 1 to 4
        states, is a pipeline at II 1 to 3, leaving from any of its states.
        As a scheduler places them: the values on the back edge are complete
        within II states of the body's first state, where the phis are read,
        so each iteration finds the last one's values; memory and FIFO
        accesses lie in one window of II states at or below the exit, so
        overlapping iterations keep their order and an iteration started
        after the last one touches nothing."""
        rng = self.rng
        head = self.cur
        limit = self.op("add", "i8", [self.op("and", "i8", [self.int_of_width(8), const(8, 7)]), const(8, 1)])
        accs = self.phi_types()
        inits = [self.value_of(t) for t in accs]
        k = rng.randint(1, 4)
        ii = rng.choice([1, 1, 2, 3])
        body = self.block("pipe", k, room=False)
        self.branch_to([body])
        self.transitions.append({"from": head.hi, "to": body.lo})
        self.cur = body
        exit_state = rng.randint(body.lo, body.hi)
        first = rng.randint(exit_state, body.hi)
        recurrence = min(body.hi, body.lo + ii - 1)
        i, i_next = self.fresh("v"), self.fresh("v")
        phis = [self.fresh("v") for _ in accs]
        nexts = [self.fresh("v") for _ in accs]
        self.ops.append({"name": i, "op": "phi", "type": "i8", "args": [const(8, 0), i_next],
                         "incoming": [head.name, body.name], "state": body.lo})
        self.ready[i] = body.lo
        for p, n, t, v in zip(phis, nexts, accs, inits):
            self.ops.append({"name": p, "op": "phi", "type": t, "args": [v, n],
                             "incoming": [head.name, body.name], "state": body.lo})
            self.ready[p] = body.lo
        self.ops.append({"name": i_next, "op": "add", "type": "i8", "args": [i, const(8, 1)], "state": body.lo})
        self.ready[i_next] = body.lo
        # The back-edge values read only values complete in time.
        early_ints = [(n, w) for n, w in self.ints if self.ready.get(n, 0) <= recurrence]
        early_reals = [(n, t) for n, t in self.reals if self.ready.get(n, 0) <= recurrence]
        for p, n, t in zip(phis, nexts, accs):
            w = width_of(t)
            pool = [x for x, y in (early_ints if w else early_reals) if y == (w or t)]
            other = rng.choice(pool) if pool and rng.random() < 0.5 else (
                const(w, edge_int(rng, w)) if w else real_const(rng, t))
            opname = rng.choice(["add", "xor", "mul", "sub"] if w else ["fadd", "fmul", "fsub"])
            state = rng.randint(max(body.lo, self.ready.get(other, 0) if isinstance(other, str) else 0), recurrence)
            spec = {"name": n, "op": opname, "type": t, "args": [p, other], "state": state}
            if state < recurrence and rng.random() < 0.3:
                spec["span"] = rng.randint(2, recurrence - state + 1)
            self.ops.append(spec)
            self.ready[n] = state + spec.get("span", 1) - 1
        self.ints.append((i, 8))
        self.ints.append((i_next, 8))
        for p, n, t in zip(phis, nexts, accs):
            pool = self.ints if width_of(t) else self.reals
            pool.append((p, width_of(t) or t))
            pool.append((n, width_of(t) or t))
        c_state = rng.randint(body.lo, exit_state)
        leave = rng.random() < 0.5
        c = self.op("icmp", "i1", [i_next, limit], state=c_state, cmp="eq" if leave else "ne")
        self.window = (first, min(body.hi, first + ii - 1))
        self.steps(0, 6)
        self.window = None
        exit_ = self.block("exit", rng.randint(1, 2))
        self.branch_to([exit_, body] if leave else [body, exit_], c, state=exit_state)
        stay, go = (["!" + c], [c]) if leave else ([c], ["!" + c])
        self.transitions = [t for t in self.transitions if not (t["from"] == exit_state and t["to"] == exit_state + 1)]
        if exit_state < body.hi:
            self.transitions.append({"from": exit_state, "to": exit_state + 1, "pred": [stay]})
            self.transitions.append({"from": body.hi, "to": body.lo})
        else:
            self.transitions.append({"from": body.hi, "to": body.lo, "pred": [stay]})
        self.transitions.append({"from": exit_state, "to": exit_.lo, "pred": [go]})
        self.pipelines.append({"states": list(range(body.lo, body.hi + 1)), "ii": ii})
        self.cur = exit_

    def named(self, name, op, t, args):
        s, span = self.issue(args, True)
        spec = {"name": name, "op": op, "type": t, "args": args, "state": s}
        if span > 1:
            spec["span"] = span
        self.ready[name] = s + span - 1
        self.ops.append(spec)
        (self.ints.append((name, width_of(t))) if width_of(t) else self.reals.append((name, t)))


# Shapes of the top function: combinational, sequential, control flow
# (with plain and pipelined loops, nested one deep), calls of one to three
# callees (side by side or each calling the next), a pipelined function,
# calls of a pipelined callee, calls that complete in one state, and a
# pipelined loop with a transition its model cannot take (refused).
SHAPES = ["comb", "seq", "cfg", "call", "ploop", "pfunc", "pcall", "dflow", "par", "pbad"]


def make_function(rng, name, kinds, shape, outputs=True, callees=(), states=None, inputs=True, void=False,
                  parallel=False, structured=False):
    """One function of the given shape (comb, seq, cfg, ploop: control flow
    with a pipelined loop, pfunc: a pipelined function); each callee (its
    spec and the span of its call) is called once, with parallel all
    completing in one state. Without outputs the function only returns its
    value (nothing with void); without inputs it has no ports. states fixes
    the states of a seq function."""
    sequential = shape != "comb"
    pipelined = shape == "pfunc"
    b = Builder(rng, kinds, sequential)
    span = max([c[1] for c in callees] or [0])
    if pipelined:
        states = rng.randint(2, 5)
        # Any II up to the states; at II = states one iteration slot.
        ii = min(states, rng.choice([1, 1, 2, 3, states]))
    elif states is None:
        states = 1 if not sequential else rng.randint(1, 6 if shape == "seq" else 3) + span
    b.cur = b.block("entry", states, room=False)
    lo, hi = b.cur.lo, b.cur.hi
    # A pipelined function takes a call every II cycles: its caller holds
    # the arguments for II cycles, so it reads them within that time, and
    # its memory and FIFO accesses lie in one window of II states.
    reading = min(hi, lo + ii - 1) if pipelined else hi
    if pipelined:
        first = rng.randint(lo, hi)
        b.window = (first, min(hi, first + ii - 1))
    ports = []
    if not inputs:
        # Nothing to read: the values come from constants.
        w = rng.choice(WIDTHS)
        b.op("add", int_type(w), [const(w, edge_int(rng, w)), const(w, edge_int(rng, w))], spannable=False, state=lo)
    for k in range(rng.randint(1, 4 if outputs else 3) if inputs else 0):
        w = rng.choice(WIDTHS)
        pname = "in%d" % k
        ports.append({"name": pname, "type": int_type(w)})
        b.op("ifread", int_type(w), [pname], spannable=False, state=rng.randint(lo, reading))
    if outputs and any(k in kinds for k in ("real", "fcmp", "fpcast")):
        for k in range(rng.randint(0, 2)):
            rt = rng.choice(["float", "double"])
            pname = "re%d" % k
            ports.append({"name": pname, "type": rt})
            b.op("ifread", rt, [pname], spannable=False, state=rng.randint(lo, reading))
    # FIFOs only where a call is a handshake: a zero-latency model runs on
    # every clock.
    queues = outputs and (shape in ("cfg", "ploop") or hi > 1)
    if queues and rng.random() < 0.25:
        # An input FIFO read in the entry block, so every call takes the
        # same number of words.
        w = rng.choice(WIDTHS)
        ports.append({"name": "fi", "type": int_type(w), "pointer": True, "interface": "fifo"})
        wlo, whi = b.window or (lo, hi)
        # A read waiting for its word would miss a pipelined callee's done:
        # with one to call, the words are read before any call is issued.
        if any(c.get("pipelined") for c, _ in callees):
            whi = wlo
        for k in range(rng.randint(1, 3)):
            b.op("ifread", int_type(w), ["fi"], spannable=False, state=rng.randint(wlo, whi))
    nb_words = None
    if queues and not pipelined and rng.random() < 0.2:
        nb_words = nb_reads(rng, b, ports)
    if queues and rng.random() < 0.25:
        b.fifo_out = (rng.choice(WIDTHS), [])
        b.fifo_nb = rng.random() < 0.4
    # Pointers to single values: read through in the entry block, written
    # through at the end.
    stored = []
    if sequential and not pipelined and (shape == "cfg" or hi > 1) and rng.random() < 0.25:
        stored = pointer_ports(rng, b, ports, lo, hi)
    reads = {o["name"] for o in b.ops}
    if sequential and rng.random() < 0.3:
        b.array((b.window or (lo,))[0])
    b.ports = ports
    b.pending = list(callees)
    if callees:
        # In the entry block, or in a later block that has the room: a loop
        # body, an arm, a join.
        if parallel:
            b.pending = []
            b.steps(0, 6)
            b.pending = list(callees)
            b.place_parallel()
        elif shape not in ("cfg", "ploop") or rng.random() < 0.5:
            b.steps(0, 6)
            while b.pending and b.cur.lo + b.pending[0][1] - 1 <= b.cur.hi:
                b.place_call(force=True)
    if shape in ("cfg", "ploop"):
        b.steps(0, 8)
        regions = [b.pipe_loop] if shape == "ploop" else []
        regions += [rng.choice([b.diamond, b.switch, b.loop, b.pipe_loop]) for _ in range(rng.randint(1, 2))]
        for region in regions[:2]:
            region()
            b.steps(0, 6)
    else:
        b.steps(4, 24)
    last = b.cur
    # Results and output ports of a pipelined function are written in its
    # last state, where the done of the call rises.
    end = last.hi if pipelined else None
    if outputs:
        values = b.ints + b.reals
        made = [v for v in values if v[0] not in reads] or values
        outs = rng.sample(made, min(len(made), rng.randint(1, 4)))
        # A call's result is seen wherever it dominates the end.
        for called in b.called:
            if called in b.ints and called not in outs:
                outs.append(called)
        if b.fifo_out:
            ports.append({"name": "fo", "type": int_type(b.fifo_out[0]), "pointer": True, "dir": "out",
                          "interface": "fifo"})
        for k, (value, t) in enumerate(outs):
            pname = "out%d" % k
            ports.append({"name": pname, "type": int_type(t) if isinstance(t, int) else t, "dir": "out"})
            state = end or rng.randint(max(last.lo, b.ready.get(value, 0)), last.hi)
            b.void("ifwrite", [pname, value], state=state)
            if sequential and rng.random() < 0.3:
                # Written again under a guard, in the same state or later.
                other = b.value_of(ports[-1]["type"])
                pred, nodes = b.guard()
                later = max([state, b.ready.get(other, 0) if isinstance(other, str) else 0] +
                            [b.ready.get(n, 0) for n in nodes])
                b.void("ifwrite", [pname, other],
                       state=end or (rng.randint(later, last.hi) if later <= last.hi else last.hi), pred=pred)
    b.cur = last
    for pname, t, read in stored:
        v = b.value_of(t)
        b.void("store", [v, pname], state=rng.randint(
            max(last.lo, read, b.ready.get(v, 0) if isinstance(v, str) else 0), last.hi))
    called = [c for c in b.called if c in b.ints]
    ret_name, ret_w = rng.choice(called) if called and not outputs else rng.choice(b.ints)
    ret_type = "void" if void else int_type(ret_w)
    if structured and not void:
        ret_name, ret_type = return_structure(rng, b, last, end)
    b.void("ret", [] if void else [ret_name], state=last.hi)
    fn = {
        "name": name, "return": ret_type, "states": b.next_state - 1,
        "ports": ports,
        "blocks": [blk.spec() for blk in b.blocks],
    }
    if pipelined:
        fn["pipelined"] = True
        fn["ii"] = ii
    if sequential:
        fn["transitions"] = b.transitions
    else:
        fn["combinational"] = True
    if b.pipelines:
        fn["pipelines"] = b.pipelines
    unread = keep_some_unread(rng, fn)
    # The words a vector gives the non-blocking FIFO: enough for the reads
    # whose values are used, fewer than the reads at times.
    if nb_words:
        fn["_nb_words"] = nb_words
        unread += [o["name"] for o in b.blocks[0].ops if o["op"] == "ifnbread"]
    # Places of a FIFO written without blocking: a call of a sequential
    # top may fill it (a pipelined top's calls share it).
    if b.fifo_nb and not pipelined and rng.random() < 0.6:
        fn["_places"] = {"fo": rng.randint(1, 3)}
    # A call is kept, whether or not its result is read: it may write
    # through its pointers.
    unread += [o["name"] for blk in fn["blocks"] for o in blk["ops"] if o["op"] == "call" and "name" in o]
    sweep_function(fn, unread)
    return fn


def pointer_ports(rng, b, ports, lo, hi):
    """Pointer ports to one value each, of the directions drawn: an input
    or in-out one is loaded in the entry block; returns the (port, type)
    of the output and in-out ones, stored to at the end."""
    stored = []
    for pname, d in (("pi", "in"), ("pio", "inout"), ("po", "out")):
        if rng.random() < 0.5:
            continue
        t = int_type(rng.choice(WIDTHS))
        ports.append({"name": pname, "type": t, "pointer": True, "dir": d})
        state = lo
        if d != "out":
            state = rng.randint(lo, hi)
            b.op("load", t, [pname], spannable=False, state=state)
        if d != "in":
            # Written no earlier than read: a read after a write of an
            # in-out pointer is refused.
            stored.append((pname, t, state))
    return stored


def return_structure(rng, b, last, end):
    """The structure a function returns: a callee's structure passed on as
    it came or with fields changed, or one built here from values of the
    pools. Its operations go into the last block, by its last state."""
    b.cur = last
    # A call of the entry block dominates the end; one in an arm may not.
    entry = {o.get("name") for o in b.blocks[0].ops}
    inner = [(n, t) for n, t in b.structures if n in entry and b.ready[n] <= last.hi]
    if inner and rng.random() < 0.7:
        name, fields = rng.choice(inner)
        if rng.random() < 0.6:
            name = b.build_structure(fields, base=name)
        return name, fields
    pool = [int_type(w) for _, w in b.ints] + [t for _, t in b.reals]
    fields = [rng.choice(pool) for _ in range(rng.randint(2, 3))]
    return b.build_structure(fields), fields


def nb_reads(rng, b, ports):
    """Non-blocking reads of an input FIFO "fn" in the entry block, in
    file order: the first ones always find a word and their values are
    used, the later ones may find the FIFO empty and nothing reads them.
    Returns (used, reads)."""
    w = rng.choice(WIDTHS)
    ports.append({"name": "fn", "type": int_type(w), "pointer": True, "interface": "fifo"})
    lo, hi = b.window or (b.cur.lo, b.cur.hi)
    count = rng.randint(1, 3)
    used = rng.randint(0, count)
    state = lo
    for k in range(count):
        state = rng.randint(state, hi)
        b.op("ifnbread", int_type(w), ["fn"], spannable=False, state=state, pool=k < used)
    return [used, count]


def call_span(rng, fn):
    """The states a call of fn spans, and fn with the latency its caller
    relies on: a callee without a handshake completes in its issuing state;
    one with loops or branches has no fixed latency; a straight one takes
    all its states or, declared without a fixed latency, two or three. A
    pipelined callee has its fixed latency."""
    if not has_handshake(fn):
        return 1
    if not fn.get("pipelined") and (len(fn["blocks"]) > 1 or rng.random() < 0.3):
        fn["latency"] = -1
        return rng.choice([2, 2, 3])
    return fn["states"]


def make_design(rng, name, kinds=ALL_KINDS, shapes=SHAPES):
    # The names come from their own stream: the design is the same with
    # plain names, only called otherwise.
    return hostile_names(random.Random("names/" + name), make_shaped_design(rng, name, kinds, shapes))


def make_shaped_design(rng, name, kinds=ALL_KINDS, shapes=SHAPES):
    # Calls completing together come in many pairs of kinds: drawn twice
    # as often, a short run meets them all.
    shape = rng.choice(list(shapes) + (["par"] if "par" in shapes else []))
    if shape == "dflow":
        return make_dataflow_design(rng, name, kinds)
    functions = []
    callees = []
    if shape in ("call", "pcall"):
        # One to three callees: each called by the top, or each calling the
        # one made before it.
        count = rng.randint(1, 3)
        chain = count > 1 and rng.random() < 0.4
        inner = []
        for k in range(count):
            if not inner and (shape == "pcall" and k == 0 or rng.random() < 0.15):
                cshape = "pfunc"
            elif any(s > 1 for _, s in inner):
                cshape = rng.choice(["seq", "cfg"])
            else:
                cshape = rng.choice(["comb", "seq", "cfg"])
            # Now and then a pipelined callee returns nothing, and a first
            # combinational callee has no input, so that nothing but a
            # virtual clock runs it; its caller is then often combinational
            # too, with inputs.
            extra = {}
            if cshape == "pfunc" and rng.random() < 0.3:
                extra["void"] = True
            elif cshape == "comb" and not inner and rng.random() < 0.5:
                extra["inputs"] = False
            elif inner and not inner[0][0]["ports"] and rng.random() < 0.7:
                cshape = "comb"
            # Some callees return a structure: built, or a callee's passed on.
            if not extra and rng.random() < (0.8 if inner else 0.6 if chain else 0.3):
                extra["structured"] = True
            spec = make_function(rng, "%s_%s" % (name, "fgh"[k]), kinds, cshape, outputs=False, callees=inner,
                                 **extra)
            functions.append(spec)
            made = (spec, call_span(rng, spec))
            if chain:
                inner = [made]
            else:
                callees.append(made)
        callees = inner if chain else callees
        spans = [s for _, s in callees]
        shape = "comb" if max(spans) == 1 and rng.random() < 0.3 else rng.choice(["seq", "cfg", "ploop"])
    if shape == "par":
        return lift_notes(make_parallel_design(rng, name, kinds))
    if shape == "pbad":
        return lift_notes(make_bad_pipeline_design(rng, name, kinds))
    functions.append(make_function(rng, name, kinds, shape, callees=callees))
    design = {"format": "kelq-design", "version": 1, "name": name, "top": name, "functions": functions}
    design = lift_notes(design)
    if rng.random() < 0.12:
        add_refused(rng, design)
    return design


# What no model can be made of, each refused with its place: a select or a
# phi of structures, a FIFO of structures, the success flags of
# non-blocking accesses, an output with two drivers, the host cast 514,
# operations of numbers of another kind (WRONG_KINDS).
REFUSED = ["select", "phi", "fifo", "nbread", "nbwrite", "driver", "cast514", "kind"]
# Memory accesses a model holds no address for (see memory_misuse).
MEMORY_REFUSED = ["scalar-load", "scalar-store", "value-load", "array-load", "gep-value", "gep-indices",
                  "load-type", "store-type", "fifo-load", "input-store", "wire-array", "const-store"]
# Operations given numbers of the other kind (an integer where they compute
# on reals, or a real where on integers) or widths they cannot have: the
# operation, where under it the refusal is, and its text.
WRONG_KINDS = [
    (dict(op="shl", type="double", args=[{"real": 1.5, "type": "double"}] * 2), "/args/0",
     "the operand is double; shl takes an integer"),
    (dict(op="fdiv", type="i32", args=[{"int": 7, "type": "i32"}] * 2), "/args/0",
     "the operand is i32; fdiv takes a real"),
    (dict(op="fcmp", type="i1", cmp="olt", args=[{"int": "36893488147419103232", "type": "i66"}] * 2), "/args/0",
     "the operand is i66; the predicate of this fcmp compares reals"),
    (dict(op="icmp", type="i1", cmp="slt", args=[{"real": 0.5, "type": "float"}] * 2), "/args/0",
     "the operand is float; the predicate of this icmp compares integers"),
    (dict(op="sext", type="i8", args=[{"int": -2, "type": "i8"}]), "", "sext of i8 to i8: sext makes a wider integer"),
    (dict(op="uitofp", type="i32", args=[{"int": 5, "type": "i16"}]), "", "uitofp gives a real, not i32"),
    (dict(op="ctpop", type="i32", args=[{"real": 2.0, "type": "float"}]), "/args/0",
     "the operand is float; ctpop takes an integer"),
    (dict(op="concat", type="i8", args=[{"int": 1, "type": "i8"}] * 2), "", "concat of 16 bits gives i8"),
    (dict(op="bitcast", type="double", args=[{"int": 3, "type": "i128"}]), "",
     "a bit cast between i128 and double cannot be modelled"),
]


def memory_misuse(kind, where, add_port):
    """The operations of one misused memory access of the given kind, the
    index among them of the one refused, the operand refused there (or
    None for the operation) and the refusal's text. add_port(spec) adds a
    port to the top."""
    i32 = {"int": 1, "type": "i32"}

    def op(name, op, t=None, args=(), **extra):
        spec = dict(name=name, op=op, type=t, args=list(args), **extra) if name else dict(op=op, args=list(args))
        spec.update(where)
        return spec

    if kind == "scalar-load":
        # A scalar alloca without "pointer" is a dataflow channel, no address.
        return ([op("ra0", "alloca", "i32"), op("ra1", "load", "i32", ["ra0"])], 1, 0,
                "the alloca 'ra0' is no pointer")
    if kind == "scalar-store":
        return [op("ra0", "alloca", "i32"), op(None, "store", args=[i32, "ra0"])], 1, 1, "the alloca 'ra0' is no pointer"
    if kind == "value-load":
        return ([op("ra0", "add", "i32", [i32, i32]), op("ra1", "load", "i32", ["ra0"])], 1, 0,
                "the operand is i32; load needs a pointer")
    if kind == "array-load":
        return ([op("ra0", "alloca", "i32", array=4), op("ra1", "load", "i32", ["ra0"])], 1, 0,
                "the alloca 'ra0' is an array; load needs an element's address")
    if kind == "gep-value":
        return ([op("ra0", "add", "i32", [i32, i32]), op("ra1", "getelementptr", "i32", ["ra0", 0, 0], pointer=True),
                 op("ra2", "load", "i32", ["ra1"])], 1, 0, "the base is i32; getelementptr needs an array")
    if kind == "gep-indices":
        # Two indices on a pointer to one value: the model would read a bit.
        return ([op("ra0", "alloca", "i32", pointer=True), op(None, "store", args=[i32, "ra0"]),
                 op("ra1", "getelementptr", "i32", ["ra0", 0, 0], pointer=True), op("ra2", "load", "i32", ["ra1"])],
                2, None, "getelementptr of 'ra0', a pointer to one value, takes one index, not 2")
    if kind == "load-type":
        return ([op("ra0", "alloca", "i32", pointer=True), op(None, "store", args=[i32, "ra0"]),
                 op("ra1", "load", "i16", ["ra0"])], 2, None, "load gives i16, but its address points at i32")
    if kind == "store-type":
        return ([op("ra0", "alloca", "i16", pointer=True), op(None, "store", args=[i32, "ra0"])], 1, 0,
                "the operand is i32; store needs i16")
    if kind == "fifo-load":
        add_port({"name": "rq", "type": "i32", "pointer": True, "interface": "fifo"})
        return [op("ra0", "load", "i32", ["rq"])], 0, 0, "the FIFO port 'rq' is read with ifread"
    if kind == "input-store":
        add_port({"name": "rp", "type": "i32", "pointer": True})
        return [op(None, "store", args=[i32, "rp"])], 0, 1, "the port 'rp' is an input"
    if kind == "wire-array":
        add_port({"name": "rw", "type": "i32", "array": 4})
        return ([op("ra0", "getelementptr", "i32", ["rw", 0, 1], pointer=True), op("ra1", "load", "i32", ["ra0"])],
                0, 0, "the array port 'rw' is a wire")
    add_port({"name": "rt", "type": "i32", "array": 4, "const": True, "init": [1, 2, 3, 4]})
    return ([op("ra0", "getelementptr", "i32", ["rt", 0, 1], pointer=True), op(None, "store", args=[i32, "ra0"])],
            1, 1, "'rt' is a constant array; a store cannot change it")

# Call arguments no model binds the callee's port to (see binding_misuse).
BINDING_REFUSED = ["array-to-wire", "value-to-pointer", "constant-to-memory", "input-to-output", "fifo-direction",
                   "element-type", "table-to-wire", "callee-table"]


def binding_misuse(kind, where, add_port):
    """The operations before the call, the argument and the callee's port
    of one call binding of the given kind that no model makes, and the
    refusal's text."""
    i32 = {"int": 1, "type": "i32"}
    array = {"name": "q", "type": "i32", "array": 4}
    if kind == "array-to-wire":
        return ([dict(name="rb0", op="alloca", type="i32", array=4, **where)], "rb0", array,
                "an array alloca binds only to a memory port")
    if kind == "value-to-pointer":
        return ([dict(name="rb0", op="add", type="i32", args=[i32, i32], **where)], "rb0",
                {"name": "q", "type": "i32", "pointer": True}, "a pointer port the callee reads binds to a variable")
    if kind == "constant-to-memory":
        return [], i32, dict(array, interface="memory"), "a memory port binds to an array"
    if kind == "input-to-output":
        add_port({"name": "rb", "type": "i32"})
        return ([], "rb", {"name": "q", "type": "i32", "pointer": True, "dir": "out"},
                "the callee writes its port, but the argument is an input of the caller")
    if kind == "fifo-direction":
        add_port({"name": "rb", "type": "i32", "pointer": True, "interface": "fifo"})
        return ([], "rb", {"name": "q", "type": "i32", "pointer": True, "dir": "out", "interface": "fifo"},
                "the caller and the callee would use the FIFO in opposite directions")
    if kind == "element-type":
        return ([dict(name="rb0", op="alloca", type="i16", pointer=True, **where)], "rb0",
                {"name": "q", "type": "i32", "pointer": True, "dir": "out"}, "the callee's port is bound to the argument itself, so both must hold i32, not i16")
    if kind == "table-to-wire":
        add_port({"name": "rb", "type": "i32", "array": 4, "const": True, "init": [1, 2, 3, 4]})
        return [], "rb", array, "a constant array is the caller's own table"
    return ([dict(name="rb0", op="alloca", type="i32", array=4, **where)], "rb0",
            dict(array, const=True, init=[5, 6, 7, 8]), "the model of a called function cannot read a constant array port")


def add_refused(rng, design):
    """Adds one construct a model cannot express to the top of design, and
    notes where cas-write must refuse it ("_refused")."""
    fns = design["functions"]
    top = fns[-1]
    # Two in five misuse a memory access and one in five a call binding, of
    # each kind alike.
    draw = rng.random()
    kind = rng.choice(REFUSED) if draw < 0.4 else rng.choice(MEMORY_REFUSED) if draw < 0.8 else rng.choice(
        BINDING_REFUSED)
    phis = [(k, j) for k, blk in enumerate(top["blocks"]) for j, o in enumerate(blk["ops"]) if o["op"] == "phi"]
    if kind == "phi" and not phis:
        kind = "select"
    last = top["blocks"][-1]
    at = len(last["ops"]) - 1
    where = {"state": last["ops"][-1]["state"]} if "state" in last["ops"][-1] else {}
    fields = ["i8", "i32"]

    def place(block, index):
        return "/functions/%d/blocks/%d/ops/%d" % (len(fns) - 1, block, index)

    def insert(ops, note):
        last["ops"][at:at] = ops
        design["_refused"] = "%s: %s" % (place(len(top["blocks"]) - 1, at + len(ops) - 1), note)

    one = {"int": 1, "type": "i32"}
    if kind in MEMORY_REFUSED:
        ops, k, arg, note = memory_misuse(kind, where, top["ports"].append)
        last["ops"][at:at] = ops
        design["_refused"] = "%s%s: %s" % (place(len(top["blocks"]) - 1, at + k),
                                           "" if arg is None else "/args/%d" % arg, note)
    elif kind in BINDING_REFUSED:
        ops, arg, port, note = binding_misuse(kind, where, top["ports"].append)
        callee = {"name": top["name"] + "_bnd", "combinational": True, "ports": [port],
                  "blocks": [{"name": "e", "ops": [{"op": "ret"}]}]}
        fns.insert(len(fns) - 1, callee)
        insert(ops + [dict(op="call", callee=callee["name"], args=[arg], **where)], note)
        design["_refused"] = design["_refused"].replace(": ", "/args/0: ", 1)
    elif kind == "select":
        insert([dict(name="rs0", op="insertvalue", type=fields, args=[0, one], index=1, **where),
                dict(name="rs1", op="select", type=fields, args=[{"int": 1, "type": "i1"}, "rs0", "rs0"], **where)],
               "a structure made by select cannot be modelled")
    elif kind == "phi":
        k, j = rng.choice(phis)
        entry = top["blocks"][0]["ops"]
        first = {"state": entry[-1]["state"]} if "state" in entry[-1] else {}
        entry.insert(len(entry) - 1, dict(name="rp0", op="insertvalue", type=fields, args=[0, one], index=1, **first))
        phi = top["blocks"][k]["ops"][j]
        j += 1 if k == 0 else 0
        top["blocks"][k]["ops"].insert(j + 1, dict(name="rp1", op="phi", type=fields, args=["rp0"] * len(phi["args"]),
                                                   incoming=list(phi["incoming"]), state=phi["state"]))
        design["_refused"] = "%s: a structure made by phi cannot be modelled" % place(k, j + 1)
    elif kind == "fifo":
        top["ports"].append({"name": "sq", "type": fields, "pointer": True, "interface": "fifo"})
        design["_refused"] = "/functions/%d/ports/%d: a port of a structure cannot be modelled" % (
            len(fns) - 1, len(top["ports"]) - 1)
    elif kind == "nbread":
        top["ports"].append({"name": "sf", "type": "i32", "pointer": True, "interface": "fifo"})
        insert([dict(name="nf", op="ifnbread", type=["i1", "i32"], args=["sf"], **where)],
               "a non-blocking read with a success flag cannot be modelled")
    elif kind == "nbwrite":
        top["ports"].append({"name": "sg", "type": "i32", "pointer": True, "dir": "out", "interface": "fifo"})
        insert([dict(name="nw", op="ifnbwrite", type="i1", args=["sg", one], **where)],
               "a non-blocking write with a success flag cannot be modelled")
    elif kind == "kind":
        wrong, under, note = rng.choice(WRONG_KINDS)
        last["ops"][at:at] = [dict(name="rk", **wrong, **where)]
        design["_refused"] = "%s%s: %s" % (place(len(top["blocks"]) - 1, at), under, note)
    elif kind == "cast514":
        insert([dict(name="hc", op="hcast514", type="i32", args=[one], **where)],
               "the host cast 514 converts in no way")
    else:
        # The top writes its output pointer and passes it to a callee that
        # writes it too.
        drv = {"name": top["name"] + "_drv", "combinational": True,
               "ports": [{"name": "q", "type": "i32", "pointer": True, "dir": "out"}],
               "blocks": [{"name": "e", "ops": [{"op": "store", "args": [one, "q"]}, {"op": "ret"}]}]}
        fns.insert(len(fns) - 1, drv)
        top["ports"].append({"name": "pd", "type": "i32", "pointer": True, "dir": "out"})
        last["ops"][at:at] = [dict(op="store", args=[{"int": 2, "type": "i32"}, "pd"], **where),
                              dict(op="call", callee=drv["name"], args=["pd"], **where)]
        design["_refused"] = "/functions/%d/ports/%d: the output port 'pd' is written by this function and" % (
            len(fns) - 1, len(top["ports"]) - 1)


def lift_notes(design):
    """Moves the notes for the test ("_" keys: the FIFO places of the bench,
    the words of non-blocking reads) from the top to the design; the test
    takes them off before the design is written."""
    top = design["functions"][-1]
    for key in [k for k in top if k.startswith("_")]:
        design[key] = top.pop(key)
    for fn in design["functions"]:
        for key in [k for k in fn if k.startswith("_")]:
            fn.pop(key)
    return design


# Handshake kinds of the callees whose calls complete in one state: a
# combinational callee and one of zero latency (one state), latency 1 and
# 2 (two and three states), no fixed latency (loops and branches), and a
# pipelined callee (at any II, one slot among them; void or not).
PARALLEL_KINDS = ["comb", "zero", "fixed1", "fixed2", "loop", "pfunc"]


def make_parallel_design(rng, name, kinds):
    """A sequential top whose two to four calls all complete in one state."""
    functions = []
    callees = []
    for k, kind in enumerate(rng.choice(PARALLEL_KINDS) for _ in range(rng.choice([2, 3, 4, 4]))):
        fname = "%s_%s" % (name, "fghi"[k])
        if kind == "comb" and rng.random() < 0.4:
            # A combinational callee with inputs that calls one without any.
            leaf = make_function(rng, fname + "l", kinds, "comb", outputs=False, inputs=False)
            functions.append(leaf)
            spec = make_function(rng, fname, kinds, "comb", outputs=False, callees=[(leaf, 1)])
        elif kind == "comb":
            spec = make_function(rng, fname, kinds, "comb", outputs=False, inputs=rng.random() < 0.7)
        elif kind in ("zero", "fixed1", "fixed2"):
            spec = make_function(rng, fname, kinds, "seq", outputs=False, states=PARALLEL_KINDS.index(kind))
        elif kind == "loop":
            spec = make_function(rng, fname, kinds, "cfg", outputs=False)
        else:
            spec = make_function(rng, fname, kinds, "pfunc", outputs=False, void=rng.random() < 0.4)
        functions.append(spec)
        span = call_span(rng, spec) if kind in ("loop", "pfunc") else (spec["states"] if has_handshake(spec) else 1)
        callees.append((spec, span))
    functions.append(make_function(rng, name, kinds, "seq", callees=callees, parallel=True))
    return {"format": "kelq-design", "version": 1, "name": name, "top": name, "functions": functions}


def is_inout_pointer(p):
    """An in-out pointer to one value: the model has an input and an output
    half of it."""
    return p.get("dir") == "inout" and p.get("pointer") and "interface" not in p and not p.get("array")


def has_handshake(fn):
    """Whether the model has the start/done handshake: a function of no
    clocked state or of zero latency has none."""
    if fn.get("combinational"):
        return False
    back = any(t["to"] <= t["from"] for t in fn.get("transitions", []))
    return fn.get("states", 1) > 1 or back


def real_word(v, t):
    if t == "float":
        v = struct.unpack("f", struct.pack("f", v))[0] if math.isfinite(v) and abs(v) < 3.4e38 else v
    if math.isnan(v):
        return "nan"
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    return float.hex(v)


def make_vectors(rng, design, count):
    if is_dataflow(design):
        return make_stream_vector(rng, design)
    ins = [p for p in design["functions"][-1]["ports"] if p.get("dir", "in") == "in" or is_inout_pointer(p)]
    vectors = []
    fn = design["functions"][-1]
    reads = {p["name"]: sum(1 for b in fn["blocks"] for o in b["ops"] if o["op"] == "ifread" and o["args"][0] == p["name"])
             for p in ins}
    for _ in range(count):
        words = []
        for p in ins:
            w = width_of(p["type"])
            if p["name"] == "fn" and "_nb_words" in design:
                used, count = design["_nb_words"]
                n = rng.randint(used, count)
                words.append(",".join("%x" % edge_int(rng, w) for _ in range(n)) or "-")
            elif p.get("interface") == "fifo":
                words.append(",".join("%x" % edge_int(rng, w) for _ in range(reads[p["name"]])) or "-")
            elif w:
                words.append("%x" % edge_int(rng, w))
            else:
                words.append(real_word(edge_real(rng, p["type"]), p["type"]))
        vectors.append(words)
    return vectors


# Dataflow designs: an endless top whose one dataflow pipeline keeps two to
# four processes started; the first reads a frame of words from the input
# FIFO, each hands its results to the next through a ping-pong buffer or a
# FIFO channel, the last writes its words to the output FIFO. In C:
# `for (;;) { p0(in, b0); p1(b0, b1); ... }`, run until the input stream
# ends.

def is_dataflow(design):
    return bool(design.get("options", {}).get("dataflow"))


def make_process(rng, name, kinds, src, dst):
    """One process: a straight scheduled body over its inputs (src: a FIFO
    frame ("fifo", width, words) of the top's FIFO or ("chan", width,
    words) of a FIFO channel, or a buffer ("buf", width, size)),
    giving its outputs (dst, in the same form). FIFO accesses keep their
    file order in their states, so the model keeps the C order, and its
    FIFO writes come after its FIFO reads: at the end of the stream every
    process then stops before it writes, in C as in the model, where the
    processes run on side by side."""
    b = Builder(rng, kinds, True)
    b.cur = b.block("entry", rng.randint(2, 4), room=False)
    lo, hi = b.cur.lo, b.cur.hi
    ports = []
    kind, w, n = src
    state = lo
    if kind in ("fifo", "chan"):
        port = "in" if kind == "fifo" else "fi"
        ports.append({"name": port, "type": int_type(w), "pointer": True, "interface": "fifo"})
        for _ in range(n):
            state = rng.randint(state, hi)
            b.op("ifread", int_type(w), [port], spannable=False, state=state)
    else:
        ports.append({"name": "mi", "type": int_type(w), "array": n, "interface": "memory", "dir": "inout",
                      "df_pipeline": 0})
        for k in range(n):
            s = rng.randint(lo, hi)
            g = b.op("getelementptr", int_type(w), ["mi", 0, k], state=s, pool=False, pointer=True)
            b.op("load", int_type(w), [g], state=rng.randint(s, hi))
    b.steps(2, 12)
    last_read = state
    kind, w, n = dst
    if kind in ("fifo", "chan"):
        port = "out" if kind == "fifo" else "fo"
        ports.append({"name": port, "type": int_type(w), "pointer": True, "dir": "out", "interface": "fifo"})
        state = last_read
        for _ in range(n):
            v = b.int_of_width(w)
            state = max(state, b.ready.get(v, 0) if isinstance(v, str) else 0)
            state = rng.randint(state, hi)
            b.void("ifwrite", [port, v], state=state)
    else:
        ports.append({"name": "mo", "type": int_type(w), "array": n, "interface": "memory", "dir": "inout",
                      "df_pipeline": 1})
        for k in range(n):
            v = b.int_of_width(w)
            s = rng.randint(max(lo, b.ready.get(v, 0) if isinstance(v, str) else 0), hi)
            g = b.op("getelementptr", int_type(w), ["mo", 0, k], state=s, pool=False, pointer=True)
            b.void("store", [v, g], state=s)
    b.void("ret", [], state=hi)
    fn = {"name": name, "return": "void", "states": b.next_state - 1, "dataflow_module": True, "ports": ports,
          "blocks": [blk.spec() for blk in b.blocks], "transitions": b.transitions}
    # A FIFO read takes its word whether or not its value is used.
    (entry,) = fn["blocks"]
    entry["ops"] = sweep_unused(entry["ops"], keep=[o["name"] for o in entry["ops"] if o["op"] == "ifread"])
    return fn


def make_dataflow_design(rng, name, kinds):
    count = rng.randint(2, 4)
    # The words of a frame at each end, and the buffers between processes.
    ends = [("fifo", rng.choice(WIDTHS), rng.randint(1, 4))]
    ends += [(rng.choice(["buf", "chan"]), rng.choice(WIDTHS), rng.choice([1, 2, 4])) for _ in range(count - 1)]
    ends.append(("fifo", rng.choice(WIDTHS), rng.randint(1, 4)))
    functions = [make_process(rng, "%s_p%d" % (name, k), kinds, ends[k], ends[k + 1]) for k in range(count)]
    entry = []
    for k in range(count - 1):
        kind, w, n = ends[k + 1]
        entry.append({"name": "b%d" % k, "op": "alloca", "type": int_type(w), "state": 1})
        if kind == "buf":
            entry[-1]["array"] = n
    entry.append({"op": "br", "targets": ["body"], "state": 1})
    chans = ["in"] + ["b%d" % k for k in range(count - 1)] + ["out"]
    body = [{"op": "call", "callee": f["name"], "args": [chans[k], chans[k + 1]], "state": 1, "span": 2}
            for k, f in enumerate(functions)]
    body.append({"op": "br", "targets": ["body"], "state": 2})
    top = {
        "name": name, "states": 2,
        "ports": [{"name": "in", "type": int_type(ends[0][1]), "pointer": True, "interface": "fifo"},
                  {"name": "out", "type": int_type(ends[-1][1]), "pointer": True, "dir": "out",
                   "interface": "fifo"}],
        # A state that reads several words of a FIFO waits until they are
        # all there: a FIFO channel holds a whole frame.
        "df_channels": [{"value": "b%d" % k, "depth": 2 if ends[k + 1][0] == "buf" else ends[k + 1][2] +
                         rng.choice([0, 0, 1, 3])} for k in range(count - 1)],
        "df_pipelines": [{"states": [1, 2], "loop": "body"}],
        "blocks": [{"name": "entry", "ops": entry}, {"name": "body", "ops": body}],
        "transitions": [{"from": 1, "to": 2}, {"from": 2, "to": 1}],
    }
    functions.append(top)
    return {"format": "kelq-design", "version": 1, "name": name, "top": name, "options": {"dataflow": True},
            "functions": functions}


def make_stream_vector(rng, design):
    """One vector: a stream of whole frames for the input FIFO."""
    top = design["functions"][-1]
    first = design["functions"][0]
    w = width_of(top["ports"][0]["type"])
    frame = sum(1 for b in first["blocks"] for o in b["ops"] if o["op"] == "ifread")
    frames = rng.randint(2, max(2, 48 // frame))
    return [[",".join("%x" % edge_int(rng, w) for _ in range(frame * frames))]]


# Names that meet the names a model makes (its enumerators, locals, members,
# macros and include guards, SystemC's and the runtime's names, the headers'
# macros, C++ keywords), as a design may choose them; hostile_names also
# makes names from the other names of the function: a phi's copy, a
# pointer's halves and backing variable, a callee's instance, signals and
# channels, the monitor's members, the same name in other case or with an
# underscore more, and names that an identifier cleaner maps together.
HOSTILE_WORDS = [
    "int", "class", "this", "new", "union", "return", "delete", "switch", "wait", "DOUT", "mainThread",
    "sensitive", "name", "monitor", "proc_cnter", "startMonitor", "mLatCnter", "getModuloAdd", "stg_1", "stg_2",
    "stg_idle", "stg_pipe_idle", "stg_x", "Total_States", "__auto_state", "_qrv_index", "_qrv_loop", "_qrv_II",
    "_auto_i", "_auto_head", "sc_uint", "sc_logic", "sc_int", "sc_biguint", "SC_LOGIC_1", "SC_PS", "sc_main",
    "sc_stop", "sc_time_stamp", "zvk_ctpop", "fmod", "sqrt", "std", "trevalo_fcmp_oeq", "trevalo_fcmp_uno",
    "NULL", "EOF", "assert", "errno", "linux", "unix", "INT_MAX", "stdin", "COUNTER", "DELTA_CNT",
    "TREVALO_FCMP_HELPERS", "QRV_H", "ret_result", "ret_result1", "_cas_start", "_cas_done", "qrv_virtual_clock",
    "X", "x", "$in", "3x", "a b", "a[0]", "q-1", "q_1", "a.b", "a_b", "mnt_x", "dl_x",
]
# Callee names: keywords, and names of another callee's instance or signals.
HOSTILE_FUNCTIONS = ["class", "new", "union", "this", "int", "operator", "wait", "DOUT", "NULL", "stg_1", "sc_uint"]


def hostile_word(rng, fn, names, callees):
    """One name for a port or value of fn, given the names the function has
    so far and its callees (spec, formatted name)."""
    pick = rng.random()
    if pick < 0.35 or not names:
        return rng.choice(HOSTILE_WORDS)
    other = rng.choice(sorted(names))
    if pick < 0.6:
        return other + rng.choice(["_copy", "_var", "_qrv_i", "_qrv_o", "_signal", "_", "_frnum", "_avnum",
                                   "_cnt_x"])
    if pick < 0.7:
        return rng.choice(["channel_df_", "dl_", "DOUT_", "mnt_", "_", "Vuro_Sim_", "stg_", "cnt_", "_qrv_",
                           "__auto_temp_0_"]) + other
    if pick < 0.85 and callees:
        spec, f = rng.choice(callees)
        if rng.random() < 0.3 and spec["ports"]:
            return "channel_%s_%s_%s" % (fn["name"], f, rng.choice(spec["ports"])["name"])
        return f + rng.choice(["", "_signal", "_signal1", "__cas_start", "__cas_done", "__cas_ready"])
    if pick < 0.92:
        return other.upper() if other != other.upper() else other.lower()
    return rng.choice([other.replace("_", "-"), other.replace("_", "."), "$" + other, other + " x", "3" + other])


def rename_refs(fn, renames, functions):
    """Rewrites every reference of fn to a renamed port or value, and every
    callee named in functions (old name -> new name)."""
    def literal(lit):
        if isinstance(lit, str):
            inv = lit.startswith("!")
            name = lit[1:] if inv else lit
            return ("!" if inv else "") + renames.get(name, name)
        lit = dict(lit)
        lit["node"] = renames.get(lit["node"], lit["node"])
        return lit

    def pred(p):
        return p if isinstance(p, bool) else [[literal(l) for l in product] for product in p]

    for p in fn["ports"]:
        p["name"] = renames.get(p["name"], p["name"])
    for b in fn["blocks"]:
        for o in b["ops"]:
            if "name" in o:
                o["name"] = renames.get(o["name"], o["name"])
            args = []
            for a in o.get("args", []):
                if isinstance(a, str):
                    a = renames.get(a, a)
                elif isinstance(a, dict) and "elem" in a:
                    a = dict(a, elem=renames.get(a["elem"], a["elem"]))
                args.append(a)
            if "args" in o:
                o["args"] = args
            if "pred" in o:
                o["pred"] = pred(o["pred"])
            if "callee" in o:
                o["callee"] = functions.get(o["callee"], o["callee"])
    for t in fn.get("transitions", []):
        if "pred" in t:
            t["pred"] = pred(t["pred"])
    for ch in fn.get("df_channels", []):
        ch["value"] = renames.get(ch["value"], ch["value"])


def model_name(name):
    """The name of a function's model file, as the writer formats it."""
    if name and name[0].isdigit():
        name += "_"
    if "::" in name:
        name = name[name.index("::") + 2:]
    return "".join(c if c.isalnum() or c == "_" else "_" for c in name)


def hostile_names(rng, design, rate=0.4):
    """Renames callees, ports and values of the design from the hostile
    pools, each name with probability rate; the top keeps its name."""
    fns = design["functions"]
    top = design.get("top", fns[-1]["name"])
    functions = {}
    taken = {model_name(f["name"]) for f in fns} | {"header"}
    for f in fns:
        if f["name"] == top or rng.random() >= rate:
            continue
        new = rng.choice(HOSTILE_FUNCTIONS + [model_name(g["name"]) + "_signal" for g in fns if g is not f])
        if model_name(new) in taken:
            continue
        taken.add(model_name(new))
        functions[f["name"]] = new
    # Two callees of one caller whose channels the cleaner would name
    # alike: g's port "k_p" and the port p of a callee named g + "_k".
    pairs = []
    for caller in fns:
        called = sorted({o["callee"] for b in caller["blocks"] for o in b["ops"] if "callee" in o})
        called = [f for f in fns if f["name"] in called and f["name"] not in functions and f["ports"]]
        if len(called) >= 2:
            pairs.append(called)
    if pairs and rng.random() < rate:
        g, f = rng.sample(rng.choice(pairs), 2)
        new = model_name(g["name"]) + "_k"
        if model_name(new) not in taken:
            taken.add(model_name(new))
            functions[f["name"]] = new
            rename_refs(g, {g["ports"][0]["name"]: "k_" + f["ports"][0]["name"]}, {})
    for f in fns:
        if f["name"] in functions:
            f["name"] = functions[f["name"]]
    by_name = {f["name"]: f for f in fns}
    # The test's notes name top ports: the places of a FIFO follow its
    # renaming; the FIFO of non-blocking reads keeps its name.
    keep = {"fn"} if "_nb_words" in design else set()
    # A refusal names the ports and values it is about.
    keep.update(re.findall(r"'([^']*)'", design.get("_refused", "")))
    for f in fns:
        callees = sorted({o["callee"] for b in f["blocks"] for o in b["ops"] if "callee" in o})
        callees = [(by_name[functions.get(c, c)], model_name(functions.get(c, c))) for c in callees]
        own = [p["name"] for p in f["ports"]] + [o["name"] for b in f["blocks"] for o in b["ops"] if "name" in o]
        names = set(own)
        renames = {}
        for old in own:
            if rng.random() >= rate or (f["name"] == top and old in keep):
                continue
            new = hostile_word(rng, f, names, callees)
            if not new or new.startswith("!") or new in names:
                continue
            names.add(new)
            renames[old] = new
        rename_refs(f, renames, functions)
        if f["name"] == top and "_places" in design:
            design["_places"] = {renames.get(k, k): v for k, v in design["_places"].items()}
    return design


def call_kind(fn):
    """The handshake a call of fn has: comb, zero, fixed<L>, loop or pipe."""
    if not has_handshake(fn):
        return "comb" if fn.get("combinational") else "zero"
    if fn.get("dataflow_module"):
        return "dataflow"
    if fn.get("pipelined"):
        return "pipe"
    back = any(t["to"] <= t["from"] for t in fn.get("transitions", []))
    if fn.get("latency") == -1 or back:
        return "loop"
    return "fixed%d" % (fn["states"] - 1)


def classes(design):
    """The constructs of the call and pipeline classes a design holds, for
    the count of what a run covered: calls of two handshake kinds completing
    in one state, states that call and read a FIFO, pipelined callees (void
    or not, with one iteration slot or more), combinational callers with
    inputs of a combinational callee without any, and a transition a
    pipeline's model cannot take."""
    out = set()
    if pipeline_refusal(design):
        out.add("refused-pipeline-transition")
    fns = {f["name"]: f for f in design["functions"]}
    for f in design["functions"]:
        ops = [o for b in f["blocks"] for o in b["ops"]]
        completing = {}
        calling = set()
        for o in ops:
            if o["op"] != "call":
                continue
            callee = fns[o["callee"]]
            kind = call_kind(callee)
            first, last = o.get("state", 1), o.get("state", 1) + o.get("span", 1) - 1
            completing.setdefault(last, []).append(kind)
            if kind not in ("comb", "zero"):
                calling.update(range(first, last + 1))
            if kind == "pipe":
                slots = -(-callee["states"] // callee.get("ii", 1))
                out.add("pipe-callee:%s/%s" % ("void" if callee.get("return", "void") == "void" else "value",
                                               "one-slot" if slots == 1 else "slots"))
            has_inputs = any(p.get("dir", "in") != "out" for p in f.get("ports", []))
            if (f.get("combinational") and kind == "comb" and has_inputs and
                    all(p.get("dir") == "out" for p in callee.get("ports", []))):
                out.add("comb-caller-of-unclocked-comb")
        for kinds in completing.values():
            for i in range(len(kinds)):
                for j in range(i + 1, len(kinds)):
                    out.add("together:%s+%s" % tuple(sorted((kinds[i], kinds[j]))))
        fifo_ports = {p["name"] for p in f.get("ports", []) if p.get("interface") == "fifo"}
        if any(o["op"] == "ifread" and o["args"][0] in fifo_ports and o.get("state", 1) in calling for o in ops):
            out.add("fifo-read-in-call-state")
    return out


def make_bad_pipeline_design(rng, name, kinds):
    """A control-flow top with a pipelined loop and one more transition that
    a pipeline's model cannot take: back inside the pipeline other than from
    its last state to its head (or skipping a depth), out of it from a state
    other than its exit state, or into it other than at its head. The design
    is refused at that transition (pipeline_refusal)."""
    while True:
        top = make_function(rng, name, kinds, "ploop")
        states = top["pipelines"][0]["states"]
        if len(states) > 1:
            break
    head, last = states[0], states[-1]
    exits = [t["from"] for t in top["transitions"] if t["from"] in states and t["to"] not in states]
    exit_state = min(exits, key=states.index)
    kind = rng.choice(["inner", "leave", "enter"])
    if kind == "inner":
        d = rng.randrange(1, len(states))
        choices = [e for e in range(len(states)) if e != d + 1 and not (e == 0 and d == len(states) - 1)]
        edge = {"from": states[d], "to": states[rng.choice(choices)]}
    elif kind == "leave":
        others = [x for x in states if x != exit_state]
        edge = {"from": rng.choice(others), "to": last + 1}
    else:
        edge = {"from": head - 1, "to": rng.choice(states[1:])}
    top["transitions"].append(edge)
    return {"format": "kelq-design", "version": 1, "name": name, "top": name, "functions": [top]}


def pipeline_refusal(design):
    """The place of the first transition of a design that a pipeline's model
    cannot take, or None: a model runs a pipeline's states one depth after
    the other, goes back to its head only from its last state, leaves it
    only from its exit state (the given one, or the shallowest with a
    transition out) and enters it only at its head."""
    for k, f in enumerate(design["functions"]):
        pipes = list(f.get("pipelines", []))
        if f.get("pipelined") and not pipes:
            pipes = [{"states": list(range(1, f.get("states", 1) + 1))}]
        if not pipes:
            continue
        edges = f.get("transitions")
        if edges is None:
            edges = [{"from": n, "to": n + 1} for n in range(1, f.get("states", 1))]
        owner = {s: i for i, p in enumerate(pipes) for s in p["states"]}
        exits = []
        for p in pipes:
            outs = [t["from"] for t in edges if t["from"] in p["states"] and t["to"] not in p["states"]]
            exits.append(p.get("exit", min(outs, key=p["states"].index) if outs else None))
        for n, t in enumerate(edges):
            i, j = owner.get(t["from"]), owner.get(t["to"])
            a, b = (pipes[i] if i is not None else None), (pipes[j] if j is not None else None)
            place = "/functions/%d/transitions/%d" % (k, n) if "transitions" in f else "/functions/%d" % k
            if a is not None and a is b:
                d, e = a["states"].index(t["from"]), a["states"].index(t["to"])
                if e == d + 1 or (e == 0 and d == len(a["states"]) - 1):
                    continue
                return place
            if a is not None and t["from"] != exits[i]:
                return place
            if b is not None and t["to"] != b["states"][0]:
                return place
    return None
