#!/usr/bin/python3
"""calc_bench.py OXT [RESULTS_MD]: times a full recalculation of 10,000 EURO cells in a headless
Calc with the extension installed, beside 10,000 cells of Calc's built-in Black-Scholes formula
(NORM.S.DIST, EXP, LN, SQRT) over the same input cells; best of several runs each, interleaved.
Prints the table and, given RESULTS_MD, writes it as that page's "## Calc" section.

    bench/calc_bench.sh        (builds build-bench, then runs this with its QUENTAX.oxt)
"""
import os
import sys
import textwrap
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "calc"))
from calc_office import Office  # noqa: E402

ROWS = 10_000
REPEATS = 30
GOLDEN = 0.6180339887498949
HEADING = "## Calc"
ONE_THREAD = "built-in, threaded formula groups off"

EURO = "=EURO(A{r};B{r};C{r};D{r};E{r};F{r};1;0)"
# The same call price: T = ExpDays / 365.25, with the yield.
BUILT_IN = ("=A{r}*EXP(-D{r}*F{r}/365.25)*NORM.S.DIST((LN(A{r}/B{r})+(C{r}-D{r}+E{r}*E{r}/2)*F{r}/365.25)"
            "/(E{r}*SQRT(F{r}/365.25));1)"
            "-B{r}*EXP(-C{r}*F{r}/365.25)*NORM.S.DIST((LN(A{r}/B{r})+(C{r}-D{r}-E{r}*E{r}/2)*F{r}/365.25)"
            "/(E{r}*SQRT(F{r}/365.25));1)")


def inputs():
    """Prices 50 to 150, strikes 60 to 140, rates, yields, volatilities 5 % to 80 %, 1 to 1500 days."""
    frac = lambda x: x - int(x)
    return tuple((50.0 + 100.0 * frac(i * GOLDEN), 60.0 + 80.0 * frac(i * GOLDEN * 2.0),
                  0.05, 0.02, 0.05 + 0.75 * frac(i * GOLDEN * 3.0),
                  1.0 + 1499.0 * frac(i * GOLDEN * 5.0)) for i in range(ROWS))


def sheet_with(office, formula):
    """A document with the inputs in A:F and the formula in G, calculated once."""
    document = office.new_sheet_document()
    sheet = document.Sheets.getByIndex(0)
    sheet.getCellRangeByPosition(0, 0, 5, ROWS - 1).setDataArray(inputs())
    if formula:
        sheet.getCellRangeByPosition(6, 0, 6, ROWS - 1).setFormulaArray(
            tuple((formula.format(r=r + 1),) for r in range(ROWS)))
    document.calculateAll()
    return document


def threaded(office, on):
    """Turns Calc's threaded calculation of formula groups on or off for this office."""
    from calc_office import prop
    provider = office.context.ServiceManager.createInstanceWithContext(
        "com.sun.star.configuration.ConfigurationProvider", office.context)
    node = provider.createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationUpdateAccess",
        (prop("nodepath", "/org.openoffice.Office.Calc/Formula/Calculation"),))
    node.setPropertyValue("UseThreadedCalculationForFormulaGroups", on)
    node.commitChanges()


def values(document):
    sheet = document.Sheets.getByIndex(0)
    return [r[0] for r in sheet.getCellRangeByPosition(6, 0, 6, ROWS - 1).getDataArray()]


def timed(document):
    start = time.perf_counter()
    document.calculateAll()
    return time.perf_counter() - start


