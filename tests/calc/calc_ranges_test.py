#!/usr/bin/python3
"""calc_ranges_test.py CLI FORMULA_DIR OXT: every formula of FORMULA_DIR holding an array
constant, typed again with each array in cells of a second sheet (a range, or one cell given
where one number is expected), shows the command line's result for the original formula, as the
replay compares them. A range holding an error cell shows Err:504: Calc checks the range and
never calls the function."""
import re
import sys

from calc_formulas import agrees, cell_literal, native_results, read_lines
from calc_office import Office

DATA_SHEET = "Data"


def split_top(text, separator):
    """Splits at separator outside quotes and braces."""
    parts, depth, quoted, current = [], 0, False, ""
    for c in text:
        if c == '"':
            quoted = not quoted
        elif not quoted and c in "{}":
            depth += 1 if c == "{" else -1
        if c == separator and not quoted and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    parts.append(current)
    return parts


def cell_value(text):
    """A cell's content for an array element: a number or a text; None for what a cell cannot
    hold as the same literal (booleans, errors, blanks)."""
    text = text.strip()
    if len(text) >= 2 and text[0] == text[-1] == '"':
        return text[1:-1]
    try:
        return float(text)
    except ValueError:
        return None


def column_name(index):
    name = ""
    index += 1
    while index:
        index, r = divmod(index - 1, 26)
        name = chr(65 + r) + name
    return name


def with_ranges(formula, blocks):
    """The formula in Calc's syntax with each array constant replaced by a reference to a block
    of cells appended to blocks (a list of (row, rows of values)); None when an array holds an
    element a cell cannot say the same way."""
    name, inner = re.fullmatch(r"\s*=?\s*([A-Za-z0-9_.]+)\s*\((.*)\)\s*", formula).groups()
    arguments = []
    for argument in split_top(inner, ","):
        text = argument.strip()
        if not text.startswith("{"):
            arguments.append(text)
            continue
        rows = [[cell_value(c) for c in split_top(r, ",")] for r in split_top(text[1:-1], ";")]
        if any(v is None for r in rows for v in r) or len({len(r) for r in rows}) != 1:
            return None
        top = sum(len(b[1]) for b in blocks)
        blocks.append((top, rows))
        first = "$%s.$A$%d" % (DATA_SHEET, top + 1)
        last = "$%s$%d" % (column_name(len(rows[0]) - 1), top + len(rows))
        arguments.append(first if len(rows) == 1 and len(rows[0]) == 1 else first + ":" + last)
    return "=%s(%s)" % (name, ";".join(arguments))


def main(cli, folder, oxt):
    cases = []
    blocks = []
    for formula, tolerance in read_lines(folder):
        if "{" in re.sub(r'"[^"]*"', '""', formula):
            typed = with_ranges(formula, blocks)
            if typed is not None:
                cases.append((formula, tolerance, typed))
    expected = native_results(cli, [f for f, _, _ in cases])
    width = max(len(rows[0]) for _, rows in blocks)
    data = []
    for _, rows in blocks:
        data += [tuple(r) + ("",) * (width - len(r)) for r in rows]
    # One more case: an error cell inside a range.
    error_top = len(data)
    data += [(1.0, 2.0) + ("",) * (width - 2)]
    error_case = "=EURO($%s.$A$%d:$B$%d;100;0.05;0.02;0.2;365.25;1;0)" % (
        DATA_SHEET, error_top + 1, error_top + 1)
    def fill_data_sheet(document):
        document.Sheets.insertNewByName(DATA_SHEET, 1)
        sheet = document.Sheets.getByName(DATA_SHEET)
        sheet.getCellRangeByPosition(0, 0, width - 1, len(data) - 1).setDataArray(tuple(data))
        sheet.getCellByPosition(1, error_top).setFormula("=NA()")

    with Office() as office:
        office.install_extension(oxt)
        office.restart()
        results, _ = office.evaluate([typed for _, _, typed in cases] + [error_case],
                                     fill_data_sheet)
    failures = []
    for (formula, tolerance, typed), want, (code, value) in zip(cases, expected, results):
        got = cell_literal(code, value)
        if not (agrees(want, got, 0.0) or (tolerance > 0 and agrees(want, got, tolerance))):
            failures.append("DIFFERS: %s\n  typed:        %s\n  command line: %s\n  Calc:         %s"
                            % (formula, typed, want, got if isinstance(got, str) else repr(got)))
    if results[-1][0] != 504:
        failures.append("a range holding #N/A shows %s, not Err:504" % cell_literal(*results[-1]))
    for line in failures:
        print(line)
    print("%d formulas with their arrays in cells: %d as the command line, %d different; "
          "a range holding an error: %s" % (len(cases), len(cases) - len(failures),
                                            len(failures), cell_literal(*results[-1])))
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
