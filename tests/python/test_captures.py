"""Captures from Python: one at a time, each stopped once, written to out= and never dropped."""
import gc
import warnings

import pytest

import varnel


def test_stop_without_a_capture_is_refused_not_a_crash(tmp_path):
    for lab in (varnel.Lab(snapshots=tmp_path / "pictures"), varnel.Lab(out=tmp_path)):
        with pytest.raises(ValueError, match=r"capture: stop without a running capture; start one with capture\(start=NAME\)"):
            lab.capture("stop")


def test_captures_go_to_out_without_snapshots_one_at_a_time(tmp_path):
    lab = varnel.Lab(out=tmp_path)
    lab.capture("tour")  # a lone name starts one, as with factor=
    lab.wait("200ms")
    with pytest.raises(ValueError, match='"tour" is still running; stop it with capture\\("stop"\\) before starting "b"'):
        lab.capture(start="b")
    lab.capture("stop")
    with pytest.raises(ValueError, match="stop without a running capture"):
        lab.capture("stop")
    assert [p.name for p in tmp_path.iterdir()] == ["tour.gif"]


def test_closing_or_collecting_a_lab_writes_its_running_capture(tmp_path):
    with varnel.Lab(out=tmp_path) as lab:
        lab.capture("closed")
        lab.wait("100ms")
    with pytest.raises(ValueError, match="the lab is closed"):
        lab.wait("1s")
    lab = varnel.Lab(out=tmp_path)
    lab.capture(start="dropped")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        del lab
        gc.collect()
    assert 'collected with capture "dropped" running: its GIF was written' in str(caught[0].message)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["closed.gif", "dropped.gif"]
