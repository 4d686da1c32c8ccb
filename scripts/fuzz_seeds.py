#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets. Worksheet (fuzz/corpus/worksheet/): every formula
of tests/data/formulas/ in the target's encoding (emulated_host/arbitrary_call.h), every function
with all its arguments ranges of 256 cells, and the baskets' correlations at their largest
shapes. Direct (fuzz/corpus/direct/): every call of tests/data/directlib/twins.txt in the
encoding of fuzz/direct_fuzz.cpp. Run it again when formulas or functions are added:
python3 scripts/fuzz_seeds.py"""
import glob
import os
import re
import struct
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "python"))
from formula_literals import split_outside as split_top  # noqa: E402
out = os.path.join(root, "fuzz", "corpus", "worksheet")

rows = re.findall(r"QX_(?:ROW|TODO)\((\w+),\s*\"(R+)\"", open(os.path.join(root, "addin", "registration_rows.inc")).read())
row_of = {name.lower(): (i, len(types) - 1) for i, (name, types) in enumerate(rows)}

ERRORS = {"#NULL!": 0, "#DIV/0!": 1, "#VALUE!": 2, "#REF!": 3, "#NAME?": 4, "#NUM!": 5, "#N/A": 6}
RAW, STRING, BOOLEAN, ERROR, MISSING, ARRAY, LISTED_ARRAY, LISTED_SREF = 0, 3, 4, 5, 7, 10, 11, 14
LISTED_NUMBER = 1


def element(text):
    text = text.strip()
    if text == "":
        return bytes([MISSING])
    if text.startswith('"'):
        body = text[1:-1].replace('""', '"').encode()[:40]
        return bytes([STRING, len(body)]) + body
    if text.upper() in ("TRUE", "FALSE"):
        return bytes([BOOLEAN, 1 if text.upper() == "TRUE" else 0])
    if text.upper() in ERRORS:
        return bytes([ERROR, ERRORS[text.upper()]])
    return bytes([RAW]) + struct.pack("<d", float(text))


def argument(text):
    text = text.strip()
    if text.startswith("{"):
        lines = [split_top(line, ",") for line in text[1:-1].split(";")]
        encoded = bytes([ARRAY, len(lines) - 1, len(lines[0]) - 1])
        return encoded + b"".join(element(cell) for line in lines for cell in line)
    return element(text)


def direct_seeds():
    """Parameters raw: a double as kind 0 and 8 bytes, an int as kind 0 and 4 bytes; the elements
    of the arrays after all parameters, in parameter order, each the same way."""
    target = os.path.join(root, "fuzz", "corpus", "direct")
    os.makedirs(target, exist_ok=True)
    for old in glob.glob(os.path.join(target, "*")):
        os.remove(old)
    declarations = open(os.path.join(root, "directlib", "exports.inc")).read()
    exports = re.findall(r"^QX_DIRECT\((\w+),\s*\"(?:[^\"\\]|\\.)*\",\s*\(\((.*?)\)\),", declarations, re.M | re.S)
    index = {}
    for i, (name, params) in enumerate(exports):
        index[name] = (i, re.findall(r"\(?\s*(double|int|const double\*|const int\*)\s*,\s*(\w+)\s*\)?", params))
    count = {}
    for line in open(os.path.join(root, "tests", "data", "directlib", "twins.txt")):
        match = re.match(r"(d\w+)\((.*?)\)\s", line)
        if line.startswith("#") or not match or match.group(1) not in index:
            continue
        row, params = index[match.group(1)]
        values = split_top(match.group(2), ",")
        if len(values) != len(params):
            continue
        head, tail = bytes([row]), b""
        for (kind, _), text in zip(params, values):
            text = text.strip()
            if kind == "double":
                head += bytes([0]) + struct.pack("<d", float(text))
            elif kind == "int":
                head += bytes([0]) + struct.pack("<i", int(float(text)))
            else:
                items = [] if text == "null" else split_top(text[1:-1], ",")
                for item in items:
                    tail += bytes([0]) + (struct.pack("<d", float(item)) if "double" in kind
                                          else struct.pack("<i", int(float(item))))
        name = match.group(1)
        count[name] = count.get(name, 0) + 1
        open(os.path.join(target, "%s_%d" % (name, count[name])), "wb").write(head + tail)


def main():
    direct_seeds()
    os.makedirs(out, exist_ok=True)
    for old in glob.glob(os.path.join(out, "*")):
        os.remove(old)
    count = {}
    for path in sorted(glob.glob(os.path.join(root, "tests", "data", "formulas", "*.txt"))):
        for line in open(path):
            line = line.split("#~")[0].strip()
            match = re.match(r"=?(\w+)\((.*)\)$", line)
            if line.startswith("#") or not match or match.group(1).lower() not in row_of:
                continue
            name = match.group(1)
            row, arity = row_of[name.lower()]
            args = split_top(match.group(2), ",")
            if len(args) > arity:
                continue
            try:
                encoded = bytes([row]) + b"".join(argument(a) for a in args)
            except ValueError:
                continue
            count[name] = count.get(name, 0) + 1
            open(os.path.join(out, "%s_%d" % (name, count[name])), "wb").write(encoded)
    # Ranges at their limits: every argument a range of 256 cells of 0.5 (an array constant, a
    # reference), and the correlation arguments of the baskets at their largest shapes: the full
    # block of 256 assets, the packed triangle of 256 assets (32,640 cells) and one cell more.
    fill = bytes([LISTED_NUMBER, 4, 0])
    for name, (row, arity) in row_of.items():
        for kind in (LISTED_ARRAY, LISTED_SREF):
            encoded = bytes([row]) + (bytes([kind, 12]) + fill) * arity
            open(os.path.join(out, "limits_%s_%d" % (name, kind)), "wb").write(encoded)
    for name, position, shapes in (("basvol", 4, (25, 26)), ("basvolt", 4, (21, 23)), ("bascorr", 8, (21, 23))):
        row, arity = row_of[name]
        for shape in shapes:
            args = [bytes([LISTED_ARRAY, 12]) + fill] * arity
            args[position] = bytes([LISTED_ARRAY, shape]) + fill
            open(os.path.join(out, "correlations_%s_%d" % (name, shape)), "wb").write(bytes([row]) + b"".join(args))


main()
