"""Bad calls raise the right exception with the file reader's words, and never crash."""
import re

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
    (lambda lab: varnel.Mesh("results:2/none.yaml"), ValueError,
     'needs a scenario file or YAML text with a mesh: section; no file is named "results:2/none.yaml"'),
    (lambda lab: varnel.Mesh("a:" + "b" * 5000), ValueError, '; no file is named "a:bbb'),
    (lambda lab: varnel.Mesh("no/such/file.yaml"), ValueError, "no/such/file.yaml:1:1: no such file"),
]


# Every text a call takes, with a lone surrogate and with a NUL character: a ValueError that names
# the argument, as the file reader refuses a NUL (a text never silently ends early).
TEXT_ARGUMENTS = [
    ("page", lambda lab, text: lab.page(text)),
    ("expect-text", lambda lab, text: lab.expect_text(text)),
    ("wait-text", lambda lab, text: lab.wait_text(text, timeout="1s")),
    ("has_text", lambda lab, text: lab.has_text(text)),
    ("receive", lambda lab, text: lab.receive(text=text, channel="Public")),
    ("key", lambda lab, text: lab.key(text)),
    ("query", lambda lab, text: lab.query(text)),
    ("snapshot", lambda lab, text: lab.snapshot(text)),
    ("capture", lambda lab, text: lab.capture(text)),
    ("event", lambda lab, text: lab.event(text)),
    ("Lab(start=...)", lambda lab, text: varnel.Lab(start={"utc": text})),
    ("Lab(tick=...)", lambda lab, text: varnel.Lab(tick=text)),
    ("out", lambda lab, text: varnel.Lab(out=text)),
    ("snapshots", lambda lab, text: varnel.Lab(snapshots=text)),
    ("node", lambda lab, text: varnel.Mesh(MESH).node(text)),
]
for argument, call in TEXT_ARGUMENTS:
    CASES.append((lambda lab, call=call: call(lab, "Timezone\ud83d"), ValueError,
                  f"{argument}: the text has a lone surrogate (U+D83D) at character 8"))
    CASES.append((lambda lab, call=call: call(lab, "Tim\u00e9zone\x00XYZ"), ValueError,
                  f"{argument}: a NUL character (\\x00) at character 8, which a text cannot hold"))

# Values of every wrong kind for the steps that take a number, a duration or a name.
ODD_VALUES = [None, float("nan"), float("inf"), -float("inf"), 10**30, -10**6, 1.5, "", " ", "x" * 100_000]
for value in ODD_VALUES:
    for step in ("menu", "wait", "page", "noise", "key"):
        CASES.append((lambda lab, step=step, value=value: getattr(lab, step)(value),
                      TypeError if value is None else ValueError, step))

CASES += [
    (lambda lab: lab.wait("-1s"), ValueError, "wait"),
    (lambda lab: lab.wait("10000h"), ValueError, "wait"),
    (lambda lab: lab.wait_text("A", timeout="-5s"), ValueError, "timeout"),
    (lambda lab: lab.wait_until(screen="home", timeout="100d"), ValueError, "timeout"),
    (lambda lab: lab.page("x" * 100_000), ValueError, '..." (100000 bytes)'),
    (lambda lab: lab.restore(b""), ValueError, "not a saved device state"),
    (lambda lab: lab.restore("text"), TypeError, "restore takes a varnel.State or its bytes; got str"),
    (lambda lab: lab.restore(None), TypeError, "restore takes a varnel.State or its bytes; got NoneType"),
    (lambda lab: lab.restore(bytes(lab.save())[:-1]), ValueError, "the saved device state is damaged"),
    (lambda lab: lab.restore(bytes(lab.save()) + b"x"), ValueError, "the saved device state is damaged"),
    (lambda lab: varnel.State.from_bytes(3), TypeError, "State.from_bytes takes a varnel.State or its bytes; got int"),
    (lambda lab: varnel.Lab(out=3), TypeError, "out takes a path (text or pathlib.Path); got int"),
    (lambda lab: varnel.Lab(out="x" * 5000), ValueError, "out: the path has 5000 bytes, more than a path can (4096)"),
    (lambda lab: varnel.Mesh(3), TypeError, "varnel.Mesh takes a path or YAML text; got int"),
    (lambda lab: varnel.Mesh("version: 1\nmesh:\n  nodes: [\n"), ValueError, "<mesh text>:4:1: YAML:"),
    (lambda lab: varnel.Mesh("x" * 300_000), ValueError, "the path has 300000 bytes"),
    (lambda lab: varnel.Mesh("version: 1\nmesh: {nodes: [{name: A\x00, kind: device, at: [0, 0]}]}"), ValueError,
     "<mesh text>:2:24: a NUL character (byte 0) in the file"),
    (lambda lab: lab.capture("stop"), ValueError, "capture: stop without a running capture"),
    (lambda lab: lab.snapshot("home"), varnel.CheckFailed, "no folder for snapshot pictures: give one as varnel.Lab(snapshots=FOLDER)"),
]

# Values no scenario file can hold, for the steps that take each kind of value.
for value, kind in [(b"1s", "bytes"), (bytearray(b"x"), "bytearray"), (1j, "complex"), ({1, 2}, "set"),
                    (object(), "object"), (print, "builtin_function_or_method")]:
    for step in ("wait", "key", "page", "receive", "expect"):
        CASES.append((lambda lab, step=step, value=value: getattr(lab, step)(value), TypeError,
                      f"{step}: a value of type {kind} cannot be a step's value"))


@pytest.mark.parametrize("call, exception, words", CASES, ids=[str(i) for i in range(len(CASES))])
def test_bad_call(call, exception, words):
    lab = varnel.Lab()
    with pytest.raises(exception) as raised:
        call(lab)
    assert words in str(raised.value)
    lab.key("right")  # the lab still works
    assert lab.query("page") == 1


def test_a_mesh_file_is_read_as_run_reads_it(tmp_path):
    # The same file as UTF-16 (which --run plays), and as a pathlib.Path.
    from conftest import REPOSITORY
    original = REPOSITORY / "scenarios/mesh/bot-answer-two-hops.yaml"
    utf16 = tmp_path / "utf16.yaml"
    utf16.write_bytes(original.read_text(encoding="utf-8").encode("utf-16"))
    for given in (original, str(utf16), utf16):
        with varnel.Mesh(given) as mesh:
            assert mesh.node("Anna").name == "Anna"

    # A refused mesh section names where, as --run does ("FAIL twice.yaml:5:14: node name ...").
    twice = "version: 1\nmesh:\n  nodes:\n    - {name: A, kind: device, at: [0, 0]}\n    - {name: A, kind: relay, at: [1, 0]}\n"
    (tmp_path / "twice.yaml").write_text(twice)
    for given, name in ((tmp_path / "twice.yaml", str(tmp_path / "twice.yaml")), (twice, "<mesh text>")):
        with pytest.raises(ValueError, match=f'^{re.escape(name)}:5:14: node name "A" is already taken by the node on line 4$'):
            varnel.Mesh(given)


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
