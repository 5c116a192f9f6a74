"""The pytest plugin's fixtures and snapshot paths: missing, --varnel-update, mismatch, xdist."""
import os
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pytest

TESTS = """
import pytest

@pytest.mark.parametrize("page", ["Home", "Timezone", "Radio"])
def test_page(lab, snapshot, page):
    lab.page(page)
    snapshot(lab, "page")

def test_keys(lab, snapshot):
    lab.key("right", "right")
    snapshot(lab, "two")

def test_mesh(mesh):
    anna = mesh({mesh_file!r}).node("Anna")
    anna.page("Radio")
    anna.expect_text("SF:11")
"""


@pytest.fixture
def suite(pytester):
    from conftest import REPOSITORY
    pytester.makepyfile(test_pages=TESTS.replace("{mesh_file!r}",
                                                 repr(str(REPOSITORY / "scenarios/mesh/bot-answer-two-hops.yaml"))))
    return pytester


def run(pytester, *arguments):
    return pytester.runpytest_subprocess("-p", "varnel.pytest_plugin", "-p", "no:cacheprovider", *arguments)


def test_missing_then_update_then_pass_then_mismatch(suite):
    missing = run(suite)
    missing.assert_outcomes(passed=1, failed=4)
    missing.stdout.fnmatch_lines(["*snapshot 'page': no stored picture *snapshots/test_pages/test_page-Home-page.png;"
                                  " write it with: pytest --varnel-update*"])

    written = run(suite, "--varnel-update")
    written.assert_outcomes(passed=5)
    written.stdout.fnmatch_lines(["*varnel snapshots written*", "*snapshots/test_pages/test_keys-two.png"])
    folder = suite.path / "snapshots" / "test_pages"
    assert sorted(p.name for p in folder.iterdir()) == [
        "test_keys-two.png", "test_page-Home-page.png", "test_page-Radio-page.png", "test_page-Timezone-page.png"]
    run(suite).assert_outcomes(passed=5)

    # Another picture under the name of this one: the test fails with both files named and the rows shown.
    (folder / "test_keys-two.png").write_bytes((folder / "test_page-Home-page.png").read_bytes())
    mismatch = run(suite, "--junitxml=report.xml")
    mismatch.assert_outcomes(passed=4, failed=1)
    mismatch.stdout.fnmatch_lines([
        "*snapshot 'two': * pixels differ from *test_keys-two.png",
        "*actual: *snapshots/test_pages/test_keys-two.actual.png",
        "*diff:   *snapshots/test_pages/test_keys-two.diff.png",
        "*accept the new picture with: pytest --varnel-update",
        "*row * expected *#*",
        "*actual   *",
    ])
    assert (folder / "test_keys-two.actual.png").exists() and (folder / "test_keys-two.diff.png").exists()
    properties = {p.get("name"): p.get("value") for p in ElementTree.parse(suite.path / "report.xml").iter("property")}
    assert properties["varnel-actual"].endswith("test_keys-two.actual.png")
    assert properties["varnel-diff"].endswith("test_keys-two.diff.png")
    assert properties["varnel-expected"].endswith("test_keys-two.png")


def test_two_workers_give_the_serial_results(suite):
    run(suite, "--varnel-update").assert_outcomes(passed=5)
    folder = suite.path / "snapshots" / "test_pages"
    (folder / "test_keys-two.png").write_bytes((folder / "test_page-Home-page.png").read_bytes())
    serial = run(suite, "-rA")
    parallel = run(suite, "-rA", "-n", "2")
    serial.assert_outcomes(passed=4, failed=1)
    parallel.assert_outcomes(passed=4, failed=1)
    outcomes = sorted(line.split(" - ")[0] for line in serial.outlines if line.startswith(("PASSED", "FAILED")))
    assert outcomes == sorted(line.split(" - ")[0] for line in parallel.outlines if line.startswith(("PASSED", "FAILED")))


CASES = """
import pytest
import varnel

class TestSound:
    def test_page(self, lab, snapshot):
        lab.page("Home")
        snapshot(lab, "page")

class TestRadio:
    def test_page(self, lab, snapshot):
        lab.page("Radio")
        snapshot(lab, "page")

def test_umlauts(lab, snapshot):
    snapshot(lab, "Grüße")
    lab.page("Radio")
    snapshot(lab, "Größe")

@pytest.mark.parametrize("lab", [{"tick": "1ms"}], indirect=True)
def test_indirect(lab):
    assert lab.tick_size == 1

@pytest.mark.varnel(start={"utc": "2026-07-01T09:00:00Z"}, tick="1ms")
def test_marker(lab):
    assert lab.query("utc") == 1782896400
    lab.expect(page="Radio")
"""

