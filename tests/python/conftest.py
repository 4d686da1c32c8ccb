"""Shared set-up for the Python package's tests: where the command line and the sources are."""
import os
import pathlib

import pytest

SOURCE = pathlib.Path(os.environ.get("QUENTAX_SOURCE", pathlib.Path(__file__).resolve().parents[2]))


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("QUENTAX_CLI", str(SOURCE / "build-test" / "quentax"))
    if not os.path.exists(path):
        pytest.fail("the quentax command line is not built: %s" % path)
    return path


@pytest.fixture(scope="session")
def source():
    return SOURCE
