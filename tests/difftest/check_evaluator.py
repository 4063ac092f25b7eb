#!/usr/bin/env python3
"""The reference evaluator on the project's own hand-written designs: each
vector's result is the one their simulated benches expect (computed there
from the functions' C meaning), so the evaluator and the benches agree.

    check_evaluator.py EVALUATOR SOURCE_DIR

The closing line reads "N passed, N failed"."""

import os
import subprocess
import sys
import tempfile

# (design, input words, expected result words)
CASES = [
    ("tests/cas-single/designs/sumloop.json", "5", "37"),       # 1 + 4 + ... + 25
    ("tests/cas-single/designs/sumloop.json", "28", "567C"),    # the squares up to 40
    ("tests/cas-single/designs/sumloop.json", "1", "1"),
    ("tests/cas-single/designs/pick.json", "1 40000123", "4000050B"),   # case 1: x + 1000
    ("tests/cas-single/designs/pick.json", "0 40000123", "80000246"),   # default: x << 1
    ("tests/cas-single/designs/pick.json", "fd 40000123", "4000050B"),  # case -3
    ("tests/cas-single/designs/pick.json", "2 40000123", "80000246"),   # case 2 to the join
    ("tests/cas-single/designs/mul3.json", "7 6", "FFFFFFFFFFFFFFF2"),  # 42 / -3 over three states
    ("tests/cas-single/designs/mul3.json", "fffffffffffffffb 9", "F"),  # -45 / -3
    ("tests/cas-single/designs/mixcomb.json", "5 3", "C"),
    ("tests/cas-single/designs/mixcomb.json", "3 5", "5"),
    ("tests/cas-single/designs/mixcomb.json", "8000 1", "1"),
    ("tests/cas-single/designs/adder.json", "ffffffff 1", "0"),
    ("demo/mac.json", "1 2", "3"),            # a call of a two-state callee
    ("demo/mac.json", "ffffffff 1", "0"),
    # A dataflow top: frames of four words through a ping-pong buffer, one
    # sum each, the last one wrapping; the stream ends between frames.
    ("tests/cas-pipe/designs/dfstream.json", "0,3,6,9,3e8,3eb,3ee,3f1,ba8,bab,bae,bb1", "12,FB2,2EB2"),
    ("tests/cas-pipe/designs/dfstream.json", "-", "-"),
    # Values nothing reads: the unread FIFO read still takes its word.
    ("tests/cas-faults/designs/unused.json", "a 64,7", "17"),
    # A non-blocking read that finds its word, and the write of one more.
    ("tests/cas-faults/designs/nbfifo.json", "29", "2A 29"),
    # Structures passed through, changed in a field, built and taken apart.
    ("tests/cas-faults/designs/structs.json", "5", "A 5 A 7 6 0 0 FFFFFFFB"),
]


def main():
    evaluator, source = sys.argv[1], sys.argv[2]
    passed = failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        vec = os.path.join(tmp, "vectors.txt")
        for design, words, want in CASES:
            with open(vec, "w") as f:
                f.write(words + "\n")
            r = subprocess.run([evaluator, os.path.join(source, design), vec], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
            got = r.stdout.strip()
            if r.returncode == 0 and got == want:
                passed += 1
            else:
                failed += 1
                print("FAILED %s (%s): got %r%s, want %r" % (design, words, got, r.stderr.strip(), want))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
