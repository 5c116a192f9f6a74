#pragma once

#include <span>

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
