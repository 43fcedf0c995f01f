#!/usr/bin/env python3
"""Differential test of the Zelt engine against Lua 5.4.

Each seed makes one small program, written alike in Zelt and in Lua: recursion whose arguments
are the parameters in another order or calls of the function itself, mutual recursion,
Takeuchi's function, loops with an early RETURN, arrays changed by the callee and strings built
by recursion. The programs of many seeds share one script file per language; zelt_run and
lua5.4 run them and the printed lines must be the same, line by line.

Only what both languages compute alike is generated: 32-bit integers kept small (every
recursive result is reduced modulo 1009 with truncating division, which Lua gets from a
helper), strings, Booleans in conditions only, arrays of fixed size indexed from 0 in Zelt and
from 1 in Lua, and conditions without calls (Lua's AND and OR stop early).

  zelt_vs_lua.py --zelt PATH [--lua lua5.4] [--seeds FILE] [--only SEED] [--show SEED]

The seeds file lists seeds and ranges ("1-300"), one entry a line, "#" starting a comment.
--show prints the two programs of one seed.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PER_FILE = 40  # programs per script file
REDUCE = 1009

ZELT_PRELUDE = f"""FUNCTION zr(v)
  RETURN v - (v / {REDUCE}) * {REDUCE};
END;
"""
LUA_PRELUDE = f"""function zdiv(a, b)
  if b == 0 then return 0 end
  local q = a // b
  if q < 0 and q * b ~= a then q = q + 1 end
  return q
end
function zr(v)
  return v - zdiv(v, {REDUCE}) * {REDUCE}
