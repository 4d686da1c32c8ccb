#!/usr/bin/python3
"""calc_roundtrip_test.py CLI FORMULA_DIR OXT: a sheet holding one formula of each function (the
first of the formula files that gives a number and whose literals fit in 15 digits) and two that
read their arguments from cells is saved as .ods (and as .xlsx by Calc's own filter), closed and
reopened; after a hard recalculation every cell shows the same value as before saving, the
command line's, the formulas read back as they were, and the files store the functions under
their fixed names."""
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


# The name files store for each function: the service's name, a dot and the registered name, in
# capitals. Workbooks saved with it lose their formulas if it ever changes.
STORED_PREFIX = "COM.QUENTAX.SHEET.QUENTAXADDIN."
# Calc's own filters: the formulas come back from both (its .xlsx export writes the stored names).
FORMATS = [("ods", "calc8", "content.xml"),
           ("xlsx", "Calc MS Excel 2007 XML", "xl/worksheets/sheet1.xml")]


def main(cli, folder, oxt):
    picked = one_per_function(cli, folder)
    picked += list(zip(REFERENCE_FORMULAS, native_results(cli, REFERENCE_EQUIVALENTS)))
    typed = [f if f.startswith("=") else to_calc(f) for f, _ in picked]
    failures = []
    reopened = {}
    with tempfile.TemporaryDirectory(prefix="quentax-calc-files-") as work, Office() as office:
        office.install_extension(oxt)
        office.restart()
        document = office.new_sheet_document()
        try:
            sheet = document.Sheets.getByIndex(0)
            sheet.getCellRangeByPosition(0, 0, 7, 0).setDataArray(tuple(tuple(r) for r in INPUTS))
            sheet.getCellRangeByPosition(0, 1, 0, len(typed)).setFormulaArray(
                tuple((f,) for f in typed))
            document.calculateAll()
            before, formulas_before = read_sheet(document, len(typed))
            for extension, filter_name, _ in FORMATS:
                document.storeToURL(office.url(os.path.join(work, "book." + extension)),
                                    (prop("FilterName", filter_name),))
        finally:
            document.close(True)
        for extension, _, part in FORMATS:
            path = os.path.join(work, "book." + extension)
            with zipfile.ZipFile(path) as book:
                stored = book.read(part).decode()
            document = office.load(path)
            try:
                document.calculateAll()  # a hard recalculation: no value comes from the file
                reopened[extension] = read_sheet(document, len(typed)) + (stored,)
            finally:
                document.close(True)
    for extension, (after, formulas_after, stored) in reopened.items():
        for (formula, want), b, a, fb, fa in zip(picked, before, after, formulas_before,
                                                 formulas_after):
            if not (agrees(want, b, 0.0) and agrees(want, a, 0.0)) or fa != fb:
                failures.append("DIFFERS in .%s: %s\n  command line: %s\n  before saving: %r %s"
                                "\n  after reopening: %r %s" % (extension, formula, want, b, fb, a, fa))
            name = formula.lstrip("=").split("(")[0].upper()
            if STORED_PREFIX + name + "(" not in stored:
                failures.append(".%s stores %s under another name" % (extension, name))
    for line in failures:
        print(line)
    print("%d formulas saved as .ods and as .xlsx, reopened and recalculated: %d differences"
          % (len(picked), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
