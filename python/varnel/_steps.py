"""The step methods of Lab, Device and Mesh, made from the module's step signatures: a real
signature and a docstring for each (inspect.signature, help(), an editor's completion), and the
text of the varnel stub (varnel/__init__.pyi)."""

import datetime
import inspect
from typing import Union

from . import _varnel

Duration = Union[str, datetime.timedelta]
Moment = Union[int, str, datetime.datetime]
_NAMES = {"Duration": Duration, "Moment": Moment, "Union": Union}

# Steps whose whole value is their one parameter: `- wait: 3s`, not `- wait: {duration: 3s}`.
_SCALAR = {"wait", "menu", "menu-level", "event", "noise", "tx-failure", "page", "snapshot", "switch-off", "switch-on"}


def _signature(parameters):
    namespace = dict(_NAMES)
    exec(f"def method(self, {parameters}): pass", namespace)  # noqa: S102  (the module's own table)
    return inspect.signature(namespace["method"])


def _as_step_value(step, bound):
    """The bound arguments as the call a file's step reads: the value itself, a list or keywords."""
    arguments = dict(bound.arguments)
    arguments.pop("self")
    if step in _SCALAR:
        return list(arguments.values()), {}
    if step == "key":
        names = list(arguments.pop("names", ()))
        return names, arguments
    if step == "capture" and list(arguments) == ["start"] and arguments["start"] == "stop":
        return ["stop"], {}
    keywords = {}
    for name, value in arguments.items():
        parameter = bound.signature.parameters[name]
        if parameter.kind is inspect.Parameter.VAR_KEYWORD:
            keywords.update(value)
        else:
            keywords[name] = value
    return [], keywords


def _method(step, parameters, summary):
    signature = _signature(parameters)

    def method(self, *args, **kwargs):
        if len(args) == 1 and not kwargs and isinstance(args[0], (dict, list, tuple)):
            return self._step(step, *args)  # the step's whole value, as a file writes it
        try:
            bound = signature.bind(self, *args, **kwargs)
        except TypeError:
            # Not this signature's shape: the step's reader says what it takes, as for a file.
            return self._step(step, *args, **kwargs)
        args, kwargs = _as_step_value(step, bound)
        self._step(step, *args, **kwargs)
        if step == "wait-text":  # where it found the text, as find_text says
            found = bound.arguments
            return self.find_text(found["text"], found.get("size", 1), found.get("at"))
        return None

    method.__name__ = method.__qualname__ = step.replace("-", "_")
    method.__signature__ = signature
    method.__doc__ = f"{summary}\n\nThe scenario step `{step}`; a file writes it as `- {step}: ...`."
    return method


def _rows(signatures, steps):
    """The signature row of every step; a step without one still gets its method, taking what a file's
    step takes."""
    known = {row[0].replace("_", "-"): row for row in signatures}
    for step in steps:
        _, parameters, summary = known.get(step, (step, "*args, **kwargs", "Takes what the step takes in a file."))
        yield step, parameters, summary


def install():
    for cls, signatures, steps in ((_varnel.Device, _varnel.device_step_signatures, _varnel.device_steps),
                                   (_varnel.Mesh, _varnel.mesh_step_signatures, _varnel.mesh_steps)):
        for step, parameters, summary in _rows(signatures, steps):
            setattr(cls, step.replace("-", "_"), _method(step, parameters, summary))


def stub_methods(signatures, steps):
    """The stub's lines of a class's step methods."""
    lines = []
    for step, parameters, summary in _rows(signatures, steps):
        returns = "Optional[tuple[int, int]]" if step == "wait-text" else "None"
        lines.append(f"    def {step.replace('-', '_')}(self{', ' if parameters else ''}{parameters}) -> {returns}:")
        lines.append(f"        {summary!r}")
    return lines
