#!/usr/bin/env python3
"""Lists the x87 transcendental instructions (fsin, fcos, fsincos, fptan,
fpatan, fyl2x, fyl2xp1, f2xm1: their last bits differ between processor
models) that a program can execute: those in its own code, and those that
the C math library's functions it calls can reach, followed through every
direct call, jump and address the library's code takes (so that a function
chosen at load time, an IFUNC, is followed into each of its versions).

  scripts/x87-transcendentals.py PROGRAM [--allow NAME...]

Prints one line per place found and exits 1 if any is found outside the
functions that --allow names (an imported libm function, or a function of
the program's own); 0 when none is, 2 on unusable input.
"""
import argparse
import re
import subprocess
import sys

TRANSCENDENTAL = re.compile(r"^(fsin|fcos|fsincos|fptan|fpatan|fyl2x|fyl2xp1|f2xm1)\b")
LINE = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
TARGET = re.compile(r"\b(?:0x)?([0-9a-f]+) <")
RIP_TARGET = re.compile(r"#\s*([0-9a-f]+) <")


def disassemble(path):
    """{address: (mnemonic, operands)} and the function each address is in."""
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-M", "att", path],
                         check=True, capture_output=True, text=True).stdout
    code, owner, current = {}, {}, None
    for line in out.splitlines():
        f = FUNCTION.match(line)
        if f:
            current = f.group(2)
            continue
        m = LINE.match(line)
        if m:
            address = int(m.group(1), 16)
            code[address] = (m.group(2), m.group(3))
            owner[address] = current
    return code, owner


def dynamic_symbols(path, defined):
    flag = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run(["nm", "-D", flag, path], check=True, capture_output=True, text=True).stdout
    symbols = {}
    for line in out.split("\n"):
        parts = line.split()
        if defined and len(parts) >= 3 and parts[1] in "TtWiI":
            symbols[parts[2].split("@")[0]] = int(parts[0], 16)
        elif not defined and len(parts) >= 2:
            symbols[parts[-1].split("@")[0]] = None
    return symbols


def libm_path(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "libm.so" in line and "=>" in line:
            return line.split("=>")[1].split()[0]
    return None


NORETURN = re.compile(r"<(__stack_chk_fail|abort|__assert_fail|__chk_fail)[@>]")


def reachable(code, start, starts):
    """Addresses of instructions reachable from start by recursive descent;
    no path falls through into another function's start (starts) or past a
    call that does not return."""
    seen, todo, addresses = set(), [start], sorted(code)
    index = {a: k for k, a in enumerate(addresses)}
    while todo:
        a = todo.pop()
        while a in code and a not in seen:
            seen.add(a)
            mnemonic, operands = code[a]
            for pattern in (TARGET, RIP_TARGET):
                for t in pattern.findall(operands):
                    t = int(t, 16)
                    if t in code and t not in seen:
                        todo.append(t)
            if mnemonic.startswith(("ret", "jmp", "hlt", "ud2")) or operands.startswith("jmp"):
                break
            if mnemonic.startswith("call") and NORETURN.search(operands):
                break
            k = index[a] + 1
            a = addresses[k] if k < len(addresses) else None
            if a in starts:
                break
    return seen


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("program")
    p.add_argument("--allow", nargs="*", default=[])
    o = p.parse_args()
    found = []
    code, owner = disassemble(o.program)
    for a, (mnemonic, _) in code.items():
        if TRANSCENDENTAL.match(mnemonic):
            found.append((owner[a] or "?", f"{mnemonic} at {a:#x} in {o.program}"))
    imported = dynamic_symbols(o.program, defined=False)
    libm = libm_path(o.program)
    if libm is None:
        print(f"{o.program}: no libm among its libraries")
    else:
        defined = dynamic_symbols(libm, defined=True)
        called = sorted(name for name in imported if name in defined)
        lcode, _ = disassemble(libm)
        starts = set(defined.values())
        for name in called:
            for a in reachable(lcode, defined[name], starts):
                mnemonic = lcode[a][0]
                if TRANSCENDENTAL.match(mnemonic):
                    found.append((name, f"{mnemonic} at {a:#x} in {libm}, reached from {name}"))
        print(f"{o.program}: calls {len(called)} functions of {libm}: {' '.join(called)}")
    failed = False
    for where, what in sorted(found):
        allowed = where in o.allow
        failed |= not allowed
        print(f"  {'allowed' if allowed else 'FOUND'}: {what}")
    if not found:
        print("  no x87 transcendental instruction on the program's path")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
