"""Times the Python package on a book of one million EURO rows and prints the ratios:
quentax against the same C++ loop without Python (bench/book_bench.cpp, every RetType),
quentax on one thread against a vectorised numpy/SciPy Black-Scholes for the same prices, and
threads=2 against one thread.

    bench/book_bench.sh        (builds build-bench, then runs this with its quentax_bench)
"""
import json
import os
import subprocess
import sys
import time

import numpy as np
from scipy.special import ndtr

import quentax

ROWS = 1_000_000
GOLDEN = 0.6180339887498949
REPEATS = 7


def book():
    i = np.arange(ROWS, dtype=np.float64)
    return dict(Price=50.0 + 100.0 * np.fmod(i * GOLDEN, 1.0),
                Strike=60.0 + 80.0 * np.fmod(i * GOLDEN * 2.0, 1.0),
                IntRt=0.05, Yield=0.02,
                Vol=0.05 + 0.75 * np.fmod(i * GOLDEN * 3.0, 1.0),
                ExpDays=1.0 + 1499.0 * np.fmod(i * GOLDEN * 5.0, 1.0),
                OptType=np.arange(ROWS) % 2)


def best(f, clock=time.process_time):
    """The least time of several runs: processor time by default, which a machine shared with
    other work disturbs far less than elapsed time."""
    times = []
    for _ in range(REPEATS):
        start = clock()
        f()
        times.append(clock() - start)
    return min(times)


def black_scholes(Price, Strike, IntRt, Yield, Vol, ExpDays, OptType):
    T = ExpDays / 365.25
    root = Vol * np.sqrt(T)
    d1 = (np.log(Price / Strike) + (IntRt - Yield + 0.5 * Vol * Vol) * T) / root
    forward = Price * np.exp(-Yield * T)
    discounted = Strike * np.exp(-IntRt * T)
    call = forward * ndtr(d1) - discounted * ndtr(d1 - root)
    return np.where(OptType != 0, call, call - forward + discounted)  # put by parity


def cpp_loop_ms(bench_binary):
    out = subprocess.run([bench_binary, "--benchmark_filter=EuroBookLoop",
                          "--benchmark_format=json", "--benchmark_repetitions=%d" % REPEATS],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            ret = int(b["name"].split("/")[1])
            times[ret] = min(times.get(ret, float("inf")), b["cpu_time"])
    return times


def main():
    args = book()
    cpp = cpp_loop_ms(sys.argv[1])
    print("load average before: %.1f %.1f %.1f on %d cores" % (os.getloadavg() + (os.cpu_count(),)))
    print()
    print("| EURO, 10^6 rows, processor time | quentax (ms) | C++ loop (ms) | ratio |")
    print("|---|---|---|---|")
    for ret in range(9):
        t = best(lambda: quentax.EURO(**args, RetType=ret)) * 1e3
        print("| RetType %d | %.1f | %.1f | %.2f |" % (ret, t, cpp[ret], t / cpp[ret]))
    one = best(lambda: quentax.EURO(**args, RetType=0))
    numpy_time = best(lambda: black_scholes(**args))
    ours, theirs = quentax.EURO(**args, RetType=0), black_scholes(**args)
    print()
    print("| prices, 10^6 rows, processor time | time (ms) | ratio to numpy/SciPy |")
    print("|---|---|---|")
    print("| numpy/SciPy Black-Scholes (ndtr) | %.1f | 1.00 |" % (numpy_time * 1e3))
    print("| quentax.EURO, one thread | %.1f | %.2f |" % (one * 1e3, one / numpy_time))
    print("(largest difference between the two: %.2g)" % np.max(np.abs(ours - theirs)))
    # Elapsed time for the speed-up, and processor time beside it: on a shared machine a
    # process may get less than a core whatever its thread count, which the two together show.
    print()
    print("| quentax.EURO prices, 10^6 rows | elapsed (ms) | processor (ms) | speed-up |")
    print("|---|---|---|---|")
    elapsed = {}
    for threads in (1, 2):
        elapsed[threads] = best(lambda: quentax.EURO(**args, RetType=0, threads=threads), time.perf_counter)
        processor = best(lambda: quentax.EURO(**args, RetType=0, threads=threads))
        print("| threads=%d | %.1f | %.1f | %.2f |" % (threads, elapsed[threads] * 1e3, processor * 1e3,
                                                     elapsed[1] / elapsed[threads]))
    print("load average after: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
