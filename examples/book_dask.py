"""Prices a book of a million mixed options (calls and puts, European and American, every
sensitivity) on a Dask cluster of two worker processes, and prints rows per second.

    PYTHONPATH=build/python /usr/bin/python3 examples/book_dask.py [ROWS] [SCHEDULER]

With a scheduler address (tcp://host:8786) the book runs on that cluster instead of a local one.
"""
import sys
import time

import dask
import dask.dataframe as dd
import distributed
import numpy as np
import pandas as pd

import quentax
import quentax.dask


def make_book(rows, partitions, seed=2024):
    """The book, generated partition by partition where it is priced."""
    def partition(i):
        rng = np.random.default_rng([seed, i])
        n = rows * (i + 1) // partitions - rows * i // partitions
        return pd.DataFrame({
            "Price": rng.uniform(50, 150, n), "Strike": rng.uniform(60, 140, n),
            "IntRt": rng.uniform(0.0, 0.08, n), "Yield": rng.uniform(0.0, 0.05, n),
            "Vol": rng.uniform(0.05, 0.8, n), "ExpDays": rng.uniform(1, 1500, n),
            "OptType": rng.integers(0, 2, n), "RetType": rng.integers(0, 8, n),
            "American": rng.random(n) < 0.3,
        }, index=pd.RangeIndex(rows * i // partitions, rows * (i + 1) // partitions))
    return dd.from_map(partition, range(partitions))


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    if len(sys.argv) > 2:
        client = distributed.Client(sys.argv[2])
    else:
        cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                           dashboard_address=":0", silence_logs=40)
        client = distributed.Client(cluster)
    book = make_book(rows, partitions=16)
    european = quentax.dask.price(book[~book.American], "EURO")
    american = quentax.dask.price(book[book.American], "AMER")
    start = time.perf_counter()
    european, american = dask.compute(european, american)
    elapsed = time.perf_counter() - start
    priced = len(european) + len(american)
    failed = int(european.isna().sum() + american.isna().sum())
    print("%d options (%d European, %d American) generated and priced in %.2f s: %.0f rows per second, %d errors"
          % (priced, len(european), len(american), elapsed, priced / elapsed, failed))
    client.close()


if __name__ == "__main__":
    main()
