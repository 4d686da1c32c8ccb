"""Python client of QuentaxDLL, the direct-call library of the QUENTAX pricing models.

Standard library only (ctypes). Every export of the library is declared from the library's C
header, QuentaxDLL.h, which the build generates from the library's own declarations, and is
offered as a method of the same name without its status pointer:

    import quentax
    q = quentax.Library("build-test/libQuentaxDLL.so")
    q.dEURO(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0)     # 9.22699398842935

Arrays are passed as Python sequences. A call the library refuses (status -1) raises
QuentaxError.
"""

import ctypes
import os
import re

__all__ = ["Library", "QuentaxError"]


class QuentaxError(ValueError):
    """The library refused the call: status -1.0 (arguments out of range, or no finite result)."""


_TYPES = {
    "double": ctypes.c_double,
    "int": ctypes.c_int,
    "const double*": ctypes.POINTER(ctypes.c_double),
    "const int*": ctypes.POINTER(ctypes.c_int),
    "double*": ctypes.POINTER(ctypes.c_double),
}
_PROTOTYPE = re.compile(r"^QX_DLL_API double QX_DLL_CALL (\w+)\((.*)\);$")
_PARAM = re.compile(r"^(const double\*|const int\*|double\*|double|int) (\w+)$")


def read_prototypes(header):
    """The exports in the header: a list of (name, [(C type, parameter name), ...])."""
    prototypes = []
    with open(header, encoding="ascii") as lines:
        for line in lines:
            found = _PROTOTYPE.match(line.strip())
            if not found:
                continue
            params = []
            for text in found.group(2).split(", "):
                param = _PARAM.match(text)
                if not param:
                    raise ValueError("cannot read parameter %r of %s" % (text, found.group(1)))
                params.append((param.group(1), param.group(2)))
            prototypes.append((found.group(1), params))
    return prototypes


def _find_header(library_path):
    here = os.path.dirname(os.path.abspath(library_path))
    for candidate in (os.path.join(here, "include", "QuentaxDLL.h"),
                      os.path.join(here, os.pardir, "include", "QuentaxDLL.h")):
        if os.path.exists(candidate):
            return candidate
    raise FileNotFoundError("QuentaxDLL.h not found beside %s; pass header=" % library_path)


class _Export:
    def __init__(self, function, name, params):
        self._function = function
        self.name = name
        self.params = params[:-1]  # the status pointer is the client's own
        self.__doc__ = "%s(%s)" % (name, ", ".join(p for _, p in self.params))

    def __call__(self, *args):
        if len(args) != len(self.params):
            raise TypeError("%s takes %d arguments (%d given)"
                            % (self.name, len(self.params), len(args)))
        converted = []
        for (ctype, pname), value in zip(self.params, args):
            if ctype == "const double*":
                value = (ctypes.c_double * len(value))(*value)
            elif ctype == "const int*":
                value = (ctypes.c_int * len(value))(*(int(v) for v in value))
            elif ctype == "int":
                value = int(value)
            else:
                value = float(value)
            converted.append(value)
        status = ctypes.c_double(0.0)
        result = self._function(*converted, ctypes.byref(status))
        if status.value == -1.0:
            raise QuentaxError("%s%r: status -1, the arguments were refused or no finite result "
                               "came out" % (self.name, tuple(args)))
        return result


class Library:
    """QuentaxDLL loaded from path, with every export of its header as a method."""

    def __init__(self, path, header=None):
        loader = ctypes.WinDLL if os.name == "nt" else ctypes.CDLL  # standard call on Windows
        self._dll = loader(path)
        self.exports = {}
        for name, params in read_prototypes(header or _find_header(path)):
            function = getattr(self._dll, name)
            function.argtypes = [_TYPES[ctype] for ctype, _ in params]
            function.restype = ctypes.c_double
            self.exports[name] = _Export(function, name, params)
            setattr(self, name, self.exports[name])
