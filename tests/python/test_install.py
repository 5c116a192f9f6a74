"""pip installs the built package into a fresh virtual environment, offline, with Debian's
setuptools and wheel; the environment then has the module, its stub and the pytest plugin."""
import os
import subprocess
import sys
from pathlib import Path

import varnel

BUILT = Path(varnel.__file__).parents[1]  # build/python


def test_pip_installs_the_package_into_a_fresh_environment(tmp_path):
    environment = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages", str(environment)],
                   check=True)
    python = str(environment / "bin" / "python")
    alone = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    pip = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--quiet", str(BUILT)],
                         capture_output=True, text=True, env=alone, cwd=tmp_path)
    assert pip.returncode == 0, pip.stdout + pip.stderr
    installed = next((environment / "lib").glob("python3*/site-packages/varnel"))
    assert {"__init__.pyi", "py.typed", "pytest_plugin.py"} <= {p.name for p in installed.iterdir()}
    (tmp_path / "test_installed.py").write_text(
        "import varnel\n\ndef test_lab(lab):\n    assert varnel.__file__.startswith(%r)\n    lab.key('right')\n"
        % str(environment))
    for arguments in ([], ["-p", "varnel.pytest_plugin"]):
        run = subprocess.run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", *arguments, "test_installed.py"],
                             capture_output=True, text=True, env=alone, cwd=tmp_path)
        assert run.returncode == 0 and "1 passed" in run.stdout, run.stdout + run.stderr
