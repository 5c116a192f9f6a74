"""A mesh file's nodes from Python, played as --run plays the file."""
import json

import pytest

import varnel
from conftest import REPOSITORY, call_step, run_file

FILE = REPOSITORY / "scenarios" / "mesh" / "bot-answer-two-hops.yaml"


def test_the_file_from_python_shows_the_runners_pictures():
    mesh = varnel.Mesh(str(FILE))
    anna = mesh.node("Anna")
    for step in [{"page": "Radio"}, {"expect-text": "SF:11"}, {"page": "Messages"},
                 {"key": ["enter", "enter", "down", "down", "enter", "enter", "enter"]},
                 {"wait-text": {"text": "VERIFIED", "timeout": "60s"}}]:
        call_step(anna, step)
    stored = FILE.with_suffix(".snapshots") / "anna-verified.png"
    assert varnel._varnel._read_snapshot(str(stored)).tolist() == anna.frame.tolist()
    ben = mesh.node("Ben")
    ben.expect(previews=0)  # no Varnel channel: nothing reaches his inbox
    ben.expect(received=4)  # though his radio decoded four packets
    mesh.expect_radio({"sent-by": {"Anna": 1, "Meteo": 2}, "heard-by": {"Hill": 2}})
    log = mesh.log
    assert [entry["node"] for entry in log if entry["event"] == "tx"].count("Anna") == 1
    assert {"event", "node"} <= set(log[0])
    before = mesh.now
    mesh.wait("30s")
    assert mesh.now == before + 30000 and anna.now == mesh.now
    mesh.switch_off("Hill")
    mesh.move({"node": "Ben", "to": [100, 0]})


def test_the_mesh_from_yaml_text_and_a_lab_beside_it():
    text = FILE.read_text()
    mesh = varnel.Mesh(text)
    lab = varnel.Lab()
    anna = mesh.node("Anna")
    anna.page("Radio")
    lab.page("Radio")
    assert anna.has_text("SF:11") and not lab.has_text("SF:11")
    assert json.dumps(mesh.log) == "[]" or isinstance(mesh.log, list)


def test_a_mesh_saves_and_restores_as_a_whole():
    path = REPOSITORY / "scenarios/mesh/bot-answer-two-hops.yaml"

    def ask(mesh):
        anna = mesh.node("Anna")
        anna.page("Messages")
        anna.key("enter", "enter", "down", "down", "enter", "enter", "enter")

    def seen(mesh):
        return mesh.now, mesh.log, [mesh.node(name).png() for name in ("Anna", "Ben")]

    mesh = varnel.Mesh(path)
    mesh.wait("5s")
    state = mesh.save()
    ask(mesh)
    mesh.wait("60s")
    first = seen(mesh)
    mesh.node("Ben").key("right")  # somewhere else
    mesh.restore(state)
    assert mesh.now == state.now == 5000
    ask(mesh)
    mesh.wait("60s")
    assert seen(mesh) == first
    branch = varnel.Mesh.from_state(state)
    ask(branch)
    branch.wait("60s")
    assert seen(branch) == first
    with pytest.raises(ValueError, match="saved by another varnel.Mesh"):
        varnel.Mesh(path).restore(state)


def test_the_radio_log_file_is_the_one_run_writes_and_the_lines_come_one_at_a_time(program, tmp_path):
    # A chattering relay beside the file's nodes, so the log has lines of every second or so.
    text = FILE.read_text().replace("  nodes:\n", "  nodes:\n    - {name: Chat, kind: relay, at: [500, 0], "
                                    "chatter: {every: 10s, channel: Public, text: hallo}}\n", 1)
    steps = text.index("steps:")
    scenario = tmp_path / "chat.yaml"
    scenario.write_text(text[:steps] + "steps:\n  - wait: 40s\n  - wait: 25s\n")
    run_file(program, scenario, tmp_path / "run")
    written = (tmp_path / "run" / "chat" / "radio-log.jsonl").read_bytes()

    path = tmp_path / "python-log.jsonl"
    with varnel.Mesh(text, radio_log=path) as mesh:
        mesh.wait("40s")
        state = mesh.save()
        mesh.node("Anna").key("enter")  # a branch the restore forgets, its lines with it
        mesh.wait("20s")
        mesh.restore(state)
        mesh.wait("25s")
        lines = mesh.log_lines()
        first = next(lines)
        kept = [first] + list(lines)
        assert not path.exists()  # in place once whole, when the mesh closes
    assert path.read_bytes() == written
    # The kept lines are the file's so far: those final before the mesh's last moment.
    whole = [json.loads(line) for line in written.splitlines()]
    assert first["event"] == "tx" and 10 < len(kept) <= len(whole) and kept == whole[:len(kept)]

    for given, message in [(tmp_path / "no-such" / "log.jsonl", "the folder .* does not exist"),
                           (tmp_path, "is a folder; name the file to write")]:
        with pytest.raises(ValueError, match=message):
            varnel.Mesh(text, radio_log=given)
