#!/usr/bin/env python3
"""Writes tests/derivative_truths.h: f'(x) and f''(x) of function texts,
computed independently with mpmath at 60 digits from each text's
mathematical reading (the language's quirks spelt out by hand), at the
double that x's text stands for.

    python3 scripts/derivative-truths.py > tests/derivative_truths.h
"""
import mpmath as mp

mp.mp.dps = 60
pi = mp.pi

# Radians per unit: stopnie, radiany, gradusy, cykle.
UNITS = [pi / 180, mp.mpf(1), pi / 200, 2 * pi]


def trig(unit):
    """The unit's functions, as the engine reads them."""
    k = UNITS[unit]
    return {
        "sin": lambda a: mp.sin(k * a),
        "cos": lambda a: mp.cos(k * a),
        "tan": lambda a: mp.tan(k * a),
        "cot": lambda a: mp.cot(k * a),
        "asin": lambda a: mp.asin(a) / k,
        "acos": lambda a: mp.acos(a) / k,
        "atan": lambda a: mp.atan(a) / k,
        "acot": lambda a: mp.atan(1 / a) / k,
        # The hyperbolic functions take and give angles too.
        "hsin": lambda a: mp.sinh(k * a),
        "hcos": lambda a: mp.cosh(k * a),
        "htan": lambda a: mp.tanh(k * a),
        "hcot": lambda a: mp.coth(k * a),
        "hasin": lambda a: mp.asinh(a) / k,
        "hatan": lambda a: mp.atanh(a) / k,
        "hacot": lambda a: mp.atanh(1 / a) / k,
    }


# (text, unit, x, reading): reading(t, x) is the mathematical function, t the
# unit's functions.
CASES = [
    # Arithmetic and the two-operand names, in radians.
    ("x*x*x-2/x", 1, "1.7", lambda t, x: x**3 - 2 / x),
    ("(x-1)/(x+2)", 1, "0.3", lambda t, x: (x - 1) / (x + 2)),
    ("x mod 0.7", 1, "2.3", lambda t, x: x - 3 * mp.mpf(0.7)),
    ("3 mod x", 1, "1.3", lambda t, x: 3 - 2 * x),
    ("x^2 min 2", 1, "1.2", lambda t, x: x**2),
    ("x maks (3-x)", 1, "2", lambda t, x: x),
    ("x^3", 1, "-1.3", lambda t, x: x**3),
    ("x^x", 1, "0.7", lambda t, x: x**x),
    ("x^x", 1, "2.5", lambda t, x: x**x),
    ("x^(1/3)", 1, "2.2", lambda t, x: x ** (mp.mpf(1.0 / 3.0))),
    ("2^x", 1, "1.3", lambda t, x: 2**x),
    ("3 v x", 1, "5.2", lambda t, x: x ** (mp.mpf(1) / 3)),
    ("x v 10", 1, "2.5", lambda t, x: 10 ** (1 / x)),
    ("2 log x", 1, "3.3", lambda t, x: mp.log(x) / mp.log(2)),
    ("x log 10", 1, "1.7", lambda t, x: mp.log(10) / mp.log(x)),
    ("x hyp 2", 1, "1.5", lambda t, x: mp.hypot(x, 2)),
    ("3 odl x", 1, "-0.4", lambda t, x: mp.hypot(3, x)),
    ("ln(x)", 1, "0.35", lambda t, x: mp.log(x)),
    ("sqr(x)", 1, "2", lambda t, x: mp.sqrt(x)),
    ("abs(x)", 1, "-1.2", lambda t, x: -x),
    ("sign(x)*x", 1, "-2", lambda t, x: -x),
    ("znak(x)+x", 1, "3", lambda t, x: 1 + x),
    ("int(x)*x", 1, "2.5", lambda t, x: 2 * x),
    ("pod(x)+x^2", 1, "-1.5", lambda t, x: -2 + x**2),
    ("nad(x)*x^2", 1, "1.2", lambda t, x: 2 * x**2),
    ("hacos(x)+x", 1, "0.5", lambda t, x: x),
    ("3!*x", 1, "0.4", lambda t, x: 6 * x),
    ("le^x", 1, "0.8", lambda t, x: mp.mpf(2.718281828459045) ** x),
    # Compositions.
    ("sin(x)^2*cos(3*x)", 1, "0.9", lambda t, x: mp.sin(x) ** 2 * mp.cos(3 * x)),
    ("ln(1+x^2)/x", 1, "0.8", lambda t, x: mp.log(1 + x**2) / x),
    ("sqr(abs(x)+1)*atan(x/3)", 1, "-2.1", lambda t, x: mp.sqrt(abs(x) + 1) * mp.atan(x / 3)),
    ("hcos(x/9)*htan(x/4)", 1, "3.7", lambda t, x: mp.cosh(x / 9) * mp.tanh(x / 4)),
    ("sin(cos(x)^2+x)", 1, "1.1", lambda t, x: mp.sin(mp.cos(x) ** 2 + x)),
    ("x^(sin(x))", 1, "1.9", lambda t, x: x ** mp.sin(x)),
    ("sqr(x)*ln(x)^2", 1, "4.5", lambda t, x: mp.sqrt(x) * mp.log(x) ** 2),
    ("sin(x)*cos(2*x)+tan(x/7)-sqr(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-hcos(x/9)*htan(x/4)+asin(x/20)"
     "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5", 1, "2.35",
     lambda t, x: mp.sin(x) * mp.cos(2 * x) + mp.tan(x / 7) - mp.sqrt(abs(x) + 1) * mp.atan(x / 3)
     + mp.log(x * x + 1) / (1 + x * x / 50) - mp.cosh(x / 9) * mp.tanh(x / 4) + mp.asin(x / 20)
     + mp.mpf("0.25") * x**3 - mp.mpf("1.5") * x**2 + x * (x - 3) / (x * x + 7) - mp.mpf("2.75") * x / (1 + x * x)
     + mp.mpf("0.5")),
    # Quirks, read as they evaluate: a number after a value adds to it; an
    # operator before "-" takes the zero below; functions bind tighter than "^".
    ("2x", 1, "1.5", lambda t, x: 2 + x),
    ("x2", 1, "1.5", lambda t, x: x + 2),
    ("2*-x", 1, "1.5", lambda t, x: -x),
    ("2pi*x", 1, "0.6", lambda t, x: 2 + mp.mpf(3.141592653589793) * x),
    ("-x^2", 1, "1.3", lambda t, x: -(x**2)),
    ("x^-2", 1, "0.5", lambda t, x: 0 * x - 2),
    ("sinx^2", 1, "0.7", lambda t, x: mp.sin(x) ** 2),
    ("sin x^2", 0, "40", lambda t, x: t["sin"](x) ** 2),
]

