#!/usr/bin/env python3
"""Writes a random corpus aimed at the functions whose last bits once came
from the processor's transcendental instructions: powers, roots and
logarithms of two operands, ln, the hyperbolic functions and their inverses,
the arc functions, and the sine, cosine, tangent and cotangent, each over its
whole range (magnitudes spread evenly
in their exponent, both signs, points near 0, 1 and the overflow edge), in
every angle unit. One line per text as plotnik_engine_lines reads them
(UNIT <TAB> X <TAB> TEXT); the same options give the same corpus byte for
byte.

  scripts/family-corpus.py [--lines N] [--seed S] > corpus.tsv
"""
import argparse
import math
import random
import sys


def number(v):
    """A number text the engine reads, in parentheses (a sign is read as one)."""
    text = repr(float(v))
    return f"({text})" if "n" not in text else "(0)"


def spread(rng, low, high):
    """A magnitude 10^u with u uniform in [low, high]."""
    return 10.0 ** rng.uniform(low, high)


def signed(rng, v):
    return -v if rng.random() < 0.5 else v


def near(rng, centre):
    """A point within a few units or a few millionths of centre."""
    if rng.random() < 0.5:
        return centre + signed(rng, spread(rng, -15, -1))
    return centre + signed(rng, rng.randint(1, 64) * 2.0 ** -52 * max(abs(centre), 1.0))


def power(rng):
    a = spread(rng, -300, 300) if rng.random() < 0.8 else near(rng, 1.0)
    # The exponent keeps |b log10 a| mostly within the double's range.
    limit = 330 / max(abs(math.log10(a)), 1e-300)
    b = signed(rng, min(spread(rng, -6, 3), limit * rng.uniform(0.5, 1.1)))
    return f"{number(a)}^{number(b)}"


def root(rng):
    a = signed(rng, rng.uniform(1, 40)) if rng.random() < 0.7 else signed(rng, spread(rng, -3, 3))
    return f"{number(a)}v{number(spread(rng, -300, 300))}"


def logarithm(rng):
    base = spread(rng, -300, 300) if rng.random() < 0.7 else near(rng, 1.0)
    return f"{number(base)}log{number(spread(rng, -300, 300))}"


def argument(rng, name):
    if name in ("asin", "acos", "hatg", "hasin"):
        return signed(rng, rng.random() if rng.random() < 0.7 else 1 - spread(rng, -16, -1))
    if name == "hactg":
        return signed(rng, 1 + spread(rng, -16, 2) if rng.random() < 0.7 else spread(rng, 0, 300))
    if name in ("hsin", "hcos", "htg", "hctg"):
        return signed(rng, spread(rng, -12, 4.06) if rng.random() < 0.95 else rng.uniform(11300, 11400))
    if name == "ln":
        return spread(rng, -307, 308) if rng.random() < 0.8 else near(rng, 1.0)
    if name in ("sin", "cos", "tg", "ctg"):
        return signed(rng, spread(rng, -12, 7) if rng.random() < 0.9 else spread(rng, 7, 22))
    return signed(rng, spread(rng, -12, 12))  # atg, actg


# (hacos is 0 wherever it is defined: nothing to compute.)
ONE = ["ln", "hsin", "hcos", "htg", "hctg", "hasin", "hatg", "hactg", "atg", "actg", "asin", "acos",
       "sin", "cos", "tg", "ctg"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, default=380000)
    parser.add_argument("--seed", type=int, default=2027)
    o = parser.parse_args()
    rng = random.Random(o.seed)
    kinds = [power, root, logarithm] + ONE
    lines = []
    for k in range(o.lines):
        kind = kinds[k % len(kinds)]
        unit = rng.randrange(4)
        if callable(kind):
            lines.append(f"{unit}\t\t{kind(rng)}")
        elif rng.random() < 0.5:
            lines.append(f"{unit}\t{repr(argument(rng, kind))}\t{kind}(x)")
        else:
            lines.append(f"{unit}\t\t{kind}{number(argument(rng, kind))}")
    sys.stdout.write("".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
