"""The Python client as a real caller: every point of the twins file priced through
python/quentax.py and compared with the command line on the worksheet twin, the published
European example, and refusals raising QuentaxError.

python_client_test.py LIBRARY HEADER CLI TWINS
"""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "python"))
import quentax  # noqa: E402


def parse_call(text):
    """NAME(1,2,{3,4}) -> ("NAME", [1.0, 2.0, [3.0, 4.0]])."""
    name, _, rest = text.partition("(")
    args, depth, item = [], 0, ""
    for c in rest[:-1] + ",":
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        if c == "," and depth == 0:
            args.append([float(x) for x in item[1:-1].split(",")] if item.startswith("{")
                        else float(item))
            item = ""
        else:
            item += c
    return name, args


def main():
    library, header, cli, twins = sys.argv[1:5]
    q = quentax.Library(library, header=header)
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    pairs = []
    with open(twins) as lines:
        for line in lines:
            words = line.split()
            if words and not words[0].startswith("#"):
                pairs.append((words[0], words[1]))
    worksheet = subprocess.run([cli, "-"], input="\n".join(w for _, w in pairs) + "\n",
                               capture_output=True, text=True, check=True).stdout.split("\n")
    covered = set()
    for (direct, formula), cell in zip(pairs, worksheet):
        name, args = parse_call(direct)
        covered.add(name)
        value = getattr(q, name)(*args)
        check(value == float(cell), "%s gave %r, %s gave %s" % (direct, value, formula, cell))
    check(covered == set(q.exports), "twins cover %s, the header declares %s"
          % (sorted(covered), sorted(q.exports)))

    euro = q.dEURO(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0)
    check(abs(euro - 9.22699398842935) < 1e-12, "dEURO example gave %r" % euro)

    for name, args in [("dEURO", (100, 100, 0.05, 0.02, 0.2, 365.25, 1, 9)),
                       ("dSPRDOPT", (100, 95, 5, 0.05, 0.3, 0.25, math.nan, 1, 1, 0)),
                       ("dCMPDV", (100, 5, 100, 91.3125, 365.25, 0.05, 0.02, 0.2, 0.25, 1, 7))]:
        try:
            getattr(q, name)(*args)
            failures.append("%s%r was not refused" % (name, args))
        except quentax.QuentaxError as refusal:
            check(name in str(refusal), "the refusal does not name %s: %s" % (name, refusal))

    for failure in failures:
        print("FAIL:", failure)
    print("%d exports, %d points compared with the command line, %d failures"
          % (len(q.exports), len(pairs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
