#!/usr/bin/python3
"""calc_roundtrip_test.py CLI FORMULA_DIR OXT: a sheet holding one formula of each function (the
first of the formula files that gives a number and whose literals fit in 15 digits), and a few that read their arguments from cells,
is saved as .ods, closed and reopened; after a hard recalculation every cell shows the same
value as before saving, the command line's, and the formulas read back as they were."""
import os
import re
import sys
import tempfile
import zipfile

from calc_formulas import agrees, native_results, read_lines, to_calc
from calc_office import Office, prop

# Arguments read from cells: A1:H1 hold the inputs of EURO and xEURO.
INPUTS = [[100.0, 100.0, 0.05, 0.02, 0.2, 365.25, 1.0, 0.0]]
REFERENCE_FORMULAS = ["=EURO(A1;B1;C1;D1;E1;F1;G1;H1)", "=xEURO(A1;B1;C1;D1;E1;F1;0;5)"]
REFERENCE_EQUIVALENTS = ["EURO(100,100,0.05,0.02,0.2,365.25,1,0)",
                         "xEURO(100,100,0.05,0.02,0.2,365.25,0,5)"]


def fits_in_15_digits(formula):
    """Calc writes the numbers of a formula with 15 significant digits, so a literal of 16 or 17
    comes back from the file as a neighbouring double (5.407117577901608 as 5.40711757790161)."""
    numbers = re.findall(r"(?<![A-Za-z0-9_.])\d*\.?\d+(?:[eE][-+]?\d+)?", formula.split("(", 1)[1])
    return all(len(re.sub(r"[eE].*", "", n).replace(".", "").lstrip("0")) <= 15 for n in numbers)


def one_per_function(cli, folder):
    lines = [f for f, tolerance in read_lines(folder) if tolerance == 0.0 and fits_in_15_digits(f)]
    results = native_results(cli, lines)
    picked, seen = [], set()
    for formula, result in zip(lines, results):
        name = formula.split("(")[0].upper()
        if name not in seen and not result.startswith("#"):
            seen.add(name)
            picked.append((formula, result))
    return picked


def read_sheet(document, rows):
    sheet = document.Sheets.getByIndex(0)
    cells = sheet.getCellRangeByPosition(0, 1, 0, rows)
    return [r[0] for r in cells.getDataArray()], [r[0] for r in cells.getFormulaArray()]


def main(cli, folder, oxt):
    picked = one_per_function(cli, folder)
    picked += list(zip(REFERENCE_FORMULAS, native_results(cli, REFERENCE_EQUIVALENTS)))
    typed = [f if f.startswith("=") else to_calc(f) for f, _ in picked]
    failures = []
    with tempfile.TemporaryDirectory(prefix="quentax-calc-ods-") as work, Office() as office:
        office.install_extension(oxt)
        office.restart()
        path = os.path.join(work, "roundtrip.ods")
        document = office.new_sheet_document()
        try:
            sheet = document.Sheets.getByIndex(0)
            sheet.getCellRangeByPosition(0, 0, 7, 0).setDataArray(tuple(tuple(r) for r in INPUTS))
            sheet.getCellRangeByPosition(0, 1, 0, len(typed)).setFormulaArray(
                tuple((f,) for f in typed))
            document.calculateAll()
            before, formulas_before = read_sheet(document, len(typed))
            document.storeToURL(office.url(path), (prop("FilterName", "calc8"),))
        finally:
            document.close(True)
        with zipfile.ZipFile(path) as ods:
            content = ods.read("content.xml").decode()
        document = office.load(path)
        try:
            document.calculateAll()
            after, formulas_after = read_sheet(document, len(typed))
        finally:
            document.close(True)
    for (formula, want), b, a, fb, fa in zip(picked, before, after, formulas_before, formulas_after):
        if not (agrees(want, b, 0.0) and agrees(want, a, 0.0)) or fa != fb:
            failures.append("DIFFERS: %s\n  command line: %s\n  before saving: %r %s\n  after reopening: %r %s"
                            % (formula, want, b, fb, a, fa))
    if "of:=" not in content or "EURO(" not in content.upper():
        failures.append("content.xml holds no stored formula of ours")
    for line in failures:
        print(line)
    print("%d formulas saved as .ods and reopened: %d the same, %d different"
          % (len(picked), len(picked) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
