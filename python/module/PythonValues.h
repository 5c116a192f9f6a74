#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "scenario/read/Compiler.h"
#include "scenario/Document.h"

// Python values as the scenario document a file would hold: text, numbers, True and False, None,
// lists and dicts, so that each step's reader sees what it would read from a YAML line.
namespace python_values {

// A Python text as UTF-8; ValueError naming the argument for a lone surrogate (no character at all)
// or a NUL character (which would end the text early, so the file reader refuses it too; a file's
// text given in its place leaves it to the file reader, which names its line and column).
std::string text(pybind11::handle value, const std::string& argument, bool refuseNul = true);
// A path (text, pathlib.Path, any os.PathLike) as text, with the same rules.
std::string pathText(pybind11::handle value, const std::string& argument);

// Throws TypeError for a value no scenario file can hold, naming the call.
scenario::Node node(pybind11::handle value, const std::string& call);

// A call's arguments as the step's value: none is no value, one is itself, several are a list,
// keywords a map (with `_` read as `-`); one positional value beside keywords goes under mainKey.
scenario::Node stepValue(const std::string& step, const pybind11::args& args, const pybind11::kwargs& kwargs,
                         const char* mainKey);

// {step: value}, as one line of a file's steps.
scenario::Node stepNode(const std::string& step, scenario::Node value);

// The readers' messages as the exception Python expects: TypeError when the value has the wrong
// shape (a list or map where a single value belongs, or none at all), ValueError otherwise.
[[noreturn]] void raiseRefused(const std::vector<scenario::Diagnostic>& errors);

}  // namespace python_values