end
"""


class Code:
    """One piece of code in both languages."""

    def __init__(self, zelt, lua):
        self.z = zelt
        self.l = lua


def join(parts, zsep, lsep):
    return Code(zsep.join(p.z for p in parts), lsep.join(p.l for p in parts))


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.prefix = f"p{seed}_"

    # Expressions -------------------------------------------------------------------------

    def const(self, low=-5, high=9):
        c = self.r.randint(low, high)
        return Code(f"({c})", f"({c})") if c < 0 else Code(str(c), str(c))

    def int_expr(self, ints, depth=2):
        """An integer expression over the variables ints, without calls."""
        r = self.r
        if depth == 0 or r.random() < 0.35:
            if ints and r.random() < 0.75:
                v = r.choice(ints)
                return Code(v, v)
            return self.const()
        kind = r.randrange(4)
        a = self.int_expr(ints, depth - 1)
        if kind == 0:
            b = self.int_expr(ints, depth - 1)
            return Code(f"({a.z} + {b.z})", f"({a.l} + {b.l})")
        if kind == 1:
            b = self.int_expr(ints, depth - 1)
            return Code(f"({a.z} - {b.z})", f"({a.l} - {b.l})")
        if kind == 2:
            c = self.const(-3, 3)
            return Code(f"({a.z} * {c.z})", f"({a.l} * {c.l})")
        c = r.choice([1, 2, 3, 7, -2])
        cz = f"({c})" if c < 0 else str(c)
        return Code(f"({a.z} / {cz})", f"zdiv({a.l}, {c})")

    def cond(self, ints, bools=(), depth=1):
        """A condition without calls."""
        r = self.r
        if bools and r.random() < 0.3:
            b = r.choice(bools)
            return Code(b, b) if r.random() < 0.5 else Code(f"(NOT ({b}))", f"(not ({b}))")
        if depth > 0 and r.random() < 0.3:
            a = self.cond(ints, bools, depth - 1)
            b = self.cond(ints, bools, depth - 1)
            if r.random() < 0.5:
                return Code(f"({a.z} AND {b.z})", f"({a.l} and {b.l})")
            return Code(f"({a.z} OR {b.z})", f"({a.l} or {b.l})")
        op = r.choice(["<", ">", "=", "<>", "<=", ">="])
        lop = "~=" if op == "<>" else ("==" if op == "=" else op)
        a = self.int_expr(ints, 1)
        b = self.int_expr(ints, 1)
        return Code(f"({a.z} {op} {b.z})", f"({a.l} {lop} {b.l})")

    # Functions ---------------------------------------------------------------------------

    def params(self, count):
        names = [f"a{i}" for i in range(count)]
        self.r.shuffle(names)
        return names

    def call_args(self, callee_params, fuel_name, fuel, ints, bools, nested):
        """Arguments for a call of a function with callee_params (fuel first in the list the
        generator keeps, anywhere in the real order): the caller's parameters reordered, small
        expressions over them, and up to nested calls of the function itself."""
        r = self.r
        args = []
        for p in callee_params:
            if p == fuel_name:
                args.append(Code(fuel, fuel))
            elif p.startswith("b"):
                b = r.choice(bools)
                args.append(r.choice([Code(b, b), Code(f"(NOT ({b}))", f"(not ({b}))"),
                                      self.cond(ints, (), 0)]))
            elif nested and nested[0] > 0 and r.random() < 0.3:
                nested[0] -= 1
                args.append(nested[1](fuel))
            elif r.random() < 0.6:
                v = r.choice(ints)
                args.append(Code(v, v))
            else:
                args.append(self.int_expr(ints, 1))
        return join(args, ", ", ", ")

    def recursive(self, name):
        """f(n, ints..., [bool]): recursion whose calls reorder the parameters and nest calls
        of the function in its arguments."""
        r = self.r
        ints = [f"a{i}" for i in range(r.randint(1, 3))]
        bools = ["b0"] if r.random() < 0.4 else []
        order = ["n"] + ints + bools
        r.shuffle(order)
        sig = ", ".join(order)
        step = r.choice(["n - 1", "n - 1", "n - 2"])

        def make_call(fuel):
            # At most one call of f among the arguments of each call of f.
            args = self.call_args(order, "n", fuel, ints, bools, [1, make_nested])
            return Code(f"{name}({args.z})", f"{name}({args.l})")

        def make_nested(fuel):
            args = self.call_args(order, "n", fuel, ints, bools, None)
            return Code(f"{name}({args.z})", f"{name}({args.l})")

        base = self.int_expr(ints, 2)
        first = make_call(step)
        body_z = [f"FUNCTION {name}({sig})", "  IF n <= 0 THEN", f"    RETURN zr({base.z});",
                  "  END;"]
        body_l = [f"function {name}({sig})", "  if n <= 0 then", f"    return zr({base.l})",
                  "  end"]
        if bools:
            other = make_call(step)
            body_z += ["  IF b0 THEN", f"    RETURN zr({other.z} - {ints[0]});", "  END;"]
            body_l += ["  if b0 then", f"    return zr({other.l} - {ints[0]})", "  end"]
        if r.random() < 0.5:
            # A pending operand: a parameter read before the call, added after it.
            pend = self.int_expr(ints, 1)
            c = self.const(-3, 3)
            body_z.append(f"  RETURN zr({pend.z} + {first.z} * {c.z});")
            body_l.append(f"  return zr({pend.l} + {first.l} * {c.l})")
        else:
            second = make_call("n - 1")
            body_z.append(f"  RETURN zr({first.z} - {second.z});")
            body_l.append(f"  return zr({first.l} - {second.l})")
        body_z.append("END;")
        body_l.append("end")
        return order, Code("\n".join(body_z), "\n".join(body_l))

    def mutual(self, f, g):
        """f and g call each other with their parameters in another order."""
        r = self.r
        zl, ll = [f"FUNCTION {g};"], []
        ints = ["x", "y", "z"]
        orders = {}
        for name in (f, g):
            orders[name] = ["n"] + ints
            r.shuffle(orders[name])
        for me, other in ((f, g), (g, f)):
            order = orders[me]
            args = []
            for p in orders[other]:
                if p == "n":
                    args.append(Code("n - 1", "n - 1"))
                elif r.random() < 0.7:
                    v = r.choice(ints)
                    args.append(Code(v, v))
                else:
                    args.append(self.int_expr(ints, 1))
            a = join(args, ", ", ", ")
            base = self.int_expr(ints, 2)
            pend = self.int_expr(ints, 1)
            test = self.cond(ints)
            zl += [f"FUNCTION {me}({', '.join(order)})", "  IF n <= 0 THEN",
                   f"    RETURN zr({base.z});", "  END;", f"  IF {test.z} THEN",
                   f"    RETURN zr({other}({a.z}) + {pend.z});", "  END;",
                   f"  RETURN zr({pend.z} - {other}({a.z}));", "END;"]
            ll += [f"function {me}({', '.join(order)})", "  if n <= 0 then",
                   f"    return zr({base.l})", "  end", f"  if {test.l} then",
                   f"    return zr({other}({a.l}) + {pend.l})", "  end",
                   f"  return zr({pend.l} - {other}({a.l}))", "end"]
        return orders[f], Code("\n".join(zl), "\n".join(ll))

    def looping(self, name):
        """Loops over a local array with an early RETURN from inside the loop, calling a
        recursive function of the program."""
        ints = ["x", "y", "acc", "i"]
        upd = self.int_expr(ints, 2)
        test = self.cond(ints)
        limit = self.r.randint(0, 50)
        drop = self.r.randint(1, 9)
        z = [f"FUNCTION {name}(n, x, y)", "  VAR i, acc, a;", "  acc := x;",
             "  a := {0, 0, 0, 0};", "  FOR i := 0 TO n DO", "    a[i - (i / 4) * 4] := acc;",
             f"    acc := zr(acc * 2 + {upd.z});", f"    IF {test.z} THEN",
             "      RETURN acc + a[0];", "    END;", "  END;", f"  WHILE acc > {limit} DO",
             f"    acc := acc - {drop};", "    IF acc = y THEN", "      EXIT;", "    END;",
             "  END;", "  RETURN acc + a[1] - a[3];", "END;"]
        l = [f"function {name}(n, x, y)", "  local acc, a", "  acc = x",
             "  a = {0, 0, 0, 0}", "  for i = 0, n do", "    a[i - zdiv(i, 4) * 4 + 1] = acc",
             f"    acc = zr(acc * 2 + {upd.l})", f"    if {test.l} then",
             "      return acc + a[1]", "    end", "  end", f"  while acc > {limit} do",
             f"    acc = acc - {drop}", "    if acc == y then", "      break", "    end",
             "  end", "  return acc + a[2] - a[4]", "end"]
        return Code("\n".join(z), "\n".join(l))

    def strings(self, name):
        """Strings passed by value through recursion that swaps them."""
        r = self.r
        order = ["n", "s", "t", "k"]
        r.shuffle(order)
        pieces = ["'a'", "'b'", "'c'", "'-'"]

        def args(fuel):
            out = []
            for p in order:
                if p == "n":
                    out.append(Code(fuel, fuel))
                elif p == "k":
                    e = self.int_expr(["k"], 1)
                    out.append(e)
                else:
                    src = r.choice(["s", "t"])
                    piece = r.choice(pieces)
                    if r.random() < 0.5:
                        out.append(Code(src, src))
                    else:
                        out.append(Code(f"{src} + {piece}", f"{src} .. {piece}"))
            return join(out, ", ", ", ")

        a1, a2 = args("n - 1"), args("n - 2")
        test = self.cond(["k", "n"])
        z = [f"FUNCTION {name}({', '.join(order)})", "  IF n <= 0 THEN",
             "    RETURN s + '.' + t;", "  END;", f"  IF {test.z} THEN",
             f"    RETURN {name}({a1.z});", "  END;",
             f"  RETURN {name}({a1.z}) + '/' + {name}({a2.z});", "END;"]
        l = [f"function {name}({', '.join(order)})", "  if n <= 0 then",
             "    return s .. '.' .. t", "  end", f"  if {test.l} then",
             f"    return {name}({a1.l})", "  end",
             f"  return {name}({a1.l}) .. '/' .. {name}({a2.l})", "end"]
        return order, Code("\n".join(z), "\n".join(l))

    def arrays(self, name):
        """A recursion that changes the caller's array (shared, not copied) on its way."""
        upd = self.int_expr(["x", "n"], 1)
        z = [f"FUNCTION {name}(n, a, x)", "  VAR k;", "  IF n <= 0 THEN", "    RETURN x;",
             "  END;", "  k := n - (n / 4) * 4;", f"  a[k] := zr(a[k] + {upd.z});",
             f"  RETURN zr({name}(n - 1, a, x + a[0]) + a[1]);", "END;"]
        l = [f"function {name}(n, a, x)", "  local k", "  if n <= 0 then", "    return x",
             "  end", "  k = n - zdiv(n, 4) * 4", f"  a[k + 1] = zr(a[k + 1] + {upd.l})",
             f"  return zr({name}(n - 1, a, x + a[1]) + a[2])", "end"]
        return Code("\n".join(z), "\n".join(l))

    # Programs ----------------------------------------------------------------------------

    def arg_values(self, order, fuel):
        out = []
        for p in order:
            if p == "n":
                out.append(str(fuel))
            elif p.startswith("b"):
                out.append(self.r.choice(["TRUE", "FALSE"]))
            else:
                out.append(str(self.r.randint(-20, 20)))
        z = ", ".join(out)
        return Code(z, z.replace("TRUE", "true").replace("FALSE", "false"))

    def program(self):
        """The functions of one program and its main procedure, which prints one line per
        call."""
        r, p = self.r, self.prefix
        defs, calls = [], []

        def show(label, call):
            calls.append(Code(f"  PRINT '{p}{label} ', {call.z}, ENDL;",
                              f"  io.write('{p}{label} ', {call.l}, '\\n')"))

        for k in range(r.randint(1, 2)):
            name = f"{p}rec{k}"
            order, code = self.recursive(name)
            defs.append(code)
            for _ in range(2):
                a = self.arg_values(order, r.randint(0, 5))
                show(f"rec{k}", Code(f"{name}({a.z})", f"{name}({a.l})"))
        if r.random() < 0.6:
            f, g = f"{p}mf", f"{p}mg"
            order, code = self.mutual(f, g)
            defs.append(code)
            a = self.arg_values(order, r.randint(0, 8))
            show("mutual", Code(f"{f}({a.z})", f"{f}({a.l})"))
        if r.random() < 0.5:
            defs.append(Code(
                f"FUNCTION {p}tak(x, y, z)\n  IF y < x THEN\n"
                f"    RETURN {p}tak({p}tak(x - 1, y, z), {p}tak(y - 1, z, x), "
                f"{p}tak(z - 1, x, y));\n  END;\n  RETURN z;\nEND;",
                f"function {p}tak(x, y, z)\n  if y < x then\n"
                f"    return {p}tak({p}tak(x - 1, y, z), {p}tak(y - 1, z, x), "
                f"{p}tak(z - 1, x, y))\n  end\n  return z\nend"))
            x, y, z = (r.randint(0, 7) for _ in range(3))
            show("tak", Code(f"{p}tak({x}, {y}, {z})", f"{p}tak({x}, {y}, {z})"))
        if r.random() < 0.6:
            defs.append(self.looping(f"{p}loop"))
            for _ in range(2):
                n, x, y = r.randint(-1, 9), r.randint(-30, 30), r.randint(-30, 30)
                show("loop", Code(f"{p}loop({n}, {x}, {y})", f"{p}loop({n}, {x}, {y})"))
        if r.random() < 0.6:
            name = f"{p}str"
            order, code = self.strings(name)
            defs.append(code)
            vals = {"n": str(r.randint(0, 5)), "s": "'s'", "t": "'t'",
                    "k": str(r.randint(-5, 5))}
            a = ", ".join(vals[q] for q in order)
            show("str", Code(f"{name}({a})", f"{name}({a})"))
        if r.random() < 0.5:
            name = f"{p}arr"
            defs.append(self.arrays(name))
            n, x = r.randint(0, 6), r.randint(-9, 9)
            calls.append(Code(
                f"  {p}v := {{1, 2, 3, 4}};\n"
                f"  PRINT '{p}arr ', {name}({n}, {p}v, {x}), ' ', {p}v[0], ' ', {p}v[1], "
                f"' ', {p}v[2], ' ', {p}v[3], ENDL;",
                f"  {p}v = {{1, 2, 3, 4}}\n"
                f"  io.write('{p}arr ', {name}({n}, {p}v, {x}), ' ', {p}v[1], ' ', {p}v[2], "
                f"' ', {p}v[3], ' ', {p}v[4], '\\n')"))
        main = Code(f"PROCEDURE {p}main()\n  VAR {p}v;\n" + "\n".join(c.z for c in calls)
                    + "\nEND;",
                    f"function {p}main()\n  local {p}v\n" + "\n".join(c.l for c in calls)
                    + "\nend")
        return Code("\n".join(d.z for d in defs) + "\n" + main.z + "\n",
                    "\n".join(d.l for d in defs) + "\n" + main.l + "\n")


