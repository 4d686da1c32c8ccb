"""Reads the worksheet formulas of tests/data/formulas into Python values: numbers, array
constants as lists of rows, and markers for the literals Python has no number for."""
import re

ERROR_LITERALS = ("#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A")


class Text(str):
    """A string or boolean literal."""


class ErrorValue(str):
    """An error literal."""


def split_outside(text, separators):
    """Splits at separators outside braces and quotes."""
    parts, depth, quoted, current = [], 0, False, ""
    for c in text:
        if c == '"':
            quoted = not quoted
        elif not quoted and c == "{":
            depth += 1
        elif not quoted and c == "}":
            depth -= 1
        if not quoted and depth == 0 and c in separators:
            parts.append(current)
            current = ""
        else:
            current += c
    parts.append(current)
    return parts


def _scalar(text):
    text = text.strip()
    if text == "":
        return None
    if text.startswith('"') or text.upper() in ("TRUE", "FALSE"):
        return Text(text)
    if text.upper() in ERROR_LITERALS:
        return ErrorValue(text.upper())
    return float(text)


def literal(text):
    text = text.strip()
    if text.startswith("{"):
        return [[_scalar(cell) for cell in row.split(",")] for row in text[1:-1].split(";")]
    return _scalar(text)


def parse(formula):
    """(name, [argument values]) of NAME(arg, ...)."""
    match = re.fullmatch(r"\s*=?\s*([A-Za-z0-9_.]+)\s*\((.*)\)\s*", formula)
    if not match:
        return None
    inner = match.group(2)
    args = [] if inner.strip() == "" else [literal(a) for a in split_outside(inner, ",")]
    return match.group(1), args


def formulas(folder):
    """Every formula line of the folder's files, the tolerance mark taken off."""
    lines = []
    for path in sorted(folder.glob("*.txt")):
        for line in path.read_text().splitlines():
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            lines.append(re.sub(r"\s*#~\s*$", "", stripped))
    return lines
