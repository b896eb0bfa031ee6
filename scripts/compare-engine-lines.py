#!/usr/bin/env python3
"""Holds one build's engine results against another's, line by line, as
plotnik_engine_lines prints them for the same corpus, and prints a table per
function: lines with it, doubles that differ, and by how much.

  scripts/compare-engine-lines.py CORPUS EXPECTED ACTUAL [--exact] [--markdown]

Passes (exit 0) when
  - every line whose text uses no sine, cosine, tangent or cotangent gives
    the same double, or the same fault: the arithmetic and the exponential,
    logarithm, power, root, hyperbolic and arc families are computed by one
    model in every build;
  - a line with one of those four differs by at most one unit in the last
    place of the double (a NaN whose sign differs counts as one; a fault on
    one side only never passes), on at most 200 lines per million of the
    lines using that name (measured: 25 to 50): the x87 build takes the C
    library's sine, cosine and tangent, the portable one the correctly
    rounded values;
  - at least 99.99 % of all lines print the same number text.
With --exact every line must be the same (a build held against its own
golden output). Exit 1 on a failure, 2 on unusable input.
"""
import argparse
import re
import struct
import sys

ARITHMETIC = {"+", "-", "*", "/", "mod", "min", "maks", "abs", "sign", "znak", "int",
              "pod", "nad", "sqr", "hyp", "odl", "!"}
# The only names whose results may differ between the backends.
TRIGONOMETRIC = {"sin", "cos", "tg", "ctg"}
TRIGONOMETRIC_PER_MILLION = 200
# Every name of the language, the longest first so that "hasin" is not read
# as "h" + "asin".
NAMES = sorted(
    ["mod", "min", "maks", "^", "v", "!", "log", "hyp", "odl", "ln", "sin", "cos", "tan", "tg",
     "cot", "ctg", "asin", "acos", "atan", "atg", "acot", "actg", "hsin", "hcos", "htan", "htg",
     "hcot", "hctg", "hasin", "hacos", "hatan", "hatg", "hacot", "hactg", "abs", "sqr", "sign",
     "znak", "int", "pod", "nad", "gaus", "los"],
    key=len, reverse=True)
SYNONYMS = {"tan": "tg", "cot": "ctg", "atan": "atg", "acot": "actg", "htan": "htg",
            "hcot": "hctg", "hatan": "hatg", "hacot": "hactg", "znak": "sign", "odl": "hyp"}
PATTERN = re.compile("|".join(re.escape(n) for n in NAMES))


def names_of(text):
    found = {SYNONYMS.get(n, n) for n in PATTERN.findall(text.lower())}
    found.update(c for c in "+-*/" if c in text)
    return found


def ordered(bits):
    """The double's bits as an integer whose order is the doubles' order."""
    return bits if bits < 1 << 63 else (1 << 63) - (bits - (1 << 63)) - 1


def ulps(a, b):
    fa = struct.unpack("<d", struct.pack("<Q", a))[0]
    fb = struct.unpack("<d", struct.pack("<Q", b))[0]
    if fa != fa and fb != fb:
        return 0 if a == b else 1
    if fa != fa or fb != fb:
        return None
    return abs(ordered(a) - ordered(b))


def read(path):
    with open(path, "rb") as f:
        return [line.rstrip(b"\n").decode("latin-1") for line in f]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("corpus")
    p.add_argument("expected")
    p.add_argument("actual")
    p.add_argument("--exact", action="store_true")
    p.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    o = p.parse_args()
    corpus, expected, actual = read(o.corpus), read(o.expected), read(o.actual)
    if not (len(corpus) == len(expected) == len(actual)) or not corpus:
        print(f"compare: {len(corpus)} corpus lines, {len(expected)} expected, {len(actual)} actual",
              file=sys.stderr)
        return 2

    rows = {}  # name -> [lines, differing doubles, worst ulps]
    failures = []
    printed_same = 0
    for n, (line, e, a) in enumerate(zip(corpus, expected, actual), 1):
        text = line.split("\t", 2)[-1]
        names = names_of(text) or {"(number)"}
        e_fields, a_fields = e.split("\t"), a.split("\t")
        same_print = e_fields[:2] == a_fields[:2]
        printed_same += same_print
        if e_fields[0] == "error" or a_fields[0] == "error":
            distance = 0 if same_print else None
        else:
            distance = ulps(int(e_fields[0], 16), int(a_fields[0], 16))
        for name in names:
            row = rows.setdefault(name, [0, 0, 0])
            row[0] += 1
            if distance != 0:
                row[1] += 1
                row[2] = max(row[2], distance if distance is not None else float("inf"))
        if distance == 0 and same_print:
            continue
        allowed = not o.exact and bool(names & TRIGONOMETRIC)
        if not allowed or distance is None or distance > 1:
            why = "fault on one side" if distance is None else f"{distance} ulp"
            failures.append(f"line {n} ({why}): {line!r}: expected {e!r}, got {a!r}")

    for name in sorted(TRIGONOMETRIC & rows.keys()):
        lines, differ, _ = rows[name]
        if differ > max(2, lines * TRIGONOMETRIC_PER_MILLION // 1000000):
            failures.append(f"{name}: {differ} of {lines} lines differ "
                            f"(at most {TRIGONOMETRIC_PER_MILLION} per million allowed)")

    share = printed_same / len(corpus)
    if share < 0.9999 and not o.exact:
        failures.append(f"only {share:.4%} of the lines print the same text (at least 99.99 % wanted)")

    if o.markdown:
        print("| name | lines | doubles that differ | per million | largest difference (ulp) |")
        print("|---|---:|---:|---:|---:|")
    else:
        print(f"{'name':>8} {'lines':>9} {'differ':>7} {'per million':>12} {'worst ulp':>9}")
    for name in sorted(rows, key=lambda k: (k in ARITHMETIC, k)):
        lines, differ, worst = rows[name]
        per_million = differ * 1e6 / lines
        worst_text = "fault" if worst == float("inf") else str(worst)
        if o.markdown:
            print(f"| `{name}` | {lines} | {differ} | {per_million:.0f} | {worst_text} |")
        else:
            print(f"{name:>8} {lines:>9} {differ:>7} {per_million:>12.0f} {worst_text:>9}")
    print(f"{len(corpus)} lines; the same number text on {printed_same} ({share:.4%})")
    for f in failures[:50]:
        print("FAIL " + f, file=sys.stderr)
    if len(failures) > 50:
        print(f"FAIL … and {len(failures) - 50} more", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
