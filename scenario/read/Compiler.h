#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenario/Document.h"
#include "scenario/Scenario.h"

// Turns a parsed document into a Scenario, or into messages that point at the line and column
// of each mistake and suggest the nearest valid name.
namespace scenario {

struct Diagnostic {
    Location where;
    std::string message;
};

struct Compiled {
    Scenario scenario;
    std::vector<Diagnostic> errors;  // empty when the scenario can be played

    bool ok() const { return errors.empty(); }
};

// defaultName names the scenario when the document has no `name` (the file's stem).
Compiled compile(const Node& document, const std::string& defaultName);

// For front ends that hand over steps one at a time (the Python module): the document without its
// steps (it may have none), then each step alone, read by its reader with the same checks and
// messages, but without the rules that span a file (the time of all steps, each picture's name
// taken once, one capture at a time). mesh is the document's `mesh:` section, for a mesh's steps.
Compiled compileOpening(const Node& document);
std::optional<Step> compileStep(const Node& step, const Node* mesh, std::vector<Diagnostic>& errors);

// "file:line:column: message"
std::string formatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

// Every step name a file may use, for suggestions and documentation.
std::vector<std::string> stepNames();

}  // namespace scenario
