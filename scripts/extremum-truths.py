#!/usr/bin/env python3
"""Writes tests/extremum_truths.h: the least and the greatest value of
function texts over closed ranges, computed independently with mpmath at 50
digits from each text's mathematical reading: a dense scan, every stationary
point it brackets (and each hinted one) polished by Newton's method on f'
(a step that leaves the range or a defined point keeps the scan's x),
and both ends.

    python3 scripts/extremum-truths.py > tests/extremum_truths.h
"""
import mpmath as mp

mp.mp.dps = 50
pi = mp.pi

# Radians per unit: stopnie, radiany, gradusy, cykle.
UNITS = [pi / 180, mp.mpf(1), pi / 200, 2 * pi]


def sin_in(unit):
    k = UNITS[unit]
    return lambda a: mp.sin(k * a)


def cos_in(unit):
    k = UNITS[unit]
    return lambda a: mp.cos(k * a)


# (text, unit, a, b, reading, hints): reading(unit) is the mathematical
# function; hints are x near stationary points a scan cannot see (a peak
# narrower than its step).
CASES = [
    ("sin(x)*x", 1, -10, 10, lambda u: (lambda x: sin_in(u)(x) * x), []),
    ("sin(x)*x", 0, -300, 300, lambda u: (lambda x: sin_in(u)(x) * x), []),
    ("sin(x)*x", 2, -250, 350, lambda u: (lambda x: sin_in(u)(x) * x), []),
    ("x^3-3*x", 1, -1.5, 2.5, lambda u: (lambda x: x**3 - 3 * x), []),
    ("x^2+3*x-1", 1, -10, 10, lambda u: (lambda x: x**2 + 3 * x - 1), []),
    ("sqr(abs(x))*cos(3*x)", 1, -10, 10, lambda u: (lambda x: mp.sqrt(abs(x)) * cos_in(u)(3 * x)), []),
    ("cos(x)/(2+sin(3*x))", 1, -7, 4, lambda u: (lambda x: cos_in(u)(x) / (2 + sin_in(u)(3 * x))), []),
    # A peak 1e-5 wide on a slope: every point of a scan rises toward x = 10.
    ("x/20+2/(1+1e10*(x-0.1234567)^2)", 1, -10, 10,
     lambda u: (lambda x: x / 20 + 2 / (1 + mp.mpf(10) ** 10 * (x - mp.mpf(0.1234567)) ** 2)), [0.1234567]),
    ("sqr(x)", 1, -10, 10, lambda u: (lambda x: mp.sqrt(x) if x >= 0 else None), []),
]

SCAN = 4000


def extremes(f, a, b, hints):
    a, b = mp.mpf(a), mp.mpf(b)
    xs = [a + (b - a) * k / SCAN for k in range(SCAN + 1)]
    candidates = [a, b]
    values = [f(x) for x in xs]
    for k in range(1, SCAN):
        left, mid, right = values[k - 1], values[k], values[k + 1]
        if None in (left, mid, right):
            continue
        if (mid - left) * (right - mid) <= 0:
            candidates.append(xs[k])
    candidates += [mp.mpf(h) for h in hints]
    # Where f is undefined beside a defined point: its edge is a candidate.
    for k in range(SCAN):
        if (values[k] is None) != (values[k + 1] is None):
            lo, hi = xs[k], xs[k + 1]
            inside_lo = values[k] is not None
            for _ in range(200):
                m = (lo + hi) / 2
                if (f(m) is not None) == inside_lo:
                    lo = m
                else:
                    hi = m
            candidates.append(lo if inside_lo else hi)
    found = []
    for x0 in candidates:
        x = x0
        if a < x0 < b:
            try:
                x = mp.findroot(lambda t: mp.diff(f, t), x0, tol=mp.mpf(10) ** -40, solver="newton",
                                df=lambda t: mp.diff(f, t, 2))
            except (ValueError, ZeroDivisionError, TypeError):
                x = x0
            if not (a <= x <= b) or f(x) is None:
                x = x0
        v = f(x)
        if v is not None:
            found.append(v)
    return min(found), max(found)


def digits(v):
    return mp.nstr(v, 25, min_fixed=0, max_fixed=0) if v != 0 else "0"


def main():
    print("// Written by scripts/extremum-truths.py (mpmath at 50 digits); do not edit.")
    print("// {function, angle unit, a, b, least value, greatest value} over [a, b].")
    print("#pragma once")
    print()
    print("namespace plotnik::truths {")
    print()
    print("struct ExtremumTruth {")
    print("    const char* function;")
    print("    int unit;")
    print("    double a, b;")
    print("    const char* least;")
    print("    const char* greatest;")
    print("};")
    print()
    print("inline constexpr ExtremumTruth kExtremumTruths[] = {")
    for text, unit, a, b, reading, hints in CASES:
        least, greatest = extremes(reading(unit), a, b, hints)
        line = f'    {{"{text}", {unit}, {a}, {b}, "{digits(least)}", "{digits(greatest)}"}},'
        if len(line) <= 110:
            print(line)
        else:
            print(f'    {{"{text}", {unit}, {a}, {b}, "{digits(least)}",')
            print(f'     "{digits(greatest)}"}},')
    print("};")
    print()
    print("} // namespace plotnik::truths")


main()
