"""Bad calls raise the right exception with the file reader's words, and never crash."""
import pytest

import varnel
from conftest import MESH

CASES = [
    # call, exception, words of the message
    (lambda lab: lab.key("rigth"), ValueError, 'key needs one of up, down, left, right, enter, menu; got "rigth"; did you mean "right"?'),
    (lambda lab: lab.page("Timezon"), ValueError, 'got "Timezon"; did you mean "Timezone"?'),
    (lambda lab: lab.event("rx-pakcet"), ValueError, 'event needs a test event name; got "rx-pakcet"; did you mean "rx-packet"?'),
    (lambda lab: lab.query("pgae"), ValueError, 'query needs one of screen, page,'),
    (lambda lab: lab.expect(pgae=1), ValueError, '"pgae"'),
    (lambda lab: lab.menu(21), ValueError, "menu needs a whole number from 1 to 20; got \"21\""),
    (lambda lab: lab.wait("25h"), ValueError, "wait"),
    (lambda lab: lab.noise(5), ValueError, "noise"),
    (lambda lab: lab.key("up", times=1001), ValueError, "key: times"),
    (lambda lab: lab.menu([1, 2]), TypeError, "menu needs a whole number from 1 to 20; got a list"),
    (lambda lab: lab.menu(), TypeError, 'menu needs a value, e.g. "- menu: ..."'),
    (lambda lab: lab.reset(1), TypeError, "reset takes no value"),
    (lambda lab: lab.key(object()), TypeError, "key: a value of type object cannot be a step's value"),
    (lambda lab: lab.receive({1.5j: "x"}), TypeError, "a dict's keys are text; got complex"),
    (lambda lab: lab.wait_text("A", "B", timeout="1s"), TypeError, "wait-text takes one value beside its keywords"),
    (lambda lab: lab.expect(1, page=0), TypeError, "expect takes keywords or values, not both"),
    (lambda lab: lab.restore(varnel.State.from_bytes(b"nonsense")), ValueError, "not a saved device state"),
    (lambda lab: varnel.Lab(tick="2s"), ValueError, "tick"),
    (lambda lab: varnel.Lab(start={"boot": "sometimes"}), ValueError, "boot"),
    (lambda lab: varnel.Mesh(MESH).node("Hill"), ValueError, '"Hill" is a relay, not a device; the devices are Anna'),
    (lambda lab: varnel.Mesh(MESH).node("Meteo"), ValueError, '"Meteo" is a bot, not a device; the devices are Anna'),
    (lambda lab: varnel.Mesh(MESH).node("Ana"), ValueError, 'no node "Ana"; did you mean "Anna"?; the devices are Anna'),
    (lambda lab: varnel.Mesh("version: 1\nsteps: [wait: 1s]"), ValueError, "needs a scenario file or YAML text with a mesh: section"),
    (lambda lab: varnel.Mesh("no/such/file.yaml"), ValueError, "cannot read the mesh file no/such/file.yaml"),
]


@pytest.mark.parametrize("call, exception, words", CASES, ids=[str(i) for i in range(len(CASES))])
def test_bad_call(call, exception, words):
    lab = varnel.Lab()
    with pytest.raises(exception) as raised:
        call(lab)
    assert words in str(raised.value)
    lab.key("right")  # the lab still works
    assert lab.query("page") == 1


def test_a_closed_meshs_node_refuses_calls():
    mesh = varnel.Mesh(MESH)
    anna = mesh.node("Anna")
    mesh.close()
    with pytest.raises(ValueError, match="the mesh of Anna is closed"):
        anna.key("right")
    with pytest.raises(ValueError, match="the mesh is closed"):
        mesh.wait("1s")


def test_a_state_from_another_build_is_refused():
    data = bytearray(bytes(varnel.Lab().save()))
    at = data.index(b"build ") + len(b"build ")
    data[at] = ord("0") if data[at] != ord("0") else ord("1")
    with pytest.raises(ValueError, match="saved by another build of the program"):
        varnel.State.from_bytes(bytes(data))


def test_a_failed_check_carries_the_runners_message_and_the_frame():
    lab = varnel.Lab()
    with pytest.raises(varnel.CheckFailed) as failed:
        lab.expect(page="Timezone")
    assert str(failed.value) == 'page is "Home" (0), expected "Timezone" (1)'
    assert (failed.value.frame == lab.frame).all()
    with pytest.raises(varnel.CheckFailed, match='text "VERIFIED" did not appear within 1s'):
        lab.wait_text("VERIFIED", timeout="1s")
    assert isinstance(failed.value, AssertionError)


def random_value(rng, depth=0):
    kinds = ["int", "float", "text", "word", "bool", "none"] + (["list", "dict"] if depth < 2 else [])
    kind = rng.choice(kinds)
    if kind == "int":
        return rng.choice([0, 1, -1, 3, 1000, 2**40, -2**63])
    if kind == "float":
        return rng.choice([0.5, -3.25, 1e300, float("nan"), float("inf")])
    if kind == "text":
        return "".join(rng.choice("ab:#[]{}-_ 9\u00e4\n\"'") for _ in range(rng.randint(0, 12)))
    if kind == "word":
        return rng.choice(["right", "Timezone", "3s", "home", "pressed", "rx-packet", "Public", "true", "24h"])
    if kind == "bool":
        return rng.choice([True, False])
    if kind == "none":
        return None
    if kind == "list":
        return [random_value(rng, depth + 1) for _ in range(rng.randint(0, 3))]
    return {rng.choice(["text", "name", "times", "page", "timeout", "at", "x"]): random_value(rng, depth + 1)
            for _ in range(rng.randint(0, 3))}


def test_random_calls_raise_only_the_modules_exceptions():
    import random
    rng = random.Random(33)
    lab = varnel.Lab()
    steps = [step.replace("-", "_") for step in varnel.device_steps if step not in ("snapshot", "capture")]
    for _ in range(400):
        method = getattr(lab, rng.choice(steps))
        arguments = [random_value(rng) for _ in range(rng.randint(0, 2))]
        try:
            method(*arguments)
        except (ValueError, TypeError, varnel.CheckFailed):
            pass
    lab.reset()
    lab.wait("5s")
    assert lab.query("screen") == "home"
