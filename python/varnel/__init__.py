"""Varnel OLED Lab from Python: the same steps and the same player as the scenario files.

    lab = varnel.Lab()
    lab.key("right", "right")
    lab.expect(page="Timezone")

Every scenario step is a method, its word with "-" as "_": help(varnel.Lab.wait_text) says what
it takes and does.
"""

from . import _varnel
from ._varnel import (  # noqa: F401  (the package's names)
    BUILD_IDENTITY,
    CheckFailed,
    Device,
    Lab,
    Mesh,
    MeshState,
    State,
    __version__,
    device_steps,
    explore,
    mesh_steps,
    page_names,
    step_names,
)

__all__ = ["Lab", "Mesh", "MeshState", "Device", "State", "CheckFailed", "TextRow", "frame_text", "step_names", "page_names", "explore"]


def __getattr__(name):
    # TextRow is made when first used: importing collections would cost every test process's start
    # about a millisecond.
    if name != "TextRow":
        raise AttributeError(f"module 'varnel' has no attribute {name!r}")
    import collections
    row = collections.namedtuple("TextRow", "text x y size inverted", module=__name__)
    row.__doc__ = """A row of text on the frame: its text, the text cursor (x, y) it was drawn at, its text
size and whether it is dark on lit (a selected row)."""
    globals()["TextRow"] = row
    return row


def _image(self):
    """The frame as a Pillow image of mode "1" (needs Pillow)."""
    import numpy
    from PIL import Image

    return Image.frombytes("1", (128, 64), numpy.packbits(self.frame, axis=1).tobytes())


def _from_state(cls, state, **lab_arguments):
    """A new Lab that starts where the state was saved; the arguments are Lab's."""
    lab = cls(**lab_arguments)
    lab.restore(state)
    return lab


def _log_lines(self):
    """The radio log so far, one dict per line of radio-log.jsonl, oldest first, read one at a time:
    each line once it is final (a reception at the very moment the mesh stands at comes with the
    next wait), the newest 100,000 (at most 32 MB of lines). The lines are those of the moment it
    is called; radio_log=PATH keeps every line in a file."""
    import json  # here, not at import: the module starts in a test's every process
    text = self._log_text()
    begin = 0
    while begin < len(text):
        end = text.find("\n", begin)
        end = len(text) if end < 0 else end
        yield json.loads(text[begin:end])
        begin = end + 1


def _log(self):
    """The radio log so far as a list: list(mesh.log_lines())."""
    return list(self.log_lines())


def frame_text(frame):
    """The rows of text a 64 x 128 frame (lab.frame, CheckFailed.frame) shows, read back with the
    device's own font (printable ASCII and the German letters, lit on dark or dark on lit, text
    size 1 and 2), top to bottom: a list of TextRow(text, x, y, size, inverted)."""
    row = __getattr__("TextRow") if "TextRow" not in globals() else globals()["TextRow"]
    return [row(*each) for each in _varnel._frame_text(frame)]


def _text(self):
    """The rows of text the frame shows, as varnel.frame_text reads them: a list of
    TextRow(text, x, y, size, inverted)."""
    row = __getattr__("TextRow") if "TextRow" not in globals() else globals()["TextRow"]
    return [row(*each) for each in self._text()]


def _tick(self, n=1):
    """n scenario ticks (lab.tick_size each); the frame at the end is drawn."""
    if isinstance(n, bool) or not isinstance(n, int) or n < 1:
        raise ValueError(f"tick needs a whole number of ticks from 1; got {n!r}")
    self.wait(f"{n * self.tick_size}ms")


def _frames(self, duration):
    """The frames a wait of this long draws, one per tick, as PyBoy's tick loop sees them:
    for frame in lab.frames("2s"): ... (each a copy of the 64 x 128 frame)."""
    total = _varnel._duration_ms(duration)
    ticks = -(-total // self.tick_size)
    for _ in range(ticks):
        self.wait(f"{self.tick_size}ms")
        yield self.frame


Device.text = _text
Device.tick = _tick
Device.frames = _frames
Device.image = _image
Lab.from_state = classmethod(_from_state)
Mesh.log = property(_log)
Mesh.log_lines = _log_lines
