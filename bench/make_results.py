#!/usr/bin/env python3
"""make_results.py RESULTS_JSON CALLS_TXT OUT_MD [EXCERPT_MD]: the table of one benchmark run.

Reads Google Benchmark's JSON (medians of the repetitions) and the call counts of
quentax_bench_calls, and writes bench/RESULTS.md: the floors, every family through its export and
its model, the QuantLib pairs, and where each target stands. Times are CPU time per call (the
machine is shared, so wall time counts other processes' turns), except the command line's
manual time.
"""
import json
import math
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    medians, context = {}, data.get("context", {})
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        medians[name] = {
            "cpu": b["cpu_time"] * scale,
            "real": b["real_time"] * scale,
            "reps": b.get("repetitions", 1),
            **{k: v for k, v in b.items() if k in ("value", "price")},
        }
    return medians, context


def load_calls(path):
    calls = {}
    with open(path) as f:
        next(f)
        for line in f:
            label, *counts = line.split()
            calls[label] = tuple(int(c) for c in counts)
    return calls


def ns(x):
    if x is None or (isinstance(x, float) and math.isnan(x)):
        return "-"
    if x >= 1e6:
        return f"{x / 1e6:.3g} ms"
    if x >= 1e3:
        return f"{x / 1e3:.3g} µs"
    return f"{x:.3g} ns"


def ratio(a, b):
    return f"{a / b:.2f}" if a and b else "-"


# Rows that are one closed form (the model routine is the formula and nothing else), by label.
CLOSED_FORMS = ["EURO", "EURO_Forward", "FOREXCH", "DIGITAL", "COD", "CODPREM", "COMBOPT", "BRRR",
                "LKBK", "RBOW", "HEAT", "WSPRD", "QUANTO", "BASVOL2d"]
# The targets' functions and their QuantLib pairs.
ENGINE_TARGETS = [("EURO", "european_engine"), ("BRRR", "barrier"), ("LKBK", "lookback_floating"),
                  ("CMPDV", "compound"), ("RBOW", "rainbow_stulz"), ("DIGITAL", "digital")]


