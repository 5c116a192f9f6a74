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


# A signal handler that drives another Lab in the middle of a long wait: each device ends as it
# does without the handler (the statics are each device's own again after the handler).
HANDLER = """
import signal, varnel
def run(with_handler):
    a, b = varnel.Lab(tick="1ms"), varnel.Lab()
    b.page("Radio")
    handled = []
    def drive_b(number, frame):
        b.wait("100s"); b.key("right"); handled.append(1)
        try:
            a.key("left")
        except RuntimeError as refused:
            handled.append(str(refused))
    if with_handler:
        signal.signal(signal.SIGALRM, drive_b)
        signal.setitimer(signal.ITIMER_REAL, 0.02)
    a.page("Timezone"); a.wait("3h"); a.key("right")
    if not with_handler:
        b.wait("100s"); b.key("right")
    return [a.now, a.query("page"), a.query("utc"), b.now, b.query("page"), b.query("utc"), a.png(), b.png()], handled
alone, _ = run(False)
driven, handled = run(True)
print(handled[0] == 1 and "middle of a step" in handled[1], alone == driven)
"""


def test_a_signal_handler_driving_another_lab_leaves_both_as_without_it():
    out = subprocess.run([sys.executable, "-c", HANDLER], capture_output=True, text=True, timeout=60)
    assert out.stdout.split() == ["True", "True"], out.stdout + out.stderr
