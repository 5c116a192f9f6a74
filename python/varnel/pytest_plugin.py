"""The varnel pytest plugin: the lab, mesh and snapshot fixtures, --varnel-update and --varnel-out.

Installed with the package (a pytest11 entry point); from the build tree: pytest -p varnel.pytest_plugin.
"""

import os
import re
import tempfile
import unicodedata
from pathlib import Path

import numpy
import pytest

import varnel
from varnel import _varnel

UPDATE_OPTION = "--varnel-update"
OUT_OPTION = "--varnel-out"
WROTE = "varnel-wrote"
# A picture's file name is one path component: 255 bytes on every common file system, of which
# ".actual.png" is the longest ending this plugin adds.
LONGEST_FILE_NAME = 255 - len(".actual.png")


def pytest_addoption(parser):
    group = parser.getgroup("varnel")
    group.addoption(UPDATE_OPTION, action="store_true", default=False,
                    help="write new and changed snapshot pictures instead of failing")
    group.addoption(OUT_OPTION, metavar="DIR", default="varnel-results",
                    help="where a failed check's frame is written (default: varnel-results)")


def pytest_configure(config):
    config.addinivalue_line("markers", "varnel(start=None, tick='16ms'): the lab fixture's start and tick")
    config.pluginmanager.register(_Pictures(config), "varnel-pictures")


@pytest.fixture
def lab(request):
    """A fresh device for the test, as a scenario file's start: Lab() unless the test's
    @pytest.mark.varnel(start=..., tick=...) or an indirect parameter (a dict of Lab's arguments)
    says otherwise. Closed when the test ends."""
    arguments = {}
    marker = request.node.get_closest_marker("varnel")
    if marker is not None:
        if marker.args:
            raise TypeError("@pytest.mark.varnel takes keywords: start=..., tick=...")
        arguments.update(marker.kwargs)
    if hasattr(request, "param"):
        if not isinstance(request.param, dict):
            raise TypeError(f"an indirect lab parameter is a dict of varnel.Lab's arguments; got {request.param!r}")
        arguments.update(request.param)
    with varnel.Lab(**arguments) as opened:
        yield opened


@pytest.fixture
def mesh(request):
    """mesh(path_or_yaml, **options): a varnel.Mesh, closed when the test ends. A relative path is
    looked up from the working folder, then beside the test file."""
    opened = []

    def open_mesh(path_or_yaml, **options):
        given = path_or_yaml
        text = os.fspath(given) if isinstance(given, os.PathLike) else given
        if isinstance(text, str) and "\n" not in text and ":" not in text and not Path(text).exists():
            beside = request.node.path.parent / text
            if beside.exists():
                given = beside
        opened.append(varnel.Mesh(given, **options))
        return opened[-1]

    yield open_mesh
    for each in opened:
        each.close()


def _file_word(name):
    """A test's or picture's name as a file name: the German letters written out (ä as ae, ß as ss),
    other letters without their accents, any other character by its code, runs of marks as "-"."""
    spelled = []
    for character in name:
        if character.isascii():
            spelled.append(character)
        elif character in _GERMAN:
            spelled.append(_GERMAN[character])
        else:
            plain = unicodedata.normalize("NFKD", character).encode("ascii", "ignore").decode()
            spelled.append(plain if plain.isalnum() else f"u{ord(character):04x}")
    return re.sub(r"[^A-Za-z0-9._-]+", "-", "".join(spelled)).strip("-")


_GERMAN = {"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue", "ß": "ss", "ẞ": "SS"}


def _test_word(node):
    """The test's name with its class (TestRadio.test_page), so that two classes' tests of one name
    keep pictures of their own."""
    classes = []
    parent = node.parent
    while parent is not None and isinstance(parent, pytest.Class):
        classes.insert(0, parent.name)
        parent = parent.parent
    return _file_word(".".join(classes + [node.name]))


