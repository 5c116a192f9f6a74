"""Ctrl-C during a long wait ends it with KeyboardInterrupt; the lab stays usable."""
import signal
import subprocess
import sys

import pytest

CHILD = """
import sys, varnel
lab = varnel.Lab(tick="1ms")  # every millisecond a tick: the longest waits there are
print("ready", flush=True)
try:
    lab.{call}
except KeyboardInterrupt:
    lab.key("right")
    print("interrupted at", lab.now, lab.query("page"), flush=True)
"""


@pytest.mark.parametrize("call", ['wait("24h")', 'wait_text("never shown", timeout="10min")',
                                  'wait_until(screen="splash", timeout="10min")'])
def test_ctrl_c_ends_a_long_wait(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD.replace("{call}", call)], stdout=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "ready\n"
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=20)
    words = out.split()
    assert words[:2] == ["interrupted", "at"], out
    assert int(words[2]) < 10 * 60 * 1000 and words[3] == "1"  # ended early, and the lab goes on
