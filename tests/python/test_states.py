"""Saved states branch a device exactly, and several Labs in one process are independent."""
import random

import numpy

import varnel
from conftest import MESH

QUERIES = ["screen", "page", "locked", "lock-phase", "previews", "quick-tx", "sound", "utc", "state", "received",
           "sends", "last-text"]


def random_call(rng):
    """One random step, as a method name and its value."""
    return rng.choice([
        ("key", rng.choice(["up", "down", "left", "right", "enter"])),
        ("menu", rng.randint(1, 3)),
        ("wait", f"{rng.randint(1, 3000)}ms"),
        ("event", rng.choice(["rx-packet", "new-message", "battery-low", "gps-moving", "ble-connected"])),
        ("page", rng.randint(0, 12)),
        ("receive", {"text": f"hello {rng.randint(0, 99)}", "channel": "Public"}),
        ("menu_level", rng.choice(["pressed", "released"])),
    ])


def play(lab, calls):
    for name, value in calls:
        getattr(lab, name)(value)


def seen(lab):
    return lab.frame, [lab.query(word) for word in QUERIES], lab.now


def test_restore_branches_exactly_as_the_first_run():
    for seed in range(6):
        rng = random.Random(seed)
        before = [random_call(rng) for _ in range(rng.randint(0, 25))]
        after = [random_call(rng) for _ in range(25)]
        lab = varnel.Lab()
        play(lab, before)
        state = lab.save()
        play(lab, after)
        first = seen(lab)
        play(lab, [random_call(rng) for _ in range(10)])  # somewhere else altogether
        lab.restore(state)
        play(lab, after)
        again = seen(lab)
        assert numpy.array_equal(first[0], again[0]) and first[1:] == again[1:], seed
        # A new Lab from the state, and the state through its bytes, end on the same frame.
        for branch in (varnel.Lab.from_state(state), varnel.Lab.from_state(varnel.State.from_bytes(bytes(state)))):
            play(branch, after)
            assert numpy.array_equal(seen(branch)[0], first[0]) and seen(branch)[1:] == first[1:], seed


def devices():
    """Three Labs and a device of a mesh, which swaps the statics among its own devices too."""
    return [varnel.Lab(), varnel.Lab(), varnel.Lab(), varnel.Mesh(MESH).node("Anna")]


def test_interleaved_labs_equal_lone_runs():
    rng = random.Random(33)
    calls = [[random_call(rng) for _ in range(30)] for _ in range(4)]
    lone = []
    for own, lab in zip(calls, devices()):
        play(lab, own)
        lone.append(seen(lab))
        del lab
    labs = devices()
    for step in range(30):
        for lab, own in zip(labs, calls):
            play(lab, own[step:step + 1])
            lab.frame  # reading moves the statics too
    for lab, alone in zip(labs, lone):
        now = seen(lab)
        assert numpy.array_equal(now[0], alone[0]) and now[1:] == alone[1:]


SAVER = """
import sys, varnel
lab = varnel.Lab()
lab.page("Messages"); lab.key("enter", "enter"); lab.reset(); lab.wait("3s"); lab.receive(text="hi")
state = lab.save()
lab.key("right", "enter"); lab.wait("2s")
sys.stdout.buffer.write(len(bytes(state)).to_bytes(8, "little") + bytes(state) + lab.png())
"""


def test_a_state_from_another_process_of_the_build_goes_on_the_same():
    # Another process puts the program, its statics and its heap at other addresses.
    import subprocess
    import sys
    out = subprocess.run([sys.executable, "-c", SAVER], capture_output=True, check=True).stdout
    size = int.from_bytes(out[:8], "little")
    state, picture = out[8:8 + size], out[8 + size:]
    lab = varnel.Lab.from_state(varnel.State.from_bytes(state))
    lab.key("right", "enter")
    lab.wait("2s")
    assert lab.png() == picture


def test_damaged_states_are_refused_and_the_lab_goes_on():
    # Bytes flipped, cut or added anywhere: ValueError, never a crash, and the lab is untouched.
    lab = varnel.Lab()
    lab.page("Messages")
    lab.key("enter", "enter")
    state = bytes(lab.save())
    other = varnel.Lab()
    other.page("Radio")
    before = seen(other)
    rng = random.Random(42)
    for case in range(2000):
        damaged = bytearray(state)
        kind = case % 3
        if kind == 0:
            for _ in range(rng.randint(1, 3)):
                damaged[rng.randrange(len(damaged))] ^= rng.randint(1, 255)
        elif kind == 1:
            del damaged[rng.randrange(len(damaged)):]
        else:
            damaged += bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 9)))
        try:
            other.restore(bytes(damaged))
        except ValueError as refused:
            assert "saved device state" in str(refused) or "another build" in str(refused), str(refused)
        else:
            raise AssertionError(f"case {case}: damaged bytes were restored")
    other.wait("16ms")
    now = seen(other)
    assert numpy.array_equal(now[0], before[0]) and now[1] == before[1]


def test_states_travel_by_pickle_copy_and_bytes():
    import copy
    import pickle
    lab = varnel.Lab()
    lab.key("right")
    state = lab.save()
    for travelled in (pickle.loads(pickle.dumps(state)), copy.copy(state), copy.deepcopy(state)):
        assert travelled == state and hash(travelled) == hash(state)
    assert state != varnel.Lab().save()
    for given in (bytes(state), bytearray(bytes(state)), memoryview(bytes(state))):
        other = varnel.Lab()
        other.restore(given)
        assert other.query("page") == 1 and varnel.State.from_bytes(given) == state
