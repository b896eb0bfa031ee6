#!/usr/bin/env python3
"""Writes tests/jet_truths.h: f(x), f'(x) and f''(x) of the function texts
whose mathematical readings scripts/derivative-truths.py spells out, each
computed with mpmath at 60 digits and given as the two doubles around it
(equal when it is a double), at the double that x's text stands for.

    python3 scripts/jet-truths.py > tests/jet_truths.h
"""
import math
import pathlib

import mpmath as mp

# The readings, without that script's own output.
source = (pathlib.Path(__file__).parent / "derivative-truths.py").read_text()
readings = {}
exec(compile(source.replace("\nmain()\n", "\n"), "derivative-truths.py", "exec"), readings)
mp.mp.dps = 60



def c(text):
    """The double a number's text stands for."""
    return mp.mpf(float(text))


# Texts without x: the engine's value differs from f's by its steps' own
# rounding alone, which the bound must cover.
CONSTANTS = [
    ("0.1+0.2", 1, lambda t: c("0.1") + c("0.2")),
    ("0.3-0.1", 1, lambda t: c("0.3") - c("0.1")),
    ("1/3", 1, lambda t: mp.mpf(1) / 3),
    ("0.1*3", 1, lambda t: c("0.1") * 3),
    ("1.1^7", 1, lambda t: c("1.1") ** 7),
    ("2^0.5", 1, lambda t: mp.sqrt(2)),
    ("0.7v5", 1, lambda t: mp.mpf(5) ** (1 / c("0.7"))),
    ("7log3", 1, lambda t: mp.log(3) / mp.log(7)),
    ("3hyp4.1", 1, lambda t: mp.hypot(3, c("4.1"))),
    ("ln(3)", 1, lambda t: mp.log(3)),
    ("sqr(2)", 1, lambda t: mp.sqrt(2)),
    ("sin(1)", 1, lambda t: t["sin"](1)),
    ("sin(1)", 0, lambda t: t["sin"](1)),
    ("cos(0.3)", 3, lambda t: t["cos"](c("0.3"))),
    ("tan(1.2)", 1, lambda t: t["tan"](c("1.2"))),
    ("cot(50)", 0, lambda t: t["cot"](50)),
    ("asin(0.3)", 0, lambda t: t["asin"](c("0.3"))),
    ("acos(0.3)", 2, lambda t: t["acos"](c("0.3"))),
    ("atan(2.5)", 1, lambda t: t["atan"](c("2.5"))),
    ("acot(0.4)", 3, lambda t: t["acot"](c("0.4"))),
    ("hsin(0.7)", 1, lambda t: t["hsin"](c("0.7"))),
    ("hcos(40)", 0, lambda t: t["hcos"](40)),
    ("htan(0.3)", 2, lambda t: t["htan"](c("0.3"))),
    ("hcot(0.3)", 1, lambda t: t["hcot"](c("0.3"))),
    ("hasin(0.6)", 1, lambda t: t["hasin"](c("0.6"))),
    ("hatan(0.5)", 0, lambda t: t["hatan"](c("0.5"))),
    ("hacot(1.5)", 1, lambda t: t["hacot"](c("1.5"))),
]


def bracket(v):
    """The doubles next to v below and above (v itself when it is one)."""
    d = float(v)
    if mp.mpf(d) == v:
        return d, d
    if mp.mpf(d) > v:
        return math.nextafter(d, -math.inf), d
    return d, math.nextafter(d, math.inf)


def main():
    print("// Written by scripts/jet-truths.py (mpmath at 60 digits); do not edit.")
    print("// {function, angle unit, x, f, f', f''}, each value as the doubles around it,")
    print("// at the double x's text stands for, and f to twice the double's digits.")
    print("#pragma once")
    print()
    print("namespace plotnik::truths {")
    print()
    print("struct JetTruth {")
    print("    const char* function;")
    print("    int unit;")
    print("    double x;")
    print("    double lo[3], hi[3]; // f, f', f''")
    print("    double f, fRest;     // f as f + fRest, to twice the double's digits")
    print("};")
    print()
    print("// clang-format off")
    print("inline constexpr JetTruth kJetTruths[] = {")
    cases = readings["CASES"] + [(text, unit, "1", lambda t, x, r=r: r(t)) for text, unit, r in CONSTANTS]
    for text, unit, x, reading in cases:
        t = readings["trig"](unit)
        x0 = mp.mpf(float(x))
        f = lambda v: reading(t, v)
        values = [f(x0), mp.diff(f, x0, 1), mp.diff(f, x0, 2)]
        pairs = [bracket(v) for v in values]
        lo = ", ".join(repr(p[0]) for p in pairs)
        hi = ", ".join(repr(p[1]) for p in pairs)
        escaped = text.replace('"', '\\"')
        head = float(values[0])
        rest = float(values[0] - mp.mpf(head))
        print(f'    {{"{escaped}", {unit}, {float(x)!r}, {{{lo}}}, {{{hi}}}, {head!r}, {rest!r}}},')
    print("};")
    print("// clang-format on")
    print()
    print("} // namespace plotnik::truths")


main()
