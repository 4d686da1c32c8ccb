"""quentax.price over a pandas DataFrame."""
import numpy as np
import pandas as pd
import pytest

import quentax


def spread_book(n=200, seed=3):
    rng = np.random.default_rng(seed)
    frame = pd.DataFrame({
        "f1": rng.uniform(80, 120, n), "PriceB": rng.uniform(80, 120, n),
        "Strike": rng.uniform(-5, 5, n), "IntRt": 0.05, "VolA": rng.uniform(0.1, 0.5, n),
        "VolB": rng.uniform(0.1, 0.5, n), "Correl": rng.uniform(-0.9, 0.9, n),
        "ExpDays": rng.integers(1, 700, n), "OptType": rng.integers(0, 2, n),
        "note": ["book"] * n,
    }, index=pd.Index(rng.permutation(n) * 10, name="trade"))
    return frame


def test_a_frame_is_priced_row_by_row_with_its_index():
    frame = spread_book()
    got = quentax.price(frame, "SPRDOPT", RetType=0, PriceA="f1")
    assert isinstance(got, pd.Series) and got.name == "SPRDOPT"
    assert got.index.equals(frame.index) and got.dtype == np.float64
    want = quentax.SPRDOPT(frame.f1.to_numpy(), frame.PriceB, frame.Strike, 0.05, frame.VolA,
                           frame.VolB, frame.Correl, frame.ExpDays, frame.OptType, 0)
    assert got.to_numpy().tobytes() == want.tobytes()
    # Each row is the scalar call's value.
    row = frame.iloc[17]
    assert got.iloc[17] == quentax.SPRDOPT(row.f1, row.PriceB, row.Strike, 0.05, row.VolA, row.VolB,
                                           row.Correl, row.ExpDays, row.OptType, 0)
    # Threads change nothing; a one-row frame still gives a Series.
    assert quentax.price(frame, "SPRDOPT", RetType=0, PriceA="f1", threads=3).equals(got)
    assert len(quentax.price(frame.iloc[:1], "SPRDOPT", RetType=0, PriceA="f1")) == 1


def test_rows_that_cannot_be_priced():
    frame = spread_book(5)
    frame.loc[frame.index[1], "VolA"] = np.nan  # an empty cell
    frame["RetType"] = [0, 0, 17, 0, 1]          # 17 is out of range
    got = quentax.price(frame, "SPRDOPT", PriceA="f1")
    assert list(np.isnan(got.to_numpy())) == [False, True, True, False, False]
    codes = quentax.price(frame, "SPRDOPT", PriceA="f1", errors="codes")
    assert list(codes.iloc[1:3]) == ["#VALUE!", "#NUM!"] and codes.iloc[0] == got.iloc[0]
    with pytest.raises(quentax.WorksheetError, match="#VALUE!"):
        quentax.price(frame, "SPRDOPT", PriceA="f1", errors="raise")
    # Nullable columns: pd.NA is an empty cell too.
    frame["VolB"] = frame["VolB"].astype("Float64")
    frame.loc[frame.index[3], "VolB"] = pd.NA
    assert np.isnan(quentax.price(frame, "SPRDOPT", PriceA="f1").iloc[3])


@pytest.mark.parametrize("mapping, exception, words", [
    ({}, KeyError, "argument PriceA"),
    ({"PriceA": "f1"}, KeyError, "argument RetType"),
    ({"PriceA": "F1", "RetType": 0}, KeyError, "column 'F1'"),
    ({"PriceA": "note", "RetType": 0}, TypeError, "'note'"),
    ({"PriceA": "f1", "RetType": 0, "Vol": 0.2}, TypeError, "no argument Vol"),
])
def test_bad_mappings(mapping, exception, words):
    with pytest.raises(exception) as e:
        quentax.price(spread_book(3), "SPRDOPT", **mapping)
    assert words in str(e.value)
    with pytest.raises(ValueError, match="NOSUCH"):
        quentax.price(spread_book(3), "NOSUCH")


def test_range_arguments_take_one_sequence_for_the_book():
    frame = pd.DataFrame({"CfStrike": [0.04, 0.05, 0.06], "OptType": [1, 0, 1]})
    ranges = dict(Price_rng=[0.05, 0.052, 0.054], IntRt_rng=[0.05] * 3, Vol_rng=[0.2, 0.21, 0.22],
                  ExpDays_rng=[30, 61, 91], Qty_rng=[1, 1, 1])
    rest = dict(StripVol=0.2, CompStrike=0.01, OptExpDays=20, OptIntRt=0.05, RetType=0, Tsteps=50)
    got = quentax.price(frame, "XCAP", **ranges, **rest)
    assert list(got) == [quentax.XCAP(**ranges, **rest, CfStrike=k, OptType=t)
                         for k, t in zip(frame.CfStrike, frame.OptType)]
    with pytest.raises(TypeError, match="Price_rng"):
        quentax.price(frame.assign(p=0.05), "XCAP", **{**ranges, "Price_rng": "p"}, **rest)
