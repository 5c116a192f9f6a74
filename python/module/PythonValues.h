#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "scenario/read/Compiler.h"
#include "scenario/Document.h"

// Python values as the scenario document a file would hold: text, numbers, True and False, None,
// lists and dicts, so that each step's reader sees what it would read from a YAML line.
namespace python_values {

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