def script_pair(seeds):
    zelt, lua = [ZELT_PRELUDE], [LUA_PRELUDE]
    for seed in seeds:
        code = Gen(seed).program()
        zelt.append(code.z)
        lua.append(code.l)
    zelt.append("PROCEDURE main()\n" + "".join(f"  p{s}_main();\n" for s in seeds) + "END;\n")
    lua.append("".join(f"p{s}_main()\n" for s in seeds))
    return "".join(zelt), "".join(lua)


def read_seeds(path):
    seeds = []
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if "-" in line:
                low, high = (int(x) for x in line.split("-"))
                seeds.extend(range(low, high + 1))
            else:
                seeds.append(int(line))
    return list(dict.fromkeys(seeds))


def run(cmd):
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    out = done.stdout
    # zelt_run reports the compile and run-time errors after the program's own output.
    cut = out.find("\n--- compile\n")
    if cut >= 0:
        out = out[:cut]
    return done.returncode, out.splitlines(), done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zelt", required=False, help="the zelt_run program")
    parser.add_argument("--lua", default="lua5.4")
    parser.add_argument("--seeds", default=os.path.join(HERE, "seeds.txt"))
    parser.add_argument("--only", type=int, help="run this one seed")
    parser.add_argument("--show", type=int, help="print the programs of this seed and stop")
    args = parser.parse_args()

    if args.show is not None:
        z, l = script_pair([args.show])
        print(z + "\n-- Lua --\n" + l)
        return 0
    lua = shutil.which(args.lua)
    if not args.zelt or not lua:
        print(f"need --zelt and {args.lua}", file=sys.stderr)
        return 2
    seeds = [args.only] if args.only is not None else read_seeds(args.seeds)
    work = tempfile.mkdtemp(prefix="zelt-diff-")
    failed = False
    try:
        for start in range(0, len(seeds), PER_FILE):
            batch = seeds[start:start + PER_FILE]
            z, l = script_pair(batch)
            zpath = os.path.join(work, f"batch{start}.zlt")
            lpath = os.path.join(work, f"batch{start}.lua")
            with open(zpath, "w") as f:
                f.write(z)
            with open(lpath, "w") as f:
                f.write(l)
            zcode, zout, zerr = run([args.zelt, zpath])
            lcode, lout, lerr = run([lua, lpath])
            if lcode != 0:
                print(f"lua5.4 failed on seeds {batch[0]}..{batch[-1]}:\n{lerr}")
                failed = True
                continue
            if zcode != 0 or zout != lout:
                failed = True
                for i in range(max(len(zout), len(lout))):
                    zl = zout[i] if i < len(zout) else "<none>"
                    ll = lout[i] if i < len(lout) else "<none>"
                    if zl != ll:
                        print(f"line {i + 1} differs: Zelt {zl!r}, Lua {ll!r}")
                        seed = (ll if ll != "<none>" else zl).split("_", 1)[0][1:]
                        print(f"(seed {seed}: see the programs with --show {seed})")
                        break
                if zcode != 0:
                    print(f"zelt_run exit {zcode} on seeds {batch[0]}..{batch[-1]}:\n{zerr}"
                          f"\n{zout[-5:]}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failed:
        return 1
    print(f"{len(seeds)} programs: Zelt and Lua print the same")
    return 0


if __name__ == "__main__":
    sys.exit(main())
