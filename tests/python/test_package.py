"""The package's own rules: signatures, broadcasting, errors, ranges, threads and bad input."""
import inspect
import math

import numpy as np
import pytest

import quentax

EURO_ARGS = dict(Price=100.0, Strike=100.0, IntRt=0.05, Yield=0.02, Vol=0.2, ExpDays=365.25,
                 OptType=1, RetType=0)


def test_every_registered_function_is_there_with_its_argument_names():
    names = quentax.functions()
    assert {"EURO", "xEURO", "SPRDOPT", "XCAP", "AMER"} <= set(names)
    params = list(inspect.signature(quentax.EURO).parameters)
    assert params == list(EURO_ARGS) + ["threads", "errors"]
    assert quentax.EURO(**EURO_ARGS) == quentax.EURO(*EURO_ARGS.values()) == 9.22699398842935
    assert "Price, Strike" in quentax.EURO.__doc__


def test_docstrings_come_from_the_descriptions():
    for name in quentax.functions():
        f = getattr(quentax, name)
        if f.info["description"] is None:
            continue  # a function without a description shows its registered help
        doc = f.__doc__
        assert f.info["description"]["purpose"] in doc
        for argument in f.info["arguments"]:
            assert "\n%s : " % argument in doc, (name, argument)
    assert "RetType codes" in quentax.EURO.__doc__ and "Refuses" in quentax.EURO.__doc__


def test_broadcasting_gives_each_cell_its_scalar_value():
    prices = np.array([80.0, 100.0, 120.0])
    ret = np.array([[0], [1], [9]])
    got = quentax.EURO(**{**EURO_ARGS, "Price": prices, "RetType": ret})
    assert got.shape == (3, 3) and got.dtype == np.float64
    for i in range(3):
        for j in range(3):
            args = {**EURO_ARGS, "Price": prices[j], "RetType": ret[i, 0]}
            if ret[i, 0] == 9:
                assert math.isnan(got[i, j])
            else:
                assert got[i, j] == quentax.EURO(**args)
    assert quentax.EURO(**{**EURO_ARGS, "Price": np.array([], float)}).shape == (0,)


def test_error_modes():
    ret = [0, 9, 1, 12]
    with pytest.raises(quentax.WorksheetError) as e:
        quentax.EURO(**{**EURO_ARGS, "RetType": 9})
    assert str(e.value) == "#NUM!"
    with pytest.raises(quentax.WorksheetError) as e:
        quentax.EURO(**{**EURO_ARGS, "RetType": ret}, errors="raise")
    assert str(e.value) == "#NUM!" and e.value.index == (1,)
    codes = quentax.EURO(**{**EURO_ARGS, "RetType": ret}, errors="codes")
    assert codes.dtype == object and list(codes[[1, 3]]) == ["#NUM!", "#NUM!"]
    assert codes[0] == quentax.EURO(**EURO_ARGS)
    # An empty argument (left out, None or NaN) is #VALUE!, an infinity a cell showing #NUM!.
    for missing in ({"Vol": None}, {"Vol": math.nan}):
        with pytest.raises(quentax.WorksheetError, match="#VALUE!"):
            quentax.EURO(**{**EURO_ARGS, **missing})
    with pytest.raises(quentax.WorksheetError, match="#VALUE!"):
        quentax.EURO(100, 100)
    with pytest.raises(quentax.WorksheetError, match="#NUM!"):
        quentax.EURO(**{**EURO_ARGS, "Vol": math.inf})
    with pytest.raises(ValueError, match="errors"):
        quentax.EURO(**EURO_ARGS, errors="ignore")


