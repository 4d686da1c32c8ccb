"""QUENTAX pricing models over whole books.

Every worksheet function of the add-in is a function of the same name here, taking the
registered argument names by keyword or by position::

    import quentax
    quentax.EURO(Price=100, Strike=100, IntRt=0.05, Yield=0.02, Vol=0.2,
                 ExpDays=365.25, OptType=1, RetType=0)          # 9.22699398842935

Numeric arguments broadcast as numpy arrays do; the result is a float64 array of the broadcast
shape, or a float when every argument is a scalar. Leading range arguments (XCAP's Price_rng,
...) take one sequence or 1-D/2-D array for the whole call, read row by row as the spreadsheet
reads a block. An argument left out, None or NaN is an empty cell; an infinity is a cell showing
#NUM!. The values are the add-in's own, bit for bit.

A scalar call that a cell would show as an error raises WorksheetError, whose text is the
cell's literal (#NUM!, #VALUE!). An array call returns NaN in place of each error, unless
errors="raise" (raise on the first) or errors="codes" (an object array with the literal in place
of each failed value). threads=N splits a large call over N threads with identical results.

quentax.price prices a pandas DataFrame, quentax.dask.price a Dask DataFrame.
"""

import importlib
import inspect
import keyword
import re

import numpy as np

from . import _core

__all__ = ["WorksheetError", "price", "functions"]

_ERROR_MODES = ("nan", "raise", "codes")
MAX_THREADS = 256  # more would only cost thread start-ups


class WorksheetError(ArithmeticError):
    """A value the spreadsheet would show as an error; str() is the cell's literal."""

    def __init__(self, literal, code, index=None):
        super().__init__(literal)
        self.literal = literal
        self.code = code
        self.index = index  # position of the failed value in an array call

    def __str__(self):
        return self.literal

    def __reduce__(self):  # survives the trip back from a worker process
        return WorksheetError, (self.literal, self.code, self.index)


def _literal(code):
    return _core.error_literal(int(code)) or "#ERR%d" % code


def _python_name(name):
    name = re.sub(r"\W", "_", name)
    return name + "_" if keyword.iskeyword(name) or not name.isidentifier() else name


def _numbers(function, name, value):
    """value as a float64 array; TypeError or ValueError naming the argument."""
    try:
        array = np.asarray(value)
    except (ValueError, TypeError) as e:
        raise ValueError("%s: argument %s is not a regular array (%s)" % (function, name, e)) from None
    if array.dtype.kind not in "iuf":
        raise TypeError("%s: argument %s takes numbers, not %s" % (function, name,
                        type(value).__name__ if array.ndim == 0 else "an array of " + str(array.dtype)))
    return array


def _range(function, name, value):
    """A leading range argument: None, a direct value (0-d) or a 2-D block, row by row."""
    if value is None:
        return None
    array = _numbers(function, name, value).astype(np.float64, copy=False)
    if array.ndim == 1:
        array = array.reshape(1, -1)
    if array.ndim > 2:
        raise ValueError("%s: argument %s is a range of at most two dimensions, not %d"
                         % (function, name, array.ndim))
    if array.size == 0:
        raise ValueError("%s: argument %s is an empty range" % (function, name))
    return np.ascontiguousarray(array)


def _finish(function, values, codes, shape, errors):
    if shape == ():
        if codes[0] != -1:
            raise WorksheetError(_literal(codes[0]), int(codes[0]))
        return float(values[0])
    if errors == "nan":
        return values.reshape(shape)
    failed = codes != -1
    if errors == "raise" and failed.any():
        first = int(np.flatnonzero(failed)[0])
        raise WorksheetError(_literal(codes[first]), int(codes[first]),
                             np.unravel_index(first, shape))
    if errors == "codes":
        out = values.astype(object)
        for i in np.flatnonzero(failed):
            out[i] = _literal(codes[i])
        return out.reshape(shape)
    return values.reshape(shape)


def _call(info, values, threads, errors, shape=()):
    """Prices one call; values holds one entry per argument (None for an empty one), and the
    result has at least the given shape."""
    function, names, k = info["name"], info["arguments"], info["range_args"]
    if errors not in _ERROR_MODES:
        raise ValueError("errors must be one of %s, not %r" % (", ".join(_ERROR_MODES), errors))
    if (isinstance(threads, bool) or not isinstance(threads, (int, np.integer))
            or not 1 <= threads <= MAX_THREADS):
        raise ValueError("threads must be a whole number from 1 to %d, not %r" % (MAX_THREADS, threads))
    leading = [_range(function, names[i], values[i]) for i in range(k)]
    scalars = [None if v is None else _numbers(function, names[k + i], v)
               for i, v in enumerate(values[k:])]
    given = [(names[k + i], a) for i, a in enumerate(scalars) if a is not None]
    try:
        shape = np.broadcast_shapes(shape, *(a.shape for _, a in given))
    except ValueError:
        raise ValueError("%s: the shapes of %s do not broadcast together" % (
            function, ", ".join("%s %s" % (n, a.shape) for n, a in given if a.ndim > 0))) from None
    rows = int(np.prod(shape, dtype=np.int64))
    columns = []
    for a in scalars:
        # Whole numbers go as int64 and are converted row by row, saving a converted copy.
        if a is not None:
            a = a.astype(np.int64 if a.dtype.kind in "iu" and a.dtype != np.uint64 else np.float64,
                         copy=False)
        if a is None:
            columns.append(None)
        elif a.size == 1:
            columns.append(np.ascontiguousarray(a.reshape(1)))
        elif a.shape == shape:
            columns.append(np.ascontiguousarray(a).reshape(-1))
        else:
            columns.append(np.ascontiguousarray(np.broadcast_to(a, shape)).reshape(-1))
    if rows == 0:
        return _finish(function, np.empty(0), np.empty(0, np.int16), shape, errors)
    values, codes = _core.price(function, leading, columns, rows, int(threads))
    return _finish(function, values, codes, shape, errors)


