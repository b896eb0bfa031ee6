#!/usr/bin/env python3
"""Writes a corpus of engine texts, one per line, as plotnik_engine_lines reads
them (UNIT <TAB> X <TAB> TEXT): the fuzzer's seeds, each function at many
arguments in every angle unit, powers and logarithms, arithmetic on literals
from the whole extended range, and random nested texts. The same options give
the same corpus byte for byte (the generator is seeded).

  scripts/engine-corpus.py [--per-function N] [--random N] [--seed S] > corpus.tsv
"""
import argparse
import math
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Functions of one argument, written "name(x)". The trigonometric and the
# hyperbolic ones read their argument (or give their result) in the angle unit.
FUNCTIONS = ["sin", "cos", "tg", "ctg", "asin", "acos", "atg", "actg",
             "hsin", "hcos", "htg", "hctg", "hasin", "hacos", "hatg", "hactg",
             "ln", "sqr", "abs", "sign", "int", "pod", "nad"]
ANGLE_FREE = {"ln", "sqr", "abs", "sign", "int", "pod", "nad"}
# Two-operand names, written "a name b".
BINARY = ["+", "-", "*", "/", "mod", "min", "maks", "^", "v", "log", "hyp"]


def number(v):
    """A number text the engine reads (no "inf", no "nan")."""
    text = repr(float(v))
    return text if "n" not in text else "0"


def argument(rng):
    kind = rng.randrange(9)
    if kind == 0:
        return rng.uniform(-1, 1)
    if kind == 1:
        return rng.uniform(-10, 10)
    if kind == 2:
        return rng.uniform(-1000, 1000)
    if kind == 3:
        return rng.choice((-1, 1)) * 10 ** rng.uniform(-30, 30)
    if kind == 4:
        return rng.randint(-200, 200)
    if kind == 5:  # near the multiples of a quarter turn, in each unit's scale
        scale = rng.choice((math.pi / 4, 45.0, 50.0, 0.125))
        return rng.randint(-64, 64) * scale * (1 + rng.choice((0, 1e-15, -1e-12, 1e-9)))
    if kind == 6:
        return rng.choice((-1, 1)) * 10 ** rng.uniform(30, 300)
    if kind == 7:
        return rng.uniform(0.999, 1.001) * rng.choice((-1, 1))
    return rng.choice((-1, 1)) * 10 ** rng.uniform(-320, -290)


def literal(rng):
    """A literal from the whole extended range, beyond the double's too."""
    kind = rng.randrange(4)
    if kind == 0:
        return number(abs(argument(rng)))
    if kind == 1:
        return str(rng.randint(0, 10 ** rng.randint(1, 25)))
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 25)))
    exponent = rng.randint(-4950, 4935) if kind == 2 else rng.randint(-330, 330)
    return f"{digits[0]}.{digits[1:] or '0'}e{exponent}"


def random_text(rng, depth):
    if depth == 0 or rng.random() < 0.25:
        return rng.choice(("x", "x", literal(rng), "pi", "le"))
    if rng.random() < 0.45:
        return f"{rng.choice(FUNCTIONS)}({random_text(rng, depth - 1)})"
    op = rng.choice(BINARY + ["!"])
    if op == "!":
        return f"({random_text(rng, depth - 1)})!"
    return f"({random_text(rng, depth - 1)}{op}{random_text(rng, depth - 1)})"


def fuzz_seeds():
    for path in sorted((ROOT / "fuzz" / "corpus").iterdir()):
        parts = path.read_bytes().split(b"\0")
        text = parts[0]
        x = parts[1] if len(parts) > 1 else b""
        if any(c in text + x for c in b"\t\n\r"):
            continue
        for unit in range(4):
            yield b"%d\t%s\t%s" % (unit, x, text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--per-function", type=int, default=400,
                        help="arguments per function and angle unit")
    parser.add_argument("--random", type=int, default=4000, help="random nested texts")
    parser.add_argument("--seed", type=int, default=2026)
    o = parser.parse_args()
    rng = random.Random(o.seed)
    out = sys.stdout.buffer
    for line in fuzz_seeds():
        out.write(line + b"\n")
    lines = []
    for name in FUNCTIONS:
        for unit in (range(1, 2) if name in ANGLE_FREE else range(4)):
            for _ in range(o.per_function):
                lines.append(f"{unit}\t{number(argument(rng))}\t{name}(x)")
    # Factorials: integers (exact products) and the rest.
    for _ in range(o.per_function):
        lines.append(f"1\t{number(rng.choice((rng.randint(-5, 200), argument(rng))))}\t(x)!")
    # Powers, roots and logarithms of two operands.
    for op in ("^", "v", "log", "hyp", "mod", "/", "*", "+", "-", "min", "maks"):
        for _ in range(o.per_function * 2):
            a, b = number(argument(rng)), number(argument(rng))
            if op == "^" and rng.random() < 0.5:
                a = number(abs(float(a)))
            lines.append(f"1\t\t({a}){op}({b})")
    # Arithmetic on literals beyond the double's range, kept in extended
    # precision until the result is rounded.
    for _ in range(o.per_function * 4):
        a, b, c = literal(rng), literal(rng), literal(rng)
        op1, op2 = rng.choice("+-*/"), rng.choice("+-*/")
        lines.append(f"1\t\t{a}{op1}{b}{op2}{c}")
    for _ in range(o.random):
        lines.append(f"{rng.randrange(4)}\t{number(argument(rng))}\t{random_text(rng, 4)}")
    out.write("".join(line + "\n" for line in lines).encode())


if __name__ == "__main__":
    main()
