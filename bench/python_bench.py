"""The Python front end's figures for scripts/bench, as JSON rows: the same scenario played by --run
and from Python (whole-process CPU, median of 5), and save/restore of a device state.

Usage: PYTHONPATH=build/python python3 bench/python_bench.py build/varnel-simulator WORK_FOLDER
"""
import json
import os
import resource
import statistics
import subprocess
import sys
import timeit

# A morning of use: a page tour, receptions, the key lock and long waits, about 2 h of simulated time.
STEPS = []
for hour in range(2):
    for page in range(13):
        STEPS += [{"page": page}, {"wait": "20s"}, {"key": ["down", "up"]}]
    STEPS += [{"receive": {"channel": "Public", "from": "ANNA", "text": f"hello {hour}"}},
              {"wait-until": {"received": hour + 1, "timeout": "5s"}}, "preview", "home", {"expect": {"screen": "home"}},
              {"menu": 3}, {"wait": "5s"}, {"menu": 3}, {"wait-until": {"locked": False, "timeout": "10s"}}, {"expect": {"screen": "home"}},
              {"wait": "50min"}]

PLAYER = """
import json, sys, varnel
lab = varnel.Lab()
for step in json.loads(sys.argv[1]):
    (name, value), = step.items() if isinstance(step, dict) else ((step, None),)
    method = getattr(lab, name.replace("-", "_"))
    method() if value is None else method(value)
"""


def process_cpu(command):
    """User + system CPU seconds of one process and its children, to the microsecond (os.times counts
    in clock ticks of 10 ms, as long as the whole run takes here)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main(program, work):
    scenario = os.path.join(work, "python-bench.yaml")
    with open(scenario, "w") as out:
        out.write("version: 1\nsteps: " + json.dumps(STEPS) + "\n")
    runner = statistics.median(process_cpu([program, "--run", scenario, "--out", os.path.join(work, "py-run")])
                               for _ in range(5))
    python = statistics.median(process_cpu([sys.executable, "-c", PLAYER, json.dumps(STEPS)]) for _ in range(5))

    import varnel
    lab = varnel.Lab()
    lab.page("Messages")
    lab.key("enter", "enter")
    state = lab.save()
    count = 20000
    save_us = min(timeit.repeat(lab.save, number=count, repeat=3)) / count * 1e6
    restore_us = min(timeit.repeat(lambda: lab.restore(state), number=count, repeat=3)) / count * 1e6
    rows = [
        ("the same scenario from Python against --run (2 h simulated, CPU of the whole process, median of 5)",
         f"{python:.3f} s against {runner:.3f} s: {python / runner:.2f} ×", "≤ 1.5 ×", python <= 1.5 * runner),
        (f"`lab.save()` of a device state ({len(state)} bytes)", f"{save_us:.2f} µs", "≤ 20 µs", save_us <= 20),
        ("`lab.restore(state)`", f"{restore_us:.2f} µs", "≤ 20 µs", restore_us <= 20),
    ]
    json.dump(rows, sys.stdout)


if __name__ == "__main__":
    main(*sys.argv[1:3])
