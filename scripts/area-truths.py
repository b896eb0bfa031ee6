#!/usr/bin/env python3
"""Writes tests/area_truths.h: the integral of f and of |f| over [a, b] for
function texts, computed independently with mpmath at 40 digits from each
text's mathematical reading (spelt out by hand), between the doubles the
ends' texts stand for. Each range is cut at f's zeros (found here by a fine
sign scan and bisection), at the points named with the case (peaks, jumps,
poles), and the pieces integrated by tanh-sinh, which also takes an
integrable singularity at a piece's end.

    python3 scripts/area-truths.py > tests/area_truths.h

The header comes out as the repository's clang-format lays it out.
"""
import os
import subprocess
import sys

import mpmath as mp

mp.mp.dps = 40
pi = mp.pi

# Radians per unit: stopnie, radiany, gradusy, cykle.
UNITS = [pi / 180, mp.mpf(1), pi / 200, 2 * pi]


def d(text):
    """The double a decimal text stands for, exactly."""
    return mp.mpf(float(text))


# (text, unit, a, b, reading, cuts, proven): reading(k, x) is the
# mathematical function with k radians per unit; cuts are the points
# where f is not smooth; proven says whether the bound is proven within the
# default cap (an integrable singularity never is, nor f undefined at a point).
CASES = [
    # Smooth.
    ("sin(x)", 1, "0", "3.14159265358979", lambda k, x: mp.sin(x), [], True),
    ("x^3-2*x+1", 1, "-2", "3", lambda k, x: x**3 - 2 * x + 1, [], True),
    ("1/(1+x^2)", 1, "-10", "10", lambda k, x: 1 / (1 + x**2), [], True),
    ("sin(x)*ln(x+11)", 1, "-10", "10", lambda k, x: mp.sin(x) * mp.log(x + 11), [], True),
    # Oscillating, and |f| with many zeros: over the start view the cap
    # stops the bounds first.
    ("sin(50*x)", 1, "-10", "10", lambda k, x: mp.sin(50 * x), [], False),
    ("sin(50*x)", 1, "-0.3", "0.7", lambda k, x: mp.sin(50 * x), [], True),
    ("sin(30*x)*cos(7*x)", 1, "-10", "10", lambda k, x: mp.sin(30 * x) * mp.cos(7 * x), [], False),
    ("sin(30*x)*cos(7*x)", 1, "-0.4", "0.6", lambda k, x: mp.sin(30 * x) * mp.cos(7 * x), [], True),
    # A narrow peak, and one far narrower between the scan's points.
    ("1/(1+1e6*(x-0.3)^2)", 1, "-10", "10", lambda k, x: 1 / (1 + mp.mpf(10) ** 6 * (x - d("0.3")) ** 2),
     ["0.3"], True),
    ("1/(1+1e10*(x-0.3037)^2)", 1, "-10", "10",
     lambda k, x: 1 / (1 + mp.mpf(10) ** 10 * (x - d("0.3037")) ** 2), ["0.3037"], True),
    # Steps.
    ("int(x)", 1, "-2.5", "3.7", lambda k, x: mp.mpf(int(x)), ["-2", "-1", "1", "2", "3"], True),
    ("pod(x)*x", 1, "-2.5", "2.5", lambda k, x: mp.floor(x) * x, ["-2", "-1", "0", "1", "2"], True),
    # Angle units: degrees are the default.
    ("sin(x)", 0, "0", "360", lambda k, x: mp.sin(k * x), [], True),
    ("cos(x)*x", 0, "-100", "250", lambda k, x: mp.cos(k * x) * x, [], True),
    ("sin(x)", 2, "0", "300", lambda k, x: mp.sin(k * x), [], True),
    ("cos(x)", 3, "-0.3", "1.9", lambda k, x: mp.cos(k * x), [], True),
    # Undefined at 0 alone: the engine's f has no value on that grid cell,
    # and no bound is sought.
    ("sin(x)/x", 1, "-1", "2", lambda k, x: mp.sinc(x), [], False),
    # Integrable singularities: at an end, and inside (both sides summed).
    # (Their pieces are integrated with the ends smoothed.)
    ("1/sqr(x)", 1, "0", "1", lambda k, x: 1 / mp.sqrt(x), [], False),
    ("ln(x)", 1, "0", "2", lambda k, x: mp.log(x), [], False),
    ("1/sqr(abs(x))", 1, "-1", "1", lambda k, x: 1 / mp.sqrt(abs(x)), ["0"], False),
    ("1/sqr(abs(x-0.3))", 1, "-1", "2", lambda k, x: 1 / mp.sqrt(abs(x - d("0.3"))), ["0.3"], False),
    ("1/abs(x)^0.75", 1, "-2", "1", lambda k, x: 1 / abs(x) ** mp.mpf(0.75), ["0"], False),
]