BAD_NAMES = """
import pytest

@pytest.mark.parametrize("name, words", [
    ("x" * 300, "bytes long; a file name holds 244 here"),
    ("", "is no name for a picture"),
    ("!!!", "is no name for a picture"),
    # The names of another picture's mismatch files, which go when that one passes.
    ("page.actual", "ends as the plugin's own .actual.png"),
    ("page.DIFF", "ends as the plugin's own .diff.png"),
])
def test_bad_name(lab, snapshot, name, words):
    with pytest.raises(ValueError, match=words):
        snapshot(lab, name)

def test_twice(lab, snapshot):
    snapshot(lab, "same")
    snapshot(lab, "same")
"""


def test_pictures_of_classes_and_umlauts_are_apart_and_stale_ones_go(pytester):
    pytester.makepyfile(test_cases=CASES)
    first = run(pytester, "--varnel-update", "--junitxml=report.xml", "--varnel-out", "failures")
    first.assert_outcomes(passed=4, failed=1)
    folder = pytester.path / "snapshots" / "test_cases"
    assert sorted(p.name for p in folder.iterdir()) == [
        "TestRadio.test_page-page.png", "TestSound.test_page-page.png",
        "test_umlauts-Groesse.png", "test_umlauts-Gruesse.png"]
    assert all(p.stat().st_mode & 0o777 == 0o644 for p in folder.iterdir())
    # The marker's failed check: its frame in the output folder, named in the message and the report.
    frame = pytester.path / "failures" / "test_cases.py.test_marker.failed.png"
    first.stdout.fnmatch_lines(['*page is "Home" (0), expected "Radio" (8)*', f"*frame: {frame}"])
    assert frame.exists()
    properties = {p.get("name"): p.get("value") for p in ElementTree.parse(pytester.path / "report.xml").iter("property")}
    assert properties["varnel-frame"] == str(frame)
    run(pytester, "-k", "not marker").assert_outcomes(passed=4)

    # A mismatch leaves actual and diff; passing again, or an update, takes them away.
    sound = folder / "TestSound.test_page-page.png"
    radio = folder / "TestRadio.test_page-page.png"
    kept = sound.read_bytes()
    sound.write_bytes(radio.read_bytes())
    run(pytester, "-k", "Sound").assert_outcomes(failed=1)
    assert sorted(p.name for p in folder.iterdir() if "Sound" in p.name) == [
        "TestSound.test_page-page.actual.png", "TestSound.test_page-page.diff.png", "TestSound.test_page-page.png"]
    assert all(p.stat().st_mode & 0o777 == 0o644 for p in folder.iterdir())
    sound.write_bytes(kept)
    run(pytester, "-k", "Sound").assert_outcomes(passed=1)
    assert [p.name for p in folder.iterdir() if "Sound" in p.name] == ["TestSound.test_page-page.png"]

    # A corrupt stored picture fails with its name, and --varnel-update replaces it.
    sound.write_bytes(b"not a picture")
    corrupt = run(pytester, "-k", "Sound")
    corrupt.assert_outcomes(failed=1)
    corrupt.stdout.fnmatch_lines(["*cannot be read as a PNG; replace it with: pytest --varnel-update*"])
    run(pytester, "-k", "Sound", "--varnel-update").assert_outcomes(passed=1)
    assert sound.read_bytes() == kept


def test_names_that_cannot_be_pictures_are_refused(pytester):
    pytester.makepyfile(test_names=BAD_NAMES)
    result = run(pytester, "--varnel-update")
    result.assert_outcomes(passed=5, failed=1)
    result.stdout.fnmatch_lines(["*snapshot 'same' is taken twice in this test (both test_twice-same.png)*"])


def test_the_plugin_named_with_p_while_installed(pytester):
    # The build's dist-info on the path stands for the installed package's entry point.
    from conftest import REPOSITORY  # noqa: F401  (the suite's own module)
    import varnel
    installed = Path(varnel.__file__).parents[1] / "installed"
    pytester.makepyfile(test_one="def test_one(lab):\n    lab.key('right')\n")
    environment = os.environ.get("PYTHONPATH", "")
    pytester._monkeypatch.setenv("PYTHONPATH", f"{installed}{os.pathsep}{environment}")
    for arguments in ([], ["-p", "varnel.pytest_plugin"]):
        result = pytester.runpytest_subprocess("-p", "no:cacheprovider", *arguments)
        result.assert_outcomes(passed=1)


def test_a_failure_frame_that_cannot_be_written_fails_only_its_test(pytester):
    # An output folder that cannot be made ended the whole session with an INTERNALERROR.
    pytester.makepyfile(test_two="def test_fails(lab):\n    lab.expect_text('NOPE')\n\n"
                                 "def test_passes(lab):\n    lab.key('right')\n")
    (pytester.path / "a-file").write_text("not a folder")
    result = run(pytester, "--varnel-out", "a-file/frames")
    result.assert_outcomes(passed=1, failed=1)
    result.stdout.fnmatch_lines(["*text \"NOPE\" is not on the screen*",
                                 "*frame not written: cannot write *a-file/frames/test_two.py.test_fails.failed.png: *"])
