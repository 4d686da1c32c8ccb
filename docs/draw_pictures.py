#!/usr/bin/python3
"""Draws one picture a model family for the reference page: the value and the delta of a
representative call against the underlying price, the strike marked, every number computed by
the add-in through the quentax command line.

    /usr/bin/python3 docs/draw_pictures.py [path/to/quentax]     (default build-test/quentax)

Needs matplotlib (Debian: python3-matplotlib). Run it again when a family's model changes, and
commit docs/pictures/*.png with docs/functions.md.
"""
import os
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRIKE = 100.0
PRICES = [60 + 0.5 * i for i in range(161)]

# family: (title, formula with {S} for the underlying price and {R} for RetType, delta RetType)
FAMILIES = {
    "vanilla": ("AMER: American call, 1 year, vol 20%",
                "AMER({S},100,0.05,0.02,0.2,365.25,1,{R})", 1),
    "asian": ("ASN: average price call, 90 of 120 days still to fix",
              "ASN({S},100,0.05,0.3,100,120,30,0.0027,0.2464,1,{R})", 1),
    "twoasset": ("SPRDOPT: spread call on A - B, B at 50, strike 100",
                 "SPRDOPT({S}+50,50,100,0.05,0.3,0.3,0.5,182,1,{R})", 1),
    "path": ("BRRR: down-and-out call, barrier 80, 6 months",
             "BRRR({S},100,0.05,0.02,0.25,182,80,0,1,0,{R})", 1),
    "rates": ("XCAP: call on a 3-month cap at 100, futures from the price",
              "XCAP({{{S},{S},{S}}},{{0.05,0.05,0.05}},{{0.3,0.3,0.3}},{{120,150,180}},"
              "{{1,1,1}},0.2,100,2,60,0.05,1,{R},50)", 1),
}


def evaluate(quentax, formulas):
    out = subprocess.run([quentax, "-"], input="\n".join(formulas) + "\n", capture_output=True,
                         text=True, check=False).stdout.split("\n")
    return [float(x) if x and not x.startswith("#") else float("nan") for x in out[:len(formulas)]]


def draw(quentax, family, title, formula, delta_type):
    def calls(ret):
        return [formula.replace("{S}+50", repr(s + 50)).replace("{S}", repr(s))
                .replace("{R}", str(ret)).replace("{{", "{").replace("}}", "}") for s in PRICES]

    values = evaluate(quentax, calls(0))
    deltas = evaluate(quentax, calls(delta_type))
    fig, value_axis = plt.subplots(figsize=(7, 3.6), dpi=100)
    value_axis.plot(PRICES, values, color="tab:blue", label="value")
    value_axis.set_xlabel("underlying price" + (" A - B" if family == "twoasset" else ""))
    value_axis.set_ylabel("value", color="tab:blue")
    delta_axis = value_axis.twinx()
    delta_axis.plot(PRICES, deltas, color="tab:orange", label="delta")
    delta_axis.set_ylabel("delta", color="tab:orange")
    value_axis.axvline(STRIKE, color="grey", linestyle="--", linewidth=1)
    value_axis.annotate("strike", (STRIKE, 0), xytext=(4, 4), textcoords="offset points",
                        color="grey")
    value_axis.set_title(title, fontsize=10)
    fig.tight_layout()
    fig.savefig(os.path.join(ROOT, "docs", "pictures", family + ".png"), metadata={"Software": None})
    plt.close(fig)


def main():
    quentax = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-test", "quentax")
    os.makedirs(os.path.join(ROOT, "docs", "pictures"), exist_ok=True)
    for family, (title, formula, delta_type) in FAMILIES.items():
        draw(quentax, family, title, formula, delta_type)


if __name__ == "__main__":
    main()
