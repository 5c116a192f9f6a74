"""Varnel OLED Lab from Python: the same steps and the same player as the scenario files.

    lab = varnel.Lab()
    lab.key("right", "right")
    lab.expect(page="Timezone")

Every scenario step is a method (docs/scenarios.md lists them), its word with "-" as "_".
"""

import json

from ._varnel import (  # noqa: F401  (the package's names)
    BUILD_IDENTITY,
    CheckFailed,
    Device,
    Lab,
    Mesh,
    State,
    device_steps,
    explore,
    mesh_steps,
    page_names,
    step_names,
)

__all__ = ["Lab", "Mesh", "Device", "State", "CheckFailed", "step_names", "page_names", "explore"]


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


def _log(self):
    """The radio log so far, one dict per line of radio-log.jsonl."""
    return [json.loads(line) for line in self._log_text().splitlines()]


Device.image = _image
Lab.from_state = classmethod(_from_state)
Mesh.log = property(_log)