# Every angle function in every unit, at an x inside its domain.
for unit, scale in enumerate(["30", "0.7", "40", "0.15"]):
    s = scale
    for name, alias, x in [
        ("sin", None, s), ("cos", None, s), ("tan", "tg", s), ("cot", "ctg", s),
        ("hsin", None, s), ("hcos", None, s), ("htan", "htg", s), ("hcot", "hctg", s),
    ]:
        for text in [name] + ([alias] if alias else []):
            CASES.append((f"{text}(x)", unit, x, lambda t, x, n=name: t[n](x)))
    for name, alias, x in [
        ("asin", None, "0.4"), ("acos", None, "-0.3"), ("atan", "atg", "1.7"), ("acot", "actg", "-2.2"),
        ("hasin", None, "0.6"), ("hatan", "hatg", "-0.45"), ("hacot", "hactg", "1.8"),
    ]:
        for text in [name] + ([alias] if alias else []):
            CASES.append((f"{text}(x)", unit, x, lambda t, x, n=name: t[n](x)))
    # The chain through the unit inside a composition.
    CASES.append(("sin(x)^2+cos(x)*x", unit, s, lambda t, x: t["sin"](x) ** 2 + t["cos"](x) * x))


def digits(v):
    return mp.nstr(v, 25, min_fixed=0, max_fixed=0) if v != 0 else "0"


def main():
    print("// Written by scripts/derivative-truths.py (mpmath at 60 digits); do not edit.")
    print("// {function, angle unit, x, f'(x), f''(x)} at the double x's text stands for.")
    print("#pragma once")
    print()
    print("namespace plotnik::truths {")
    print()
    print("struct DerivativeTruth {")
    print("    const char* function;")
    print("    int unit;")
    print("    const char* x;")
    print("    const char* first;")
    print("    const char* second;")
    print("};")
    print()
    print("inline constexpr DerivativeTruth kDerivativeTruths[] = {")
    for text, unit, x, reading in CASES:
        t = trig(unit)
        x0 = mp.mpf(float(x))
        f = lambda v: reading(t, v)
        d1 = mp.diff(f, x0, 1)
        d2 = mp.diff(f, x0, 2)
        rest = f'{unit}, "{x}", "{digits(d1)}", "{digits(d2)}"}},'
        line = f'    {{"{text}", {rest}'
        if len(line) <= 110:
            print(line)
        else:
            # A long text as adjacent literals, laid out as clang-format does.
            pieces = [text[k:k + 96] for k in range(0, len(text), 96)]
            print(f'    {{"{pieces[0]}"')
            for piece in pieces[1:-1]:
                print(f'     "{piece}"')
            print(f'     "{pieces[-1]}",')
            print(f'     {rest}')
    print("};")
    print()
    print("} // namespace plotnik::truths")


main()