def main():
    results, context = load(sys.argv[1])
    calls = load_calls(sys.argv[2])
    out = []
    w = out.append
    cpu = lambda name: results.get(name, {}).get("cpu")
    reps = max((r["reps"] for r in results.values()), default=1)

    w("# Benchmark results\n")
    w(f"One run of `bench/run.sh` on {context.get('date', '?')}: {context.get('num_cpus', '?')} CPUs at "
      f"{context.get('mhz_per_cpu', '?')} MHz, load average {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))} "
      "at the start. "
      f"Each time is the median of {reps} repetitions, interleaved at random; every benchmark starts "
      "with the vector registers' upper halves cleared (`vzeroupper`). Times are CPU time per call. "
      "The machine has 2 cores and was shared with other builds during the run, so single numbers "
      "move by tens of percent from run to run; the ratios, taken from the same run, move less. "
      "(Google Benchmark's warning that it was built as DEBUG concerns Debian's build of the "
      "benchmark library itself; our code is built Release.)\n")

    # Floors.
    e, l, p, n = cpu("Floor/exp"), cpu("Floor/log"), cpu("Floor/pow"), cpu("Floor/norm_cdf")
    w("## Floors\n")
    w("| floor | time |\n|---|---|")
    for name in ["Floor/exp", "Floor/log", "Floor/pow", "Floor/norm_cdf", "Floor/textbook_call"]:
        w(f"| `{name.split('/')[1]}` | {ns(cpu(name))} |")
    w("")

    # Families.
    w("## Every family: export and model\n")
    w("Export: the worksheet function through its export, host values in, RetType 0. Model: the "
      "routine behind it alone, one value or one lattice, on the same numbers. Direct call: the "
      "direct-call library's export of the same model on the same numbers, where it has one. "
      "Frame: export less model. Calls: the exp, log, pow and normal distribution (`norm_cdf`) calls of one model call, "
      "counted by `quentax_bench_calls` (an exp inside `norm_cdf` counts as part of it); floor: "
      "those calls at the costs measured above, for the rows whose model is one closed form.\n")
    w("| row | export | direct call | model | frame | calls exp/log/pow/N | model / floor | what the export computes |")
    w("|---|---|---|---|---|---|---|---|")
    # In the order of the rows (the call counter lists them so), then any others.
    labels = [k for k in calls if "Export/" + k in results]
    labels += [k[len("Export/"):] for k in results if k.startswith("Export/") and k[len("Export/"):] not in labels]
    frames = []
    differing = []
    closed = {}
    for label in labels:
        ex, mo = cpu("Export/" + label), cpu("Model/" + label)
        c = calls.get(label)
        floor_txt = "-"
        if label in CLOSED_FORMS and c and e and l and p and n:
            floor = c[0] * e + c[1] * l + c[2] * p + c[3] * n
            closed[label] = (mo, floor)
            floor_txt = ratio(mo, floor)
        frame = ex - mo if ex and mo else None
        same = results.get("Export/" + label, {}).get("value") == results.get("Model/" + label, {}).get("value")
        if not same:
            differing.append(label)
        if frame is not None and mo < 2000 and same and label.split("/")[0] not in EXTRA_WORK:
            frames.append((label, frame))
        note = NOTES.get(label.split("/")[0], "")
        w(f"| `{label}` | {ns(ex)} | {ns(cpu('Direct/' + label))} | {ns(mo)} | {ns(frame) if frame is not None and mo < 2000 else '-'} | "
          f"{'/'.join(map(str, c)) if c else '-'} | {floor_txt} | {note} |")
    w("")
    w("Frame cost is shown where the model takes under 2 µs; above that the difference is within "
      "the noise of the model's own time. The range functions' frame includes the emulated host's "
      "`xlCoerce` of each array argument, which records every request it serves.\n")
    w("Every export returned its model's number: " +
      ("yes." if not differing else "no: " + ", ".join(f"`{d}`" for d in differing) +
       " (their export computes more than the model row, or differs).") + "\n")

    # QuantLib.
    pairs = sorted({k.split("/")[1] + ("/" + k.split("/")[2] if k.count("/") == 3 else "")
                    for k in results if k.startswith("Pair/")})
    if pairs:
        w("## Beside QuantLib\n")
        w("Same inputs on both sides, one process. QuantLib's engines are timed through the "
          "instrument, recalculated every iteration; `european_value` against `blackFormula` and "
          "`european_greeks` (six of our calls) against one `BlackCalculator` from the raw inputs.\n")
        w("| model | ours | QuantLib | ours / QuantLib | our price | QuantLib's | difference |")
        w("|---|---|---|---|---|---|---|")
        for pr in pairs:
            o, q = results.get(f"Pair/{pr}/ours", {}), results.get(f"Pair/{pr}/quantlib", {})
            op, qp = o.get("price"), q.get("price")
            diff = f"{op - qp:+.3g}" if op is not None and qp is not None else "-"
            w(f"| `{pr}` | {ns(o.get('cpu'))} | {ns(q.get('cpu'))} | {ratio(o.get('cpu'), q.get('cpu'))} | "
              f"{op:.8g} | {qp:.8g} | {diff} |" if op is not None and qp is not None else
              f"| `{pr}` | {ns(o.get('cpu'))} | {ns(q.get('cpu'))} | - | - | - | - |")
        w("")

    # Other benchmarks.
    rest = [k for k in results if not k.split("/")[0] in ("Export", "Model", "Pair", "Floor", "Direct")]
    if rest:
        w("## Other benchmarks\n")
        w("| benchmark | time |\n|---|---|")
        for k in sorted(rest):
            t = results[k]["real"] if k.startswith("CliBatchLine") else results[k]["cpu"]
            w(f"| `{k}` | {ns(t)} |")
        w("")

    # Targets.
    w("## Targets\n")
    holds = lambda ok: "holds" if ok else "missed"
    for label, (mo, floor) in closed.items():
        w(f"- `{label}` within 1.5x its transcendental calls: {mo / floor:.2f}x, {holds(mo <= 1.5 * floor)}.")
    for fn, pr in ENGINE_TARGETS:
        o, q = cpu(f"Pair/{pr}/ours"), cpu(f"Pair/{pr}/quantlib")
        ex = cpu("Export/" + fn)
        if o and q:
            w(f"- `{fn}` at least 3x faster than QuantLib's engine (`{pr}`): model {q / o:.1f}x, "
              f"export {q / ex:.1f}x, {holds(q >= 3 * ex)} through the export.")
    o, q = cpu("Pair/european_value/ours"), cpu("Pair/european_value/quantlib")
    if o and q:
        w(f"- European value no slower than `blackFormula`: {o / q:.2f}x its time, {holds(o <= q)}.")
    o, q = cpu("Pair/binomial_trigeorgis/1000/ours"), cpu("Pair/binomial_trigeorgis/1000/quantlib")
    if o and q:
        w(f"- `AMERB` at 1000 steps, one lattice at most 0.2x QuantLib's Trigeorgis tree: {o / q:.3f}x, {holds(o <= 0.2 * q)}.")
    if frames:
        worst = max(frames, key=lambda x: x[1])
        med = sorted(f for _, f in frames)[len(frames) // 2]
        scalar = [f for lbl, f in frames if lbl.split("/")[0] not in RANGE_FUNCTIONS]
        smed = sorted(scalar)[len(scalar) // 2] if scalar else float("nan")
        w(f"- Frame cost under 30 ns: median {smed:.0f} ns over the scalar functions whose export "
          f"computes what the model row does (model under 2 µs), {holds(smed < 30)}; over all such "
          f"rows, range functions included, median {med:.0f} ns, largest {worst[1]:.0f} ns (`{worst[0]}`).")
    direct = [(lbl, cpu("Direct/" + lbl) - cpu("Model/" + lbl)) for lbl in labels
              if cpu("Direct/" + lbl) and cpu("Model/" + lbl) and cpu("Model/" + lbl) < 2000]
    if direct:
        dmed = sorted(f for _, f in direct)[len(direct) // 2]
        w(f"- The direct-call library's frame (direct call less model): median {dmed:.0f} ns over "
          + ", ".join(f"`{l}` {f:.0f} ns" for l, f in direct) + ".")
    cli_name = next((k for k in results if k.startswith("CliBatchLine")), None)
    cli, ex = results.get(cli_name, {}).get("real"), cpu("Export/EURO")
    if cli and ex:
        w(f"- Batch command line within 10x the export per line: {cli / ex:.1f}x, {holds(cli <= 10 * ex)}.")
    w("")
    w(WHY)
    kept = kept_sections(sys.argv[3])
    with open(sys.argv[3], "w") as f:
        f.write("\n".join(out))
        if kept:
            f.write("\n" + kept)
    if len(sys.argv) > 4:
        write_excerpt(sys.argv[4], results, cpu)


# Sections that other benchmark scripts write into the same page; a new run keeps them.
KEPT_HEADINGS = ("## Books through Python", "## Calc")


def kept_sections(path):
    try:
        with open(path) as f:
            old = f.read()
    except FileNotFoundError:
        return ""
    starts = [old.find("\n" + h) for h in KEPT_HEADINGS if old.find("\n" + h) >= 0]
    return old[min(starts) + 1:] if starts else ""


def write_excerpt(path, results, cpu):
    """A few rows of the table, for the README."""
    lines = ["| model | ours | QuantLib | ours / QuantLib | the worksheet function through its export |",
             "|---|---|---|---|---|"]
    picks = [("European value", "EURO", "european_value", "`blackFormula`"),
             ("European option", "EURO", "european_engine", "European engine"),
             ("Barrier", "BRRR", "barrier", "barrier engine"),
             ("Floating lookback", "LKBK", "lookback_floating", "lookback engine"),
             ("Compound", "CMPDV", "compound", "compound engine"),
             ("Rainbow, call on the maximum", "RBOW", "rainbow_stulz", "Stulz engine"),
             ("Cash-or-nothing", "DIGITAL", "digital", "European engine"),
             ("American, 1000 steps", "AMERB/1000", "binomial_trigeorgis/1000", "Trigeorgis tree"),
             ("Spread: our quadrature, Kirk", "SPRDOPT/rho0.5", "spread_kirk", "Kirk engine")]
    for title, row, pair, theirs in picks:
        o, q, ex = cpu(f"Pair/{pair}/ours"), cpu(f"Pair/{pair}/quantlib"), cpu("Export/" + row)
        if not (o and q and ex):
            continue
        lines.append(f"| {title} | {ns(o)} | {theirs} {ns(q)} | {o / q:.2f} | `{row.split('/')[0]}` {ns(ex)} |")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# What the profiles (perf, on this machine) showed where a target is missed.
WHY = """## Why the misses miss

- Closed forms against their transcendental calls (`HEAT`, `RBOW`, and near the line `WSPRD`,
  `QUANTO`, `DIGITAL`, `COMBOPT`, `BASVOL2d`, which cross 1.5 from run to run): the floor times each call on its own, independent calls overlapping in the pipeline;
  in a formula the calls form a chain (the log feeds d1, d1 feeds N(d1)) with square roots and
  divisions between them, which the floor does not count. Profiled, `HEAT` spends about 40 % in
  glibc's exp, 25 % in the normal polynomial and 17 % in its own square roots and divisions. Its
  value also pays for the density term that only its sensitivities read: the exp stays because
  the compiler must keep a call that can set errno. Making the value skip it would save one exp
  (about 4 ns) and keep the numbers; the rest is the formula's own arithmetic.
- `RBOW` beside Stulz's engine: the value makes three bivariate normals, which the quadrant
  reflections turn into about five four-by-four Drezner quadratures: 86 exps, 56 % of the time in
  glibc's exp and its call overhead, 25 % in the quadrature loop, whose exp calls force its
  inputs out of registers and back. Computing the sixteen exponents first and their exps after
  keeps the numbers bit for bit but gained less than the run-to-run noise (tried, not kept).
  Three times QuantLib's engine needs fewer exps: a six-point rule on the whole plane
  (Drezner-Wesolowsky 1990) or Genz's method, which change the numbers in the seventh digit.
- Frame cost of the result-array functions (`LKBK`, `ASN`, `ASV`): the frame allocates, fills
  with NaN and frees a 15-double block per call, as the add-in's design asks; malloc and free
  are most of the 20 to 40 ns. Range functions: most of their export-minus-model time is the
  emulated host serving `xlCoerce` and `xlFree` for each array (it copies the array and records
  the request), and about 0.1 µs the frame's zeroing of its 18 KB block of range arguments; a
  real host's coercion costs what it costs.
- The batch command line: a line of `EURO` costs about eleven times the export. Profiled, over a
  third of a line is parsing the formula (reading the number literals, and the value store's
  allocation of a host value per argument), the rest reading, printing the shortest round-trip
  decimal and the call itself. Within ten times would take a parser that reads numbers in place
  into reused host values.
- `dLKBK` (direct call) computes all eleven values of the lookback for RetType 0, ten times the
  model's one; the same RetType shortcut as the worksheet's `LKBK` would bring it to the model's
  cost.
"""

# Functions whose export computes more than the model row (all outputs, or every lattice).
EXTRA_WORK = {"COD"}
# Functions that take ranges: their frame coerces each array through the host.
RANGE_FUNCTIONS = {"ASTRIP", "ASTRIPMV", "YRSTRIP", "BASVOL", "BASVOLT", "BASCORR", "XCAP", "XCOL",
                   "XCOL2", "XCOL3", "SWAPTION", "SWAPTION1", "CMPASN"}

# What one export call computes beyond one model call, by function.
NOTES = {
    "AMER": "price and seven sensitivities",
    "AMERB": "the lattices its RetType needs: one for RetType 0 and 1",
    "ASN": "seven outputs, six by revaluation (the model row too)",
    "AGC": "one pass over the window's fixings",
    "CMPASN": "an average price value at every terminal node",
    "ASNSPRD": "one spread quadrature",
    "ASNSPRD2": "one spread quadrature",
    "XCAP": "one tree, caplets at every terminal node",
    "XCOL": "one tree",
    "XCOL2": "one tree",
    "XCOL3": "one tree",
    "SWAPTION": "price and every sensitivity",
    "SWAPTION1": "price and every sensitivity",
    "ASV": "seven outputs, six by revaluation",
    "LKBK": "the value alone for RetType 0 (seven outputs from eleven values otherwise)",
    "COD": "six outputs from seven values",
    "OSTRIP": "seven outputs per day",
    "OSTRIP2": "eleven outputs, eight strips",
    "WARRANT": "the value",
    "YRSTRIP": "daily options priced, sorted and allotted",
    "SPRDOPT": "one 55-node quadrature (110 with the blend near |rho| = 1)",
    "OSTRIPSPRD": "one spread quadrature a day",
    "RUZER": "two basket reductions and a spread quadrature",
    "IMPVOLAB": "a root search over 200-step lattices",
    "EIMPVOL": "a bisection on the three-term-normal value",
    "CMPDV": "a critical-price search and a bivariate normal",
    "BOST": "a bisection over strikes",
}

if __name__ == "__main__":
    main()