class Snapshots:
    """snapshot(device, "name"): the device's frame against
    snapshots/<test file stem>/<test name>-<name>.png beside the test file (a test in a class:
    <class>.<test name>-<name>.png)."""

    def __init__(self, request, pictures):
        self._request = request
        self._pictures = pictures
        self._update = request.config.getoption(UPDATE_OPTION)
        test_file = request.node.path
        self.folder = test_file.parent / "snapshots" / test_file.stem
        self._test = _test_word(request.node)
        self._taken = set()

    def path(self, name):
        """The stored picture's path for a snapshot of this name; ValueError for a name that
        cannot be one."""
        if not isinstance(name, str):
            raise TypeError(f"snapshot: a name is text; got {type(name).__name__}")
        word = _file_word(name)
        if not word:
            raise ValueError(f"snapshot: {name!r} is no name for a picture; give it letters or digits")
        for ending in (".actual", ".diff"):  # another picture's mismatch files, removed when it passes
            if word.lower().endswith(ending):
                raise ValueError(f"snapshot: {name!r} ends as the plugin's own {ending}.png beside another "
                                 f"picture; give it another ending")
        file_name = f"{self._test}-{word}.png"
        if len(file_name.encode()) > LONGEST_FILE_NAME:
            raise ValueError(f"snapshot: the name makes the file name {file_name[:40]}... "
                             f"{len(file_name.encode())} bytes long; a file name holds {LONGEST_FILE_NAME} here "
                             f"(with its .actual.png); give it a shorter name")
        return self.folder / file_name

    def __call__(self, device, name):
        stored = self.path(name)
        if stored in self._taken:
            pytest.fail(f"snapshot {name!r} is taken twice in this test (both {stored.name}); "
                        f"give each snapshot its own name", pytrace=False)
        self._taken.add(stored)
        self._pictures.claim(stored, self._request.node.nodeid, name)
        actual_path = stored.with_suffix(".actual.png")
        diff_path = stored.with_suffix(".diff.png")
        actual = device.frame
        try:
            expected = _varnel._read_snapshot(str(stored))
        except ValueError as unusable:
            if not self._update:
                pytest.fail(f"snapshot {name!r}: {unusable}; replace it with: pytest {UPDATE_OPTION}", pytrace=False)
            expected = None
        if expected is not None and numpy.array_equal(expected, actual):
            _remove(actual_path, diff_path)  # what a failed run left is out of date now
            return
        if self._update:
            _write_atomically(stored, device.png())
            _remove(actual_path, diff_path)
            self._request.node.user_properties.append((WROTE, str(stored)))
            return
        if expected is None:
            pytest.fail(f"snapshot {name!r}: no stored picture {stored}; "
                        f"write it with: pytest {UPDATE_OPTION}", pytrace=False)
        _write_atomically(actual_path, device.png())
        _varnel._write_diff(expected, actual, str(diff_path))
        _give_reading_rights(diff_path)
        for key, path in (("varnel-expected", stored), ("varnel-actual", actual_path), ("varnel-diff", diff_path)):
            self._request.node.user_properties.append((key, str(path)))
        pixels = int((expected != actual).sum())
        pytest.fail(f"snapshot {name!r}: {pixels} pixels differ from {stored}\n"
                    f"  actual: {actual_path}\n  diff:   {diff_path}\n"
                    f"accept the new picture with: pytest {UPDATE_OPTION}\n"
                    + rows_diff(expected, actual), pytrace=False)


@pytest.fixture
def snapshot(request):
    return Snapshots(request, request.config.pluginmanager.get_plugin("varnel-pictures"))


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


def _remove(*paths):
    for path in paths:
        path.unlink(missing_ok=True)


def _give_reading_rights(path):
    # As --run writes its pictures: readable by all, as the umask allows.
    umask = os.umask(0)
    os.umask(umask)
    os.chmod(path, 0o666 & ~umask)


def _write_atomically(path, data):
    # Parallel workers share the snapshot folder: a picture appears whole or not at all.
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix=path.name, suffix=".tmp")
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        _give_reading_rights(temporary)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


class _Pictures:
    """The run's pictures: who took each stored one (two tests may not share one), the frames of
    failed checks written to --varnel-out, and the list of pictures --varnel-update wrote."""

    def __init__(self, config):
        self._config = config
        self._owners = {}
        self.written = []

    def claim(self, stored, test, name):
        owner = self._owners.setdefault(stored, (test, name))
        if owner != (test, name):
            pytest.fail(f"snapshot {name!r} of {test} would share {stored} with snapshot {owner[1]!r} of "
                        f"{owner[0]}; give one of them another name", pytrace=False)

    def _out(self):
        return Path(self._config.invocation_params.dir) / self._config.getoption(OUT_OPTION)

    @pytest.hookimpl(hookwrapper=True)
    def pytest_runtest_makereport(self, item, call):
        # A failed check's frame goes to the output folder, named in the message and as a property.
        failed = call.excinfo.value if call.excinfo is not None else None
        if isinstance(failed, varnel.CheckFailed) and getattr(failed, "frame", None) is not None:
            path = self._out() / f"{_file_word(item.nodeid.replace('::', '.'))}.failed.png"
            if len(path.name.encode()) > 255:
                path = path.with_name(path.name[:200] + f"-{abs(hash(item.nodeid)):x}.failed.png")
            message = failed.args[0] if failed.args else ""
            try:
                _write_atomically(path, _varnel._png(failed.frame))
            except OSError as error:  # the test's own failure stays the verdict, not the session's end
                failed.args = (f"{message}\n  frame not written: cannot write {path}: {error.strerror or error}",)
            else:
                failed.args = (f"{message}\n  frame: {path}",)
                item.user_properties.append(("varnel-frame", str(path)))
        yield

    def pytest_runtest_logreport(self, report):
        # Reports from xdist's workers arrive here too, with their properties.
        self.written.extend(value for key, value in report.user_properties if key == WROTE)

    def pytest_terminal_summary(self, terminalreporter):
        if self.written:
            terminalreporter.section("varnel snapshots written")
            for path in sorted(set(self.written)):
                terminalreporter.write_line(path)
