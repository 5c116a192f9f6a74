import os
import subprocess
from pathlib import Path

import pytest

pytest_plugins = ["pytester"]  # the plugin's tests run pytest on files of their own

REPOSITORY = Path(__file__).resolve().parents[2]


# A device, a relay and a bot, the three kinds of node.
MESH = """
version: 1
mesh:
  nodes:
    - {name: Anna, kind: device, at: [0, 0]}
    - {name: Hill, kind: relay, at: [2000, 0]}
    - {name: Meteo, kind: bot, at: [4000, 0], channel: Public, answers: {meteo: "dry"}}
"""


@pytest.fixture(scope="session")
def program():
    """The build's varnel-simulator, named by ctest."""
    return os.environ["VARNEL_SIMULATOR"]


def run_file(program, scenario, out):
    """--run on one file, storing its snapshot pictures (--update); the run's output."""
    result = subprocess.run([program, "--run", str(scenario), "--out", str(out), "--update"],
                            capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stdout + result.stderr
    return result.stdout


def call_step(device, step):
    """A file's step, {name: value}, as the method of the same name."""
    (name, value), = step.items() if isinstance(step, dict) else ((step, None),)
    method = getattr(device, name.replace("-", "_"))
    return method() if value is None else method(value)
