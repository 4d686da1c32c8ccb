"""Every formula of tests/data/formulas evaluated through Python gives the command line's value,
bit for bit, or its error literal."""
import math
import struct
import subprocess

import numpy as np
import pytest

import quentax
from formula_literals import ErrorValue, Text, formulas, parse


def bits(x):
    return struct.pack("<d", x)


def python_arguments(function, args):
    """The call's arguments as Python values, or None when the call cannot be said in Python
    the way the formula says it: an error literal other than #NUM!, or an array constant where
    Python would broadcast rather than read one cell."""
    k = function.info["range_args"]
    out = []
    for i, a in enumerate(args):
        if isinstance(a, ErrorValue):
            if a != "#NUM!":
                return None
            a = math.inf  # an infinity is a cell showing #NUM!
        if isinstance(a, list):
            cells = [c for row in a for c in row]
            if any(isinstance(c, (Text, ErrorValue)) or c is None for c in cells):
                return None
            if i >= k:
                if len(cells) != 1:
                    return None
                a = cells[0]
        out.append(a)
    return out


def test_replay_matches_the_command_line(cli, source):
    lines = formulas(source / "tests" / "data" / "formulas")
    run = subprocess.run([cli, "-"], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, timeout=300)
    expected = run.stdout.splitlines()
    assert len(expected) == len(lines)
    by_name = {name.upper(): getattr(quentax, name) for name in quentax.functions()}
    compared = typed = 0
    for formula, want in zip(lines, expected):
        parsed = parse(formula)
        if parsed is None or want.startswith("#ERROR") or parsed[0].upper() not in by_name:
            continue
        function = by_name[parsed[0].upper()]
        args = python_arguments(function, parsed[1])
        if args is None:
            continue
        if any(isinstance(a, Text) for a in args):
            # A string or boolean is a TypeError in Python where the cell shows an error.
            with pytest.raises(TypeError):
                function(*args)
            assert want.startswith("#"), formula
            typed += 1
            continue
        if want.startswith("#"):
            with pytest.raises(quentax.WorksheetError) as e:
                function(*args)
            assert str(e.value) == want, formula
        else:
            got = function(*args)
            assert isinstance(got, float)
            assert bits(got) == bits(float(want)), (formula, got, want)
        compared += 1
    # Nearly every line is said in Python; the rest use literals Python has no form for.
    assert compared + typed >= 0.9 * len(lines), (compared, typed, len(lines))
    assert quentax.functions(), "no functions registered"


def test_replay_as_one_array_call_per_function(cli, source):
    """The same lines priced as arrays, several threads, through the batch loop."""
    lines = formulas(source / "tests" / "data" / "formulas")
    run = subprocess.run([cli, "-"], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, timeout=300)
    groups = {}
    for formula, want in zip(lines, run.stdout.splitlines()):
        parsed = parse(formula)
        if parsed is None or want.startswith("#ERROR"):
            continue
        name = parsed[0].upper()
        function = next((getattr(quentax, n) for n in quentax.functions() if n.upper() == name), None)
        if function is None or function.info["range_args"] > 0:
            continue
        args = python_arguments(function, parsed[1])
        if args is None or any(isinstance(a, (Text, list)) for a in args):
            continue
        arity = len(function.info["arguments"])
        args = args + [None] * (arity - len(args))
        groups.setdefault(function, []).append(([math.nan if a is None else a for a in args], want))
    assert groups
    for function, rows in groups.items():
        table = np.array([r[0] for r in rows], dtype=float)
        got = function(*table.T, threads=3, errors="codes")
        for (args, want), value in zip(rows, got):
            if want.startswith("#"):
                assert value == want, (function.__name__, args)
            else:
                assert bits(value) == bits(float(want)), (function.__name__, args, value, want)
