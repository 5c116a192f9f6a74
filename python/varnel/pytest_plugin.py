"""The varnel pytest plugin: the lab, mesh and snapshot fixtures and --varnel-update.

Installed with the package (a pytest11 entry point); from the build tree: pytest -p varnel.pytest_plugin.
"""

import os
import re
import tempfile
from pathlib import Path

import numpy
import pytest

import varnel
from varnel import _varnel

UPDATE_OPTION = "--varnel-update"
WROTE = "varnel-wrote"


def pytest_addoption(parser):
    group = parser.getgroup("varnel")
    group.addoption(UPDATE_OPTION, action="store_true", default=False,
                    help="write new and changed snapshot pictures instead of failing")


@pytest.fixture
def lab():
    """A fresh device for the test, as a scenario file without a start."""
    return varnel.Lab()


@pytest.fixture
def mesh(request):
    """mesh(path_or_yaml, **options): a varnel.Mesh, closed when the test ends. A relative path is
    looked up from the working folder, then beside the test file."""
    opened = []

    def open_mesh(path_or_yaml, **options):
        text = str(path_or_yaml)
        if "\n" not in text and ":" not in text and not Path(text).exists():
            beside = request.node.path.parent / text
            if beside.exists():
                text = str(beside)
        opened.append(varnel.Mesh(text, **options))
        return opened[-1]

    yield open_mesh
    for each in opened:
        each.close()


class Snapshots:
    """snapshot(device, "name"): the device's frame against
    snapshots/<test file stem>/<test name>-<name>.png beside the test file."""

    def __init__(self, request):
        self._request = request
        self._update = request.config.getoption(UPDATE_OPTION)
        test_file = request.node.path
        self.folder = test_file.parent / "snapshots" / test_file.stem
        self._test = _file_word(request.node.name)

    def __call__(self, device, name):
        stored = self.folder / f"{self._test}-{_file_word(name)}.png"
        actual = device.frame
        expected = _varnel._read_snapshot(str(stored))
        if expected is not None and numpy.array_equal(expected, actual):
            return
        if self._update:
            _write_atomically(stored, device.png())
            self._request.node.user_properties.append((WROTE, str(stored)))
            return
        if expected is None:
            pytest.fail(f"snapshot {name!r}: no stored picture {stored}; "
                        f"write it with: pytest {UPDATE_OPTION}", pytrace=False)
        actual_path = stored.with_suffix(".actual.png")
        diff_path = stored.with_suffix(".diff.png")
        _write_atomically(actual_path, device.png())
        _varnel._write_diff(expected, actual, str(diff_path))
        for key, path in (("varnel-expected", stored), ("varnel-actual", actual_path), ("varnel-diff", diff_path)):
            self._request.node.user_properties.append((key, str(path)))
        pixels = int((expected != actual).sum())
        pytest.fail(f"snapshot {name!r}: {pixels} pixels differ from {stored}\n"
                    f"  actual: {actual_path}\n  diff:   {diff_path}\n"
                    f"accept the new picture with: pytest {UPDATE_OPTION}\n"
                    + rows_diff(expected, actual), pytrace=False)


@pytest.fixture
def snapshot(request):
    return Snapshots(request)


def rows_diff(expected, actual):
    """The rows where two frames differ, as text: '#' lit, '.' dark, '^' under each change."""
    lines = []
    for y in range(expected.shape[0]):
        if numpy.array_equal(expected[y], actual[y]):
            continue
        lines.append(f"row {y:2}  expected {_row(expected[y])}")
        lines.append(f"        actual   {_row(actual[y])}")
        lines.append("                 " + "".join("^" if a != b else " " for a, b in zip(expected[y], actual[y])).rstrip())
    return "\n".join(lines)


def _row(pixels):
    return "".join("#" if p else "." for p in pixels)


def _file_word(name):
    return re.sub(r"[^A-Za-z0-9._-]+", "-", name).strip("-")


def _write_atomically(path, data):
    # Parallel workers share the snapshot folder: a picture appears whole or not at all.
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix=path.name, suffix=".tmp")
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


class _Written:
    def __init__(self):
        self.paths = []

    def pytest_runtest_logreport(self, report):
        # Reports from xdist's workers arrive here too, with their properties.
        self.paths.extend(value for key, value in report.user_properties if key == WROTE)

    def pytest_terminal_summary(self, terminalreporter):
        if self.paths:
            terminalreporter.section("varnel snapshots written")
            for path in sorted(set(self.paths)):
                terminalreporter.write_line(path)


def pytest_configure(config):
    if config.getoption(UPDATE_OPTION):
        config.pluginmanager.register(_Written(), "varnel-written")