def main(oxt, results=None):
    with Office() as office:
        office.install_extension(oxt)
        office.restart()
        documents = {"EURO": sheet_with(office, EURO), "built-in": sheet_with(office, BUILT_IN),
                     "inputs only": sheet_with(office, None)}
        euro, built_in = values(documents["EURO"]), values(documents["built-in"])
        bad = [v for v in euro if not isinstance(v, float)]
        if bad:
            raise SystemExit("EURO cells did not compute: %r" % bad[:3])
        deviation = max(abs(a - b) for a, b in zip(euro, built_in))
        times = {name: [] for name in documents}
        for _ in range(REPEATS):
            for name, document in documents.items():
                times[name].append(timed(document))
        # The built-in formula again without Calc's threaded formula groups, which an add-in
        # call never uses.
        threaded(office, False)
        times[ONE_THREAD] = [timed(documents["built-in"]) for _ in range(REPEATS)]
        threaded(office, True)
        for document in documents.values():
            document.close(True)
    best = {name: min(t) for name, t in times.items()}
    median = {name: sorted(t)[len(t) // 2] for name, t in times.items()}
    per_cell = lambda t: (t - best["inputs only"]) / ROWS * 1e6
    ratio = per_cell(best["EURO"]) / per_cell(best["built-in"])
    # Each interleaved round's own ratio: the machine's other work weighs on both alike.
    rounds = sorted((e - best["inputs only"]) / (b - best["inputs only"])
                    for e, b in zip(times["EURO"], times["built-in"]))
    load = os.getloadavg()
    lines = [
        HEADING, "",
        fill("`bench/calc_bench.sh` (builds `build-bench`, then runs `bench/calc_bench.py`): a headless "
        "Calc (LibreOffice %s) with `QUENTAX.oxt` installed; %d rows of inputs (prices 50 to 150, "
        "strikes 60 to 140, volatilities 5 %% to 80 %%, 1 to 1500 days), one column of "
        "`EURO(A1;B1;C1;D1;E1;F1;1;0)` in one document and one column of Calc's built-in "
        "Black-Scholes call (`NORM.S.DIST`, `EXP`, `LN`, `SQRT`) over the same inputs in another; "
        "each document's full recalculation (`calculateAll`) timed %d times, interleaved, then the "
        "built-in's again with Calc's threaded formula groups off (an add-in call never runs on "
        "them). Per cell: "
        "the best time less the best of a document holding the inputs only, over %d. Load average "
        "%s at the end." % (office_version(), ROWS, REPEATS, ROWS,
                            ", ".join("%.1f" % x for x in load))), "",
        "| 10,000 cells, full recalculation | best (ms) | median (ms) | per cell (µs) |",
        "|---|---|---|---|",
    ]
    for name in ("EURO", "built-in", ONE_THREAD, "inputs only"):
        cell = "-" if name == "inputs only" else "%.2f" % per_cell(best[name])
        lines.append("| %s | %.1f | %.1f | %s |" % (name, best[name] * 1e3, median[name] * 1e3, cell))
    lines += ["",
              fill("EURO per cell / built-in per cell: **%.2f** (target: at most 1.5, %s); "
                   "the median of the %d rounds' own ratios %.2f (from %.2f to %.2f); against the "
                   "built-in formula on one thread: %.2f. The two columns differ by at most %.1e "
                   "in price (the add-in's normal distribution against Calc's)."
                   % (ratio, "met" if ratio <= 1.5 else "not met", len(rounds),
                      rounds[len(rounds) // 2], rounds[0], rounds[-1],
                      per_cell(best["EURO"]) / per_cell(best[ONE_THREAD]), deviation)),
              ""]
    text = "\n".join(lines)
    print(text)
    if results:
        write_section(results, text)


def fill(text):
    return textwrap.fill(text, width=99, break_on_hyphens=False)


def office_version():
    try:
        import subprocess
        out = subprocess.run(["soffice", "--version"], capture_output=True, text=True, timeout=60)
        return out.stdout.split()[1]
    except Exception:
        return "?"


def write_section(path, text):
    """Replaces the page's "## Calc" section (up to the next "## " heading), or appends it."""
    try:
        with open(path) as f:
            page = f.read()
    except FileNotFoundError:
        page = ""
    start = page.find("\n" + HEADING + "\n")
    if start < 0:
        page = page.rstrip("\n") + "\n\n" + text
    else:
        end = page.find("\n## ", start + 1)
        page = page[:start + 1] + text + ("\n" + page[end + 1:] if end >= 0 else "")
    with open(path, "w") as f:
        f.write(page)


if __name__ == "__main__":
    main(*sys.argv[1:3])
