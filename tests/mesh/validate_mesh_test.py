"""scripts/validate-mesh's own arithmetic, without playing a mesh: the airtime it checks the lab
against, and a Student's t for every count of runs its tables use (a stand-in from a smaller
count would widen a row's "95 %" interval unsaid)."""

import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("validate_mesh", sys.argv[1])
spec = importlib.util.spec_from_loader("validate_mesh", loader)
script = importlib.util.module_from_spec(spec)
loader.exec_module(script)

failures = []
for payload, sf, bandwidth, ms in [(20, 7, 125, 56.576), (13, 9, 125, 164.864), (20, 12, 125, 1318.912),
                                   (17, 7, 125, 51.456)]:
    got = round(script.airtime_s(payload, sf, bandwidth) * 1000, 3)
    if got != ms:
        failures.append(f"airtime of {payload} bytes at SF{sf}/{bandwidth} kHz: {got} ms, not {ms}")
for quick in (False, True):
    seeds = list(range(1, 5 if quick else 11))
    for n in [10, 25, 50, 100, 200, 400]:
        dof = len(script.seeds_for(n, seeds)) - 1
        if dof not in script.T_975:
            failures.append(f"{n} nodes{' (--quick)' if quick else ''}: no t for {dof} degrees of freedom")
print("\n".join(failures) or "ok")
sys.exit(1 if failures else 0)