def _make(info):
    names = [_python_name(n) for n in info["arguments"]]
    parameters = [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD, default=None)
                  for n in names]
    parameters += [inspect.Parameter("threads", inspect.Parameter.KEYWORD_ONLY, default=1),
                   inspect.Parameter("errors", inspect.Parameter.KEYWORD_ONLY, default="nan")]
    signature = inspect.Signature(parameters)

    def worksheet_function(*args, **kwargs):
        bound = signature.bind(*args, **kwargs)
        bound.apply_defaults()
        arguments = bound.arguments
        return _call(info, [arguments[n] for n in names], arguments["threads"], arguments["errors"])

    worksheet_function.__name__ = worksheet_function.__qualname__ = info["name"]
    worksheet_function.__signature__ = signature
    worksheet_function.__module__ = __name__
    worksheet_function.__doc__ = _docstring(info)
    worksheet_function.info = info
    return worksheet_function


def _docstring(info):
    """The function's description when it has one; its registered arguments and help otherwise."""
    lines = ["%s(%s)" % (info["name"], info["argument_text"]), ""]
    d = info.get("description")
    if not d:
        return "\n".join(lines + [info["help"].strip()])
    lines += [d["purpose"], "", "Parameters", "----------"]
    for name, meaning in d["arguments"]:
        lines.append("%s : %s" % (name, meaning))
    for argument, codes in d["codes"]:
        lines += ["", "%s codes" % argument, "-" * (len(argument) + 6)]
        lines += ["%s : %s" % code for code in codes]
    for title, entries in (("Refuses", d["refusals"]), ("Notes", d["notes"])):
        if entries:
            lines += ["", title, "-" * len(title)] + list(entries)
    if d["example"]:
        lines += ["", "Example", "-------", d["example"]]
    return "\n".join(lines)


_FUNCTIONS = {}
for _info in _core.functions():
    _FUNCTIONS[_info["name"]] = _make(_info)
    globals()[_info["name"]] = _FUNCTIONS[_info["name"]]
    __all__.append(_info["name"])
del _info


def functions():
    """The names of the worksheet functions, in registration order."""
    return list(_FUNCTIONS)


def _lookup(function):
    try:
        return _FUNCTIONS[function]
    except KeyError:
        raise ValueError("unknown worksheet function %r" % (function,)) from None


def _column(frame, function, name, column):
    """A frame column as float64 (NaN for a missing value); TypeError naming it otherwise."""
    import pandas as pd

    series = frame[column]
    if pd.api.types.is_bool_dtype(series.dtype) or not pd.api.types.is_numeric_dtype(series.dtype):
        raise TypeError("%s: argument %s: column %r holds %s, not numbers"
                        % (function, name, column, series.dtype))
    return series.to_numpy(dtype=np.float64, na_value=np.nan)


def _frame_arguments(columns, function, mapping):
    """Which column or constant each argument takes: KeyError naming a missing one."""
    f = _lookup(function)
    names = list(f.__signature__.parameters)[:-2]
    unknown = set(mapping) - set(names)
    if unknown:
        raise TypeError("%s has no argument %s" % (function, ", ".join(sorted(unknown))))
    plan = []
    for i, name in enumerate(names):
        source = mapping.get(name, name)
        if isinstance(source, str):
            if source not in columns:
                what = "argument %s" % name if source == name else "column %r (for %s)" % (source, name)
                raise KeyError("%s: no %s in the frame" % (function, what))
            if i < f.info["range_args"]:
                raise TypeError("%s: range argument %s takes one sequence for every row, not a column"
                                % (function, name))
            plan.append(("column", source))
        else:
            plan.append(("value", source))
    return f, names, plan


def _price_frame(frame, function, plan, names, f, errors, threads):
    import pandas as pd

    values = [_column(frame, function, n, source) if kind == "column" else source
              for n, (kind, source) in zip(names, plan)]
    result = _call(f.info, values, threads, errors, shape=(len(frame),))
    return pd.Series(result, index=frame.index, name=function)


def price(frame, function, *, errors="nan", threads=1, **arguments):
    """Prices every row of a pandas DataFrame with a worksheet function.

    An argument comes from the column of its own name unless mapped: a string names a column, a
    number (or None, an empty cell) is a constant for every row, and a range argument takes one
    sequence. Returns a float64 Series aligned with the frame's index, NaN where a cell would
    show an error (errors="raise" and errors="codes" as for the functions themselves).
    A missing argument or column is a KeyError naming it.
    """
    f, names, plan = _frame_arguments(frame.columns, function, arguments)
    return _price_frame(frame, function, plan, names, f, errors, threads)


def __getattr__(name):
    if name == "dask":
        return importlib.import_module(".dask", __name__)
    raise AttributeError("module %r has no attribute %r" % (__name__, name))
