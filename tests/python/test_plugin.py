"""The pytest plugin's fixtures and snapshot paths: missing, --varnel-update, mismatch, xdist."""
import xml.etree.ElementTree as ElementTree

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