SINGULAR = {"1/sqr(x)", "ln(x)", "1/sqr(abs(x))", "1/sqr(abs(x-0.3))", "1/abs(x)^0.75"}


def zeros(f, a, b, cuts):
    """The sign changes of f between a and b, each to full precision."""
    points = sorted(set([a, b] + cuts))
    found = []
    for lo, hi in zip(points, points[1:]):
        n = 20000
        xs = [lo + (hi - lo) * i / n for i in range(1, n)]
        prev = None
        for x in xs:
            v = f(x)
            if prev is not None and prev[1] * v < 0:
                found.append(mp.findroot(f, (prev[0], x), solver="anderson"))
            if v != 0:
                prev = (x, v)
    return found


def smoothed(f, lo, hi):
    """The integral of f from lo to hi with x = lo + (hi - lo) g(t), where
    g'(t) vanishes like t^3 at both ends: a singularity as strong as
    |x - e|^-0.75 at an end becomes bounded."""

    def x(t):
        # From the nearer end, so that no node lands on it.
        p, q = t**4, (1 - t) ** 4
        return lo + (hi - lo) * p / (p + q) if t < 0.5 else hi - (hi - lo) * q / (p + q)

    def dg(t):
        p, q = t**4, (1 - t) ** 4
        return 4 * (t**3 * q + p * (1 - t) ** 3) / (p + q) ** 2

    def integrand(t):
        # The nodes come within 1e-40 of an end, and x^4 within 1e-160:
        # worked with enough digits that x - e keeps them.
        with mp.workdps(300):
            value = f(x(t)) * (hi - lo) * dg(t)
        return +value

    return mp.quad(integrand, [0, 1])


def main():
    lines = []

    def emit(line=""):
        lines.append(line)

    emit("// Written by scripts/area-truths.py (mpmath at 40 digits); do not edit.")
    emit("// {function, angle unit, a, b, integral of f, integral of |f|, proven}.")
    emit("#pragma once")
    emit()
    emit("namespace plotnik::truths {")
    emit()
    emit("struct AreaTruth {")
    emit("    const char* function;")
    emit("    int unit;")
    emit("    const char* a;")
    emit("    const char* b;")
    emit("    const char* integral;")
    emit("    const char* area;")
    emit("    bool proven;")
    emit("};")
    emit()
    emit("inline constexpr AreaTruth kAreaTruths[] = {")
    for text, unit, a_text, b_text, reading, cut_texts, proven in CASES:
        singular = text in SINGULAR
        k = UNITS[unit]
        a, b = d(a_text), d(b_text)
        f = lambda x: reading(k, x)
        cuts = [d(c) for c in cut_texts if a < d(c) < b]
        points = sorted(set([a, b] + cuts + zeros(f, a, b, cuts)))
        integral = mp.mpf(0)
        area = mp.mpf(0)
        for lo, hi in zip(points, points[1:]):
            piece = smoothed(f, lo, hi) if singular else mp.quad(f, [lo, hi])
            integral += piece
            area += abs(piece)
        emit(
            f'    {{"{text}", {unit}, "{a_text}", "{b_text}", "{mp.nstr(integral, 25)}", '
            f'"{mp.nstr(area, 25)}", {"true" if proven else "false"}}},'
        )
    emit("};")
    emit()
    emit("} // namespace plotnik::truths")
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    laid_out = subprocess.run(
        ["clang-format", "--style=file", "--assume-filename=tests/area_truths.h"],
        cwd=root, input="\n".join(lines) + "\n", capture_output=True, text=True, check=True
    )
    sys.stdout.write(laid_out.stdout)


main()
