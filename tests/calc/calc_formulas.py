"""The formulas of tests/data/formulas as the command line reads them, said in Calc's syntax, and
Calc's cell results said as the command line prints them."""
import math
import os
import re
import subprocess

# Calc's error codes (ScErrorCodes) for the literals the command line prints.
ERROR_LITERALS = {503: "#NUM!", 519: "#VALUE!", 32767: "#N/A", 532: "#DIV/0!", 521: "#NULL!",
                  524: "#REF!", 525: "#NAME?"}
# Why Calc cannot say a formula whose array argument holds an error as the add-in receives it,
# by the error code Calc shows instead.
ERROR_IN_ARRAY = {
    504: "a range holding an error cell shows Err:504 and the function is never called",
    539: "Calc's inline arrays cannot hold error values (Err:539)",
}


def read_lines(folder):
    """(formula, relative tolerance) of every formula line of the folder's *.txt files, read as
    tests/windows/compare_batch.sh reads them: comments and blank lines dropped, a trailing `#~`
    meaning 1e-6 and `#~~` 1e-2, the mark taken off."""
    out = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name)) as f:
            for line in f:
                stripped = line.strip()
                if not stripped or stripped.startswith("#"):
                    continue
                tolerance = 1e-2 if re.search(r"#~~\s*$", stripped) else \
                    1e-6 if re.search(r"#~\s*$", stripped) else 0.0
                out.append((re.sub(r"\s*#~~*\s*$", "", stripped), tolerance))
    return out


def native_results(cli, formulas):
    """The command line's output line for each formula (one batch run)."""
    run = subprocess.run([cli, "-"], input="".join(f + "\n" for f in formulas),
                         capture_output=True, text=True, timeout=600, check=True)
    lines = run.stdout.splitlines()
    if len(lines) != len(formulas):
        raise RuntimeError("the command line printed %d lines for %d formulas"
                           % (len(lines), len(formulas)))
    return lines


def to_calc(formula):
    """`NAME(a,{1,2;3,4},"x,y")` as Calc's API grammar writes it: `=NAME(a;{1;2|3;4};"x,y")`.
    Arguments are separated by `;`; in an inline array `;` separates columns and `|` rows (the
    spreadsheet's `,` and `;`). Quoted text is kept as it is."""
    out, quoted, depth = [], False, 0
    for c in formula.strip().lstrip("="):
        if c == '"':
            quoted = not quoted
        elif not quoted:
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
            elif c == ",":
                c = ";"
            elif c == ";" and depth > 0:
                c = "|"
        out.append(c)
    return "=" + "".join(out)


def has_error_in_array(formula):
    """True when an inline array of the formula holds an error literal."""
    return any("#" in a for a in re.findall(r"\{[^}]*\}", re.sub(r'"[^"]*"', '""', formula)))


def cell_literal(error_code, value):
    """A cell's result as the command line prints it: the error literal, or the number."""
    if error_code:
        return ERROR_LITERALS.get(error_code, "Err:%d" % error_code)
    return value


def agrees(expected, got, tolerance):
    """The command line's line against a cell's result (a float or an error literal): the same
    error literal, the same double bit for bit, or within the line's relative tolerance."""
    if isinstance(got, str):
        return expected == got
    try:
        want = float(expected)
    except ValueError:
        return False
    if math.isnan(want) or math.isnan(got):
        return False
    if want == got and math.copysign(1, want) == math.copysign(1, got):
        return True
    scale = max(abs(want), abs(got))
    return tolerance > 0 and (scale < 1e-300 or abs(want - got) <= tolerance * scale)