@pytest.mark.parametrize("bad, exception, words", [
    ({"Price": "100"}, TypeError, "Price"),
    ({"Vol": [0.2, "x"]}, TypeError, "Vol"),
    ({"OptType": True}, TypeError, "OptType"),
    ({"Vol": [[0.2, 0.3], [0.4]]}, ValueError, "Vol"),
    ({"Price": [1.0, 2.0], "Strike": [1.0, 2.0, 3.0]}, ValueError, "Price (2,), Strike (3,)"),
])
def test_bad_input_is_a_python_error_naming_the_argument(bad, exception, words):
    with pytest.raises(exception) as e:
        quentax.EURO(**{**EURO_ARGS, **bad})
    assert words in str(e.value)
    with pytest.raises(TypeError):
        quentax.EURO(**EURO_ARGS, Pirce=1)
    for threads in (0, 10**6, 1.5):
        with pytest.raises(ValueError, match="threads"):
            quentax.EURO(**EURO_ARGS, threads=threads)


XCAP_RANGES = dict(Price_rng=[0.05, 0.052, 0.054], IntRt_rng=[0.05, 0.05, 0.05],
                   Vol_rng=[0.2, 0.21, 0.22], ExpDays_rng=[30, 61, 91], Qty_rng=[1, 1, 1])
XCAP_REST = dict(StripVol=0.2, CfStrike=0.05, CompStrike=0.01, OptExpDays=20, OptIntRt=0.05,
                 OptType=1, RetType=0, Tsteps=50)


def test_range_arguments_are_read_as_the_host_reads_a_block():
    row = quentax.XCAP(**XCAP_RANGES, **XCAP_REST)
    column = quentax.XCAP(**{k: np.array(v).reshape(-1, 1) for k, v in XCAP_RANGES.items()},
                          **XCAP_REST)
    assert row == column and math.isfinite(row)
    # A two-dimensional block is passed over and the pattern refuses the call; so does an
    # empty cell inside a range; 257 cells are too many.
    for bad in ([[0.05, 0.05], [0.05, 0.05]], [0.05, math.nan, 0.05], [0.05] * 257):
        with pytest.raises(quentax.WorksheetError, match="#VALUE!"):
            quentax.XCAP(**{**XCAP_RANGES, "Price_rng": bad}, **XCAP_REST)
    # The scalar arguments broadcast; the ranges are the same for every row.
    strikes = np.array([0.04, 0.05, 0.06])
    many = quentax.XCAP(**XCAP_RANGES, **{**XCAP_REST, "CfStrike": strikes})
    assert many[1] == row
    assert [quentax.XCAP(**XCAP_RANGES, **{**XCAP_REST, "CfStrike": s}) for s in strikes] == list(many)
    with pytest.raises(ValueError, match="Price_rng"):
        quentax.XCAP(**{**XCAP_RANGES, "Price_rng": np.zeros((2, 2, 2))}, **XCAP_REST)


def test_threads_give_the_one_thread_values():
    rng = np.random.default_rng(7)
    n = 20001
    spread = dict(PriceA=rng.uniform(80, 120, n), PriceB=rng.uniform(80, 120, n),
                  Strike=rng.uniform(-10, 10, n), IntRt=0.05, VolA=rng.uniform(0.1, 0.5, n),
                  VolB=rng.uniform(0.1, 0.5, n), Correl=rng.uniform(-0.9, 0.9, n),
                  ExpDays=rng.uniform(1, 700, n), OptType=rng.integers(0, 2, n),
                  RetType=rng.integers(0, 18, n))
    one = quentax.SPRDOPT(**spread, errors="codes")
    for threads in (2, 5):
        many = quentax.SPRDOPT(**spread, threads=threads, errors="codes")
        assert all((a == b) if isinstance(a, str) else np.float64(a).tobytes() == np.float64(b).tobytes()
                   for a, b in zip(one, many))
    assert {"#NUM!"} == {v for v in one if isinstance(v, str)}  # RetType 17
    amer = dict(Price=rng.uniform(50, 150, n), Strike=100, IntRt=0.05, Yield=0.03,
                Vol=rng.uniform(0.1, 0.6, n), ExpDays=rng.uniform(1, 1000, n),
                OptType=rng.integers(0, 22, n), RetType=rng.integers(0, 8, n))
    assert quentax.AMER(**amer).tobytes() == quentax.AMER(**amer, threads=3).tobytes()
