"""varnel.explore: the atlas --explore writes, as Python values."""
import json
import subprocess

import numpy
import pytest

import varnel


def test_explore_is_the_atlas_of_explore_with_frames_as_arrays(program, tmp_path):
    lab = varnel.Lab()
    lab.key("right")
    atlas = varnel.explore(depth=3)
    subprocess.run([program, "--explore", "--depth", "3", "--out", str(tmp_path / "atlas")], check=True,
                   capture_output=True)
    written = json.loads((tmp_path / "atlas" / "atlas.json").read_text())

    assert [s["path"] for s in atlas["screens"]] == [s["path"] for s in written["screens"]]
    assert [list(t) for t in atlas["transitions"]] == written["transitions"]
    for screen, stored in zip(atlas["screens"], written["screens"]):
        assert screen["frame"].shape == (64, 128)
        # atlas.json keeps the page bytes: bit y % 8 of byte (y / 8) * 128 + x.
        pages = numpy.frombuffer(bytes.fromhex(stored["frame"]), dtype=numpy.uint8).reshape(8, 128)
        bits = numpy.unpackbits(pages[:, numpy.newaxis, :], axis=1, bitorder="little").reshape(64, 128)
        assert (screen["frame"] == bits).all(), screen["file"]
    assert atlas["screens"][0]["queries"]["page"] == "Home"
    # The exploration takes its turn with the device's state; the lab goes on where it was.
    lab.expect(page="Timezone")


def test_explore_starts_from_a_path_as_text_or_pathlib_path(tmp_path):
    start = tmp_path / "right.yaml"
    start.write_text("version: 1\nsteps:\n  - key: right\n")
    atlas = varnel.explore(start=start, depth=0)
    assert atlas["screens"][0]["queries"]["page"] == "Timezone"
    assert varnel.explore(start=str(start), depth=0)["screens"][0]["queries"] == atlas["screens"][0]["queries"]
    # The text before the NUL names another file, which must not be explored in its place.
    with pytest.raises(ValueError, match="NUL"):
        varnel.explore(start=str(start) + "\0.bak")


def test_explore_refuses_what_it_cannot_start_from(tmp_path):
    failing = tmp_path / "fails.yaml"
    failing.write_text("version: 1\nsteps:\n  - expect: {page: Timezone}\n")
    with pytest.raises(ValueError, match="does not play to its end"):
        varnel.explore(start=str(failing))
    with pytest.raises(TypeError, match="takes a path"):
        varnel.explore(start=3)
    with pytest.raises(ValueError, match="no such file"):
        varnel.explore(start=str(tmp_path / "none.yaml"))
    with pytest.raises(ValueError, match="depth"):
        varnel.explore(depth=-1)
