#!/usr/bin/python3
"""calc_replay_test.py CLI FORMULA_DIR OXT: every formula of FORMULA_DIR typed by its registered
name into a headless Calc with the extension installed must show the command line's result: the
same double bit for bit (within 1e-6 or 1e-2 relative on a line marked `#~` or `#~~`), or the same
error literal. All formulas are loaded in one call."""
import subprocess
import sys

from calc_formulas import (ERROR_IN_ARRAY, agrees, cell_literal, has_error_in_array,
                           native_results, read_lines, to_calc)
from calc_office import Office


def main(cli, folder, oxt):
    lines = read_lines(folder)
    formulas = [f for f, _ in lines]
    expected = native_results(cli, formulas)
    with Office() as office:
        office.install_extension(oxt)
        office.restart()
        results, stored = office.evaluate([to_calc(f) for f in formulas])
    identical = close = skipped = 0
    failures = []
    skips = []
    # Every registered function must have been called in Calc and have given a number.
    computed = {f.split("(")[0].upper() for f, (code, value) in zip(formulas, results)
                if code == 0 and isinstance(value, float)}
    for line in subprocess.run([cli, "--list"], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        name = line.split("(")[0]
        if name.upper() not in computed:
            failures.append("no formula of %s gives a number in Calc" % name)
    for (formula, tolerance), want, (code, value), typed in zip(lines, expected, results, stored):
        got = cell_literal(code, value)
        if code in ERROR_IN_ARRAY and has_error_in_array(formula) and want.startswith("#"):
            # The add-in receives such an array and answers; Calc never calls the function.
            skipped += 1
            skips.append("%s (command line %s): %s" % (formula, want, ERROR_IN_ARRAY[code]))
            continue
        if agrees(want, got, 0.0):
            identical += 1
        elif tolerance > 0 and agrees(want, got, tolerance):
            close += 1
        else:
            failures.append("DIFFERS: %s\n  typed:        %s\n  command line: %s\n  Calc:         %s"
                            % (formula, typed, want, got if isinstance(got, str) else repr(got)))
    for line in failures:
        print(line)
    for line in skips:
        print("SKIPPED: " + line)
    print("%d formulas in Calc: %d bit-identical, %d within tolerance, %d skipped, %d different"
          % (len(lines), identical, close, skipped, len(failures)))
    return 1 if failures or not lines else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
