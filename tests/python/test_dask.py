"""quentax.dask.price on a real distributed LocalCluster with worker processes."""
import os

import numpy as np
import pandas as pd
import pytest

import quentax
import quentax.dask

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


def mixed_book(n, seed=11):
    rng = np.random.default_rng(seed)
    return pd.DataFrame({
        "Price": rng.uniform(50, 150, n), "Strike": rng.uniform(60, 140, n),
        "IntRt": rng.uniform(0, 0.08, n), "Yield": rng.uniform(0, 0.05, n),
        "Vol": rng.uniform(0.05, 0.8, n), "ExpDays": rng.uniform(1, 1500, n),
        "OptType": rng.integers(0, 2, n), "RetType": rng.integers(0, 10, n),  # 9 is out of range
    }, index=pd.RangeIndex(n) * 3)


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0", silence_logs=40) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_a_cluster_prices_the_book_bit_for_bit(client):
    worker_pids = set(client.run(os.getpid).values())
    assert len(worker_pids) == 2 and os.getpid() not in worker_pids
    frame = mixed_book(5000)
    book = dd.from_pandas(frame, npartitions=6)
    for function in ("EURO", "AMER"):
        lazy = quentax.dask.price(book, function, Vol="Vol")
        got = lazy.compute()
        want = quentax.price(frame, function)
        assert got.index.equals(frame.index) and got.name == function
        assert got.to_numpy().tobytes() == want.to_numpy().tobytes()
    codes = quentax.dask.price(book, "EURO", errors="codes").compute()
    assert list(codes[frame.RetType == 9].unique()) == ["#NUM!"]
    with pytest.raises(quentax.WorksheetError, match="#NUM!"):
        quentax.dask.price(book, "EURO", errors="raise").compute()


def test_bad_mappings_are_found_before_anything_runs():
    book = dd.from_pandas(mixed_book(10).drop(columns="Vol").assign(s="x"), npartitions=2)
    with pytest.raises(KeyError, match="argument Vol"):
        quentax.dask.price(book, "EURO")
    with pytest.raises(TypeError, match="'s'"):
        quentax.dask.price(book, "EURO", Vol="s")


def test_the_example_runs(source):
    import subprocess
    import sys
    run = subprocess.run([sys.executable, str(source / "examples" / "book_dask.py"), "3000"],
                         capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, run.stderr
    assert "3000 options" in run.stdout and "rows per second, 0 errors" in run.stdout
