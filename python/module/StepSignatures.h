#pragma once

#include <span>
#include <string>
#include <vector>

// How each scenario step looks as a Python method: its parameters, in Python's own words, and what
// it does, for inspect.signature, help() and the varnel.pyi stub. A test holds the rows against
// the step table: every step has one, and no row names a step the table lacks.
struct StepSignature {
    const char* step;        // the scenario word, e.g. "wait-text"
    const char* parameters;  // after self, e.g. "text: str, timeout: Duration = '5s', ..."
    const char* summary;
};

std::span<const StepSignature> deviceStepSignatures();
std::span<const StepSignature> meshStepSignatures();

// A row's parameters as Python binds them: plain ones (a value each, in order), *names and **keywords.
struct StepParameter {
    enum class Kind { Plain, Variadic, Keywords };
    std::string name;
    Kind kind = Kind::Plain;
};
std::vector<StepParameter> parameters(const StepSignature& row);

// The row as CPython's text signature, "wait_text(self, text, timeout='5s', ...)\n--\n\n", which
// inspect.signature and help() read from a built-in method's docstring (without the types, which
// the stub carries).
std::string textSignature(const StepSignature& row);

// The row of a scenario word ("wait-text"), or null.
const StepSignature* signatureOf(const std::string& step);
