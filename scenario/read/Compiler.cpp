#include "scenario/read/Compiler.h"

#include "scenario/Commands.h"
#include "scenario/read/DeviceValueReader.h"
#include "scenario/read/MeshReader.h"
#include "scenario/Scalars.h"
#include "scenario/read/StepReaders.h"
#include "simulator/ScriptedInput.h"

#include <map>

namespace scenario {

namespace {

using Kind = Node::Kind;

constexpr size_t maxLabelBytes = 80;

// The step in one line of flow style, for reports.
std::string flow(const Node& node) {
    switch (node.kind) {
    case Kind::Null: return "~";
    case Kind::Scalar:
        return node.text.empty() || node.text.find_first_of(":,[]{}#\"'") != std::string::npos ? quoted(node.text)
                                                                                                 : node.text;
    case Kind::Sequence: {
        std::string result = "[";
        for (const Node& item : node.items) result += (result.size() > 1 ? ", " : "") + flow(item);
        return result + "]";
    }
    case Kind::Map: {
        std::string result = "{";
        for (const auto& [key, value] : node.entries) {
            result += (result.size() > 1 ? ", " : "") + flow(key) + ": " + flow(value);
        }
        return result + "}";
    }
    }
    return {};
}

std::string shortened(std::string label) {
    if (label.size() <= maxLabelBytes) return label;
    label.resize(maxLabelBytes - 3);
    return label + "...";
}

template <class Reader>
const StepRow<Reader>* rowNamed(std::span<const StepRow<Reader>> rows, const std::string& name) {
    for (const StepRow<Reader>& row : rows) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

// The most simulated time a step can take: its wait, its keys and clicks, or its whole timeout.
uint64_t longestMs(const StepAction& action) {
    if (const auto* wait = std::get_if<Wait>(&action)) return wait->ms;
    if (const auto* wait = std::get_if<WaitText>(&action)) return wait->timeoutMs;
    if (const auto* wait = std::get_if<WaitUntil>(&action)) return wait->timeoutMs;
    if (const auto* done = std::get_if<Action>(&action)) {
        if (const auto* keys = std::get_if<Keys>(done)) return uint64_t{keySpacingMs} * keys->codes.size();
        if (const auto* menu = std::get_if<MenuClicks>(done)) return scripted::menuClicksDurationMs(menu->clicks);
    }
    return 0;
}

// Reads the document and dispatches each step to its reader; it keeps what spans the whole file:
// the simulated time of all steps, each picture's name taken once and one capture at a time.
class Compiler : public DeviceValueReader {
public:
    explicit Compiler(std::vector<Diagnostic>& errors) : DeviceValueReader(errors), mesh_(errors) {}

    Scenario document(const Node& root, const std::string& defaultName);
    // One step alone, for front ends that hand over steps one at a time.
    std::optional<Step> lone(const Node& node, const Node* mesh);

    // The document's steps come later, one at a time.
    bool stepsLater = false;

private:
    MeshReader mesh_;
    std::map<std::string, int> snapshotLines_;
    std::map<std::string, int> captureLines_;
    int runningCapture_ = 0;  // line of the capture that has not been stopped yet, or 0
    uint64_t totalMs_ = 0;
    bool overTime_ = false;

    std::optional<Step> step(const Node& node);
    std::optional<StepAction> action(const std::string& name, const Node* nameNode, const Node* value);
    bool admit(const StepAction& action, const std::string& step, const Node& value);
    bool nameFree(const Node& value, const std::string& step, const std::string& name, const char* kind,
                  std::map<std::string, int>& lines);
    void spend(const Node& at, uint64_t ms);
};

// lines holds where each name was taken.
bool Compiler::nameFree(const Node& value, const std::string& step, const std::string& name, const char* kind,
                        std::map<std::string, int>& lines) {
    const auto [earlier, fresh] = lines.emplace(name, value.line);
    if (!fresh) {
        error(value, step + ": " + quoted(name) + " is already taken by the " + kind + " on line " +
                         std::to_string(earlier->second));
    }
    return fresh;
}

void Compiler::spend(const Node& node, uint64_t ms) {
    totalMs_ += ms;
    if (totalMs_ > limits::maxTotalMs && !overTime_) {
        overTime_ = true;
        error(node, "the steps up to here add up to more than " + formatDuration(limits::maxTotalMs) +
                        " of simulated time, the limit of one scenario");
    }
}

// The rules a step's value alone cannot tell; the step is left out when it breaks one.
bool Compiler::admit(const StepAction& action, const std::string& step, const Node& value) {
    if (const auto* snapshot = std::get_if<Snapshot>(&action)) {
        return nameFree(value, step, snapshot->name, "snapshot", snapshotLines_);
    }
    if (const auto* capture = std::get_if<CaptureStart>(&action)) {
        if (!nameFree(value, step, capture->name, "capture", captureLines_)) return false;
        if (runningCapture_) {
            error(value, step + ": the capture started on line " + std::to_string(runningCapture_) + " is still running");
            return false;
        }
        runningCapture_ = value.line;
    }
    if (std::holds_alternative<CaptureStop>(action)) {
        if (!runningCapture_) {
            error(value, step + ": stop without a capture running");
            return false;
        }
        runningCapture_ = 0;
    }
    spend(value, longestMs(action));
    return true;
}

// The step's action, read by its row's reader.
std::optional<StepAction> Compiler::action(const std::string& name, const Node* nameNode, const Node* value) {
    const auto* deviceStep = rowNamed(deviceStepRows(), name);
    const auto* meshStep = deviceStep ? nullptr : rowNamed(meshStepRows(), name);
    if (!deviceStep && !meshStep) {
        error(*nameNode, "unknown step " + quoted(name) + suggest(name, stepNames()));
        return std::nullopt;
    }
    if (!value || value->kind == Kind::Null) {
        error(*nameNode, name + " needs a value, e.g. \"- " + name + ": ...\"");
        return std::nullopt;
    }
    return deviceStep ? deviceStep->read(*this, name, *value) : meshStep->read(mesh_, name, *value);
}

std::optional<Step> Compiler::step(const Node& node) {
    const Node* nameNode = &node;
    const Node* value = nullptr;
    if (node.kind == Kind::Map) {
        if (node.entries.size() != 1) {
            error(node, node.entries.empty() ? "a step needs a name"
                                             : "a step has one name; this one has " + std::to_string(node.entries.size()) +
                                                   " (a missing \"- \" before the next step?)");
            return std::nullopt;
        }
        nameNode = &node.entries[0].first;
        value = &node.entries[0].second;
    }
    if (nameNode->kind != Kind::Scalar) {
        error(*nameNode, std::string("a step is a name such as wait or key; got ") + kindName(nameNode->kind));
        return std::nullopt;
    }
    const std::string& name = nameNode->text;
    if (const auto command = commandNamed(name)) {
        if (value && value->kind != Kind::Null) {
            error(*value, name + " takes no value");
            return std::nullopt;
        }
        return Step{at(*nameNode), name, Action{*command}};
    }
    auto read = action(name, nameNode, value);
    if (!read || (!stepsLater && !admit(*read, name, *value))) return std::nullopt;
    return Step{at(*nameNode), shortened(name + ": " + flow(*value)), std::move(*read)};
}

Scenario Compiler::document(const Node& root, const std::string& defaultName) {
    Scenario scenario;
    scenario.name = defaultName;
    if (root.kind != Kind::Map) {
        error(root, std::string("a scenario file is a map with version and steps; got ") + kindName(root.kind));
        return scenario;
    }
    const auto found = fields(root, "the file", {"name", "version", "start", "tick", "timeout", "mesh", "steps"},
                              stepsLater ? std::vector<std::string>{"version"} : std::vector<std::string>{"version", "steps"});
    if (!found) return scenario;
    const Node& version = *(*found)["version"];
    if (version.kind != Kind::Scalar || version.text != "1") {
        error(version, "version " + shown(version) + " is not supported; this program reads version 1");
        return scenario;
    }
    if (const Node* name = (*found)["name"]) {
        if (auto written = text(*name, "name")) scenario.name = *written;
    }
    if (const Node* start = (*found)["start"]) {
        if (start->kind != Kind::Null) {
            if (auto given = settings("start", *start, {.boot = true})) scenario.start = *given;
        }
    }
    if (const Node* tick = (*found)["tick"]) {
        if (auto ms = duration(*tick, "tick", limits::minTickMs, limits::maxTickMs)) scenario.tickMs = *ms;
    }
    if (const Node* timeout = (*found)["timeout"]) {
        if (auto ms = duration(*timeout, "timeout", 1, limits::maxWallTimeoutMs)) scenario.wallTimeoutMs = *ms;
    }
    if (const Node* meshNode = (*found)["mesh"]) scenario.mesh = mesh_.section(*meshNode);
    if (stepsLater) return scenario;
    const Node& steps = *(*found)["steps"];
    if (steps.kind != Kind::Sequence || steps.items.empty()) {
        error(steps, std::string("steps needs a list of at least one step; got ") +
                         (steps.kind == Kind::Sequence ? "an empty list" : kindName(steps.kind)));
        return scenario;
    }
    if (steps.items.size() > limits::maxSteps) {
        error(steps, "steps has " + std::to_string(steps.items.size()) + " steps; the limit is " +
                         std::to_string(limits::maxSteps));
        return scenario;
    }
    for (const Node& item : steps.items) {
        if (auto compiled = step(item)) scenario.steps.push_back(std::move(*compiled));
    }
    scenario.longestMs = totalMs_;
    return scenario;
}

std::optional<Step> Compiler::lone(const Node& node, const Node* mesh) {
    stepsLater = true;
    if (mesh) mesh_.section(*mesh);
    return step(node);
}

}  // namespace

std::vector<std::string> stepNames() {
    std::vector<std::string> result;
    for (const auto& row : deviceStepRows()) result.emplace_back(row.name);
    for (const auto& row : meshStepRows()) result.emplace_back(row.name);
    for (const std::string& command : commandNames()) result.push_back(command);
    return result;
}

Compiled compile(const Node& document, const std::string& defaultName) {
    Compiled result;
    Compiler compiler(result.errors);
    result.scenario = compiler.document(document, defaultName);
    return result;
}

Compiled compileOpening(const Node& document) {
    Compiled result;
    Compiler compiler(result.errors);
    compiler.stepsLater = true;
    result.scenario = compiler.document(document, "");
    return result;
}

std::optional<Step> compileStep(const Node& step, const Node* mesh, std::vector<Diagnostic>& errors) {
    Compiler compiler(errors);
    return compiler.lone(step, mesh);
}

std::string formatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
    return file + ":" + std::to_string(diagnostic.where.line) + ":" + std::to_string(diagnostic.where.column) + ": " +
           diagnostic.message;
}

}  // namespace scenario
