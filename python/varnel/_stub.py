"""Writes the varnel stub (varnel/__init__.pyi) from the module's step signatures, so that an editor
and a type checker know every method: python3 -m varnel._stub PATH (the build does it)."""

import sys

from . import _varnel

HEAD = '''"""Varnel OLED Lab from Python (the stub, generated from the step table: do not edit)."""
import datetime
from typing import Iterator, NamedTuple, Optional, Union

import numpy
import numpy.typing

Duration = Union[str, datetime.timedelta]
Moment = Union[int, str, datetime.datetime]
Path = Union[str, "os.PathLike[str]"]
StateBytes = Union["State", bytes, bytearray, memoryview]

__version__: str
BUILD_IDENTITY: str
step_names: list[str]
page_names: list[str]
device_steps: list[str]
mesh_steps: list[str]

class TextRow(NamedTuple):
    text: str
    x: int
    y: int
    size: int
    inverted: bool

def frame_text(frame: numpy.typing.ArrayLike) -> list[TextRow]: ...
def explore(start: Optional[Path] = None, depth: int = 40, budget: float = 60.0) -> dict[str, object]: ...

class CheckFailed(AssertionError):
    frame: numpy.typing.NDArray[numpy.uint8]

class State:
    @staticmethod
    def from_bytes(data: bytes | bytearray | memoryview) -> "State": ...
    def __bytes__(self) -> bytes: ...
    def __len__(self) -> int: ...

class Device:
    @property
    def frame(self) -> numpy.typing.NDArray[numpy.uint8]: ...
    @property
    def now(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def tick_size(self) -> int: ...
    def tick(self, n: int = 1) -> None: ...
    def frames(self, duration: Duration) -> Iterator[numpy.typing.NDArray[numpy.uint8]]: ...
    def text(self) -> list[TextRow]: ...
    def find_text(self, text: str, size: int = 1, at: Optional[tuple[int, int]] = None) -> Optional[tuple[int, int]]: ...
    def png(self) -> bytes: ...
    def image(self) -> object: ...
    def query(self, word: str) -> Union[bool, int, str]: ...
    def has_text(self, text: str, size: int = 1, at: Optional[tuple[int, int]] = None) -> bool: ...
'''

LAB = '''
class Lab(Device):
    def __init__(self, start: Optional[dict[str, object]] = None, tick: Duration = "16ms",
                 snapshots: Optional[Path] = None, out: Optional[Path] = None, update: bool = False) -> None: ...
    @classmethod
    def from_state(cls, state: StateBytes, **lab_arguments: object) -> "Lab": ...
    def save(self) -> State: ...
    def restore(self, state: StateBytes) -> None: ...
    def close(self) -> None: ...
    def __enter__(self) -> "Lab": ...
    def __exit__(self, *exception: object) -> None: ...

class MeshState:
    @property
    def now(self) -> int: ...

class Mesh:
    @staticmethod
    def from_state(state: MeshState) -> "Mesh": ...
    def save(self) -> MeshState: ...
    def restore(self, state: MeshState) -> None: ...
    def __init__(self, path_or_yaml: Path, snapshots: Optional[Path] = None, out: Optional[Path] = None,
                 update: bool = False, *, radio_log: Optional[Path] = None) -> None: ...
    @property
    def now(self) -> int: ...
    @property
    def log(self) -> list[dict[str, object]]: ...
    def log_lines(self) -> Iterator[dict[str, object]]: ...
    def node(self, name: str) -> Device: ...
    def close(self) -> None: ...
    def __enter__(self) -> "Mesh": ...
    def __exit__(self, *exception: object) -> None: ...
'''


def _methods(signatures, steps):
    """A class's step methods as the stub writes them: each row's parameters with their types."""
    rows = {row[0]: row for row in signatures}
    lines = []
    for step in steps:
        name = step.replace("-", "_")
        _, parameters, summary = rows.get(name, (name, "*args: object, **kwargs: object", "Takes what the step takes in a file."))
        returns = "Optional[tuple[int, int]]" if step == "wait-text" else "None"
        lines.append(f"    def {name}(self{', ' if parameters else ''}{parameters}) -> {returns}:")
        lines.append(f"        {summary!r}")
    return lines


def text():
    return (HEAD + "\n".join(_methods(_varnel.device_step_signatures, _varnel.device_steps)) + "\n"
            + LAB + "\n".join(_methods(_varnel.mesh_step_signatures, _varnel.mesh_steps)) + "\n")


if __name__ == "__main__":
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(text())
