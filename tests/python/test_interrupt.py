"""Ctrl-C during a long wait ends it with KeyboardInterrupt; the lab stays usable."""
import signal
import subprocess
import sys
import time

import pytest

# A test runner may start its tests with Ctrl-C ignored; a terminal's Python has it raise.
CHILD = """
import signal, varnel
signal.signal(signal.SIGINT, signal.default_int_handler)
lab = varnel.Lab(tick="1ms")  # every millisecond a tick: the longest waits there are
try:
    print("ready", flush=True)
    lab.{call}
except KeyboardInterrupt:
    lab.key("right")
    print("interrupted at", lab.now, lab.query("page"), flush=True)
"""


@pytest.mark.parametrize("call, whole_ms", [('wait("24h")', 24 * 3600 * 1000),
                                             ('wait_text("never shown", timeout="10min")', 10 * 60 * 1000),
                                             ('wait_until(screen="splash", timeout="10min")', 10 * 60 * 1000)])
def test_ctrl_c_ends_a_long_wait(call, whole_ms):
    child = subprocess.Popen([sys.executable, "-c", CHILD.replace("{call}", call)], stdout=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "ready\n"
    time.sleep(0.2)  # well into the wait, which takes seconds
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=20)
    words = out.split()
    assert words[:2] == ["interrupted", "at"], out
    assert 0 < int(words[2]) < whole_ms and words[3] == "1"  # ended early, and the lab goes on
