"""Every step is a method, and a step called from Python plays as --run plays it in a file."""
import json

import numpy

import varnel
from conftest import MESH, REPOSITORY, call_step, run_file


def test_every_step_is_a_method_and_every_step_method_a_step():
    names = set(varnel.step_names)
    assert names == set(varnel.device_steps) | set(varnel.mesh_steps) | {"on"}
    for step in varnel.device_steps:
        assert callable(getattr(varnel.Lab, step.replace("-", "_"))), step
    for step in varnel.mesh_steps:
        assert callable(getattr(varnel.Mesh, step.replace("-", "_"))), step
    documented = (REPOSITORY / "docs" / "scenarios.md").read_text() + (REPOSITORY / "docs" / "mesh.md").read_text()
    for step in names:
        assert f"`{step}" in documented, step
    doc_only = {"frame", "png", "query", "has_text", "now", "name", "image", "save", "restore", "from_state", "close",
                "text", "find_text", "tick", "tick_size", "frames"}
    methods = {name for name in dir(varnel.Lab) if not name.startswith("_")}
    assert methods - doc_only == {step.replace("-", "_") for step in varnel.device_steps}


# One file's steps in JSON (which YAML reads as it is), played by --run and called one by one.
STEPS = [
    {"wait": "2s"},
    {"key": ["right", "right"]},
    {"snapshot": "two-right"},
    {"menu": 3},
    {"expect": {"locked": True}},
    {"menu-level": "pressed"},
    {"wait": "700ms"},
    {"menu-level": "released"},
    {"menu": 3},
    {"event": "rx-packet"},
    {"receive": {"channel": "Public", "text": "hello there", "from": "ANNA"}},
    {"snapshot": "received"},
    {"page": "Timezone"},
    {"set": {"luxembourg": False, "sound": False}},
    {"expect": {"screen": "home", "locked": False, "page": "Timezone"}},
    {"key": {"name": "down", "times": 2}},
    {"noise": -90},
    {"motion": {"fix": True, "course": 90, "speed": 4.5}},
    {"page": "Messages"},
    {"key": ["enter", "enter"]},
    {"wait-text": {"text": "Public", "timeout": "5s"}},
    {"snapshot": "quick-tx"},
    "home",
    {"wait-until": {"screen": "home", "timeout": "1s"}},
    {"tx-failure": True},
    "reset",
    {"wait": "5s"},
    {"snapshot": "after-reset"},
]


def test_frames_and_pictures_equal_the_runners(program, tmp_path):
    scenario = tmp_path / "calls.yaml"
    scenario.write_text("version: 1\nstart: {utc: 1767225600}\nsteps: " + json.dumps(STEPS) + "\n")
    run_file(program, scenario, tmp_path / "out")
    lab = varnel.Lab(start={"utc": 1767225600})
    for step in STEPS:
        if isinstance(step, dict) and "snapshot" in step:
            stored = tmp_path / "calls.snapshots" / (step["snapshot"] + ".png")
            assert lab.png() == stored.read_bytes(), step
            assert lab.frame.dtype == numpy.uint8 and lab.frame.shape == (64, 128)
        else:
            call_step(lab, step)
    # The snapshot step itself, through the runner's own picture store.
    pictures = varnel.Lab(start={"utc": 1767225600}, snapshots=tmp_path / "calls.snapshots", out=tmp_path / "run")
    for step in STEPS:
        call_step(pictures, step)


def test_frame_is_a_copy_and_image_its_picture():
    lab = varnel.Lab()
    frame = lab.frame
    frame[:] = 1
    assert lab.frame.sum() < frame.sum()
    image = lab.image()
    assert image.mode == "1" and image.size == (128, 64)
    assert numpy.array_equal(numpy.array(image, dtype=numpy.uint8), lab.frame)


def test_reading_the_device():
    lab = varnel.Lab(start={"sound": False}, tick="10ms")
    assert (lab.now, lab.query("page"), lab.query("sound"), lab.query("screen")) == (0, 0, False, "home")
    lab.key("right", "right")  # the runner's key spacing: 40 ms after each key
    assert (lab.now, lab.query("page")) == (80, 2)
    lab.page("Timezone")
    assert lab.has_text("Timezone") and not lab.has_text("Timezone", size=2)
    assert not lab.has_text("Timezone", at=[100, 50])
    lab.receive("ok", channel="Public", query=True)
    assert lab.query("received") == 1 and lab.query("last-text") == ""
    lab.key("down", times=3)
    lab.wait_text("Timezone", timeout="1s")


def test_python_values_and_what_a_lab_says_it_is():
    import datetime
    start = {"utc": datetime.datetime(2026, 7, 1, 11, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
             "sound": numpy.bool_(False)}
    with varnel.Lab(start=start) as lab:
        assert lab.query("utc") == 1782896400 and lab.query("sound") is False
        lab.page(numpy.int32(1))
        lab.wait(datetime.timedelta(seconds=12, milliseconds=345))
        assert repr(lab) == "<varnel.Lab t=12.345s screen=home page=Timezone>"
    assert repr(lab) == "<varnel.Lab closed>"
    assert varnel.__version__.count(".") == 2


def test_every_step_has_its_signature_and_the_stub_holds_them():
    import ast
    import inspect
    import pydoc
    from pathlib import Path

    from varnel import _stub, _varnel
    for signatures, steps in ((_varnel.device_step_signatures, varnel.device_steps),
                              (_varnel.mesh_step_signatures, varnel.mesh_steps)):
        assert [row[0] for row in signatures] == [step.replace("-", "_") for step in steps]
    stub = Path(varnel.__file__).with_name("__init__.pyi").read_text()
    assert stub == _stub.text()
    tree = ast.parse(stub)
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
    for cls, steps in (("Device", varnel.device_steps), ("Mesh", varnel.mesh_steps)):
        methods = {item.name: item for item in classes[cls].body if isinstance(item, ast.FunctionDef)}
        for step in steps:
            name = step.replace("-", "_")
            signature = inspect.signature(getattr(getattr(varnel, cls), name))
            stubbed = methods[name].args
            assert [a.arg for a in stubbed.args + stubbed.kwonlyargs] == [
                p for p, parameter in signature.parameters.items()
                if parameter.kind not in (parameter.VAR_POSITIONAL, parameter.VAR_KEYWORD)], step
    assert "wait_text(self, text, timeout='5s', size=1, at=None)" in pydoc.render_doc(
        varnel.Lab.wait_text, renderer=pydoc.plaintext)


def test_steps_take_their_arguments_by_name():
    with varnel.Lab() as lab:
        lab.key(name="right")
        lab.page(page="Timezone")
        lab.menu(clicks=2)
        lab.wait(duration="1s")
        lab.noise(dbm=-90)
        lab.expect(page="Timezone")
        lab.wait_text(text="Timezone", timeout="1s")
        lab.expect_text(text="Timezone", size=1)
    with varnel.Mesh(MESH) as mesh:
        mesh.switch_off(node="Hill")
        mesh.move(node="Hill", to=[100, 0])
        mesh.wait(duration="1s")
