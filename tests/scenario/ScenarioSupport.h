#pragma once

#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/Player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scenario_test {

// The file's steps under the usual header, so each case shows only what it is about.
inline std::string withSteps(const std::string& steps) { return "version: 1\nsteps:\n" + steps; }

inline scenario::Compiled compileYaml(const std::string& yaml) {
    const runner::ParsedYaml parsed = runner::parseYaml(yaml);
    if (parsed.error) {
        scenario::Compiled failed;
        failed.errors.push_back(*parsed.error);
        return failed;
    }
    return scenario::compile(parsed.root, "test");
}

// "line:column: message" of the first error, or "" when the file compiles.
inline std::string firstError(const std::string& yaml) {
    const scenario::Compiled compiled = compileYaml(yaml);
    if (compiled.ok()) return "";
    const scenario::Diagnostic& first = compiled.errors.front();
    return std::to_string(first.where.line) + ":" + std::to_string(first.where.column) + ": " + first.message;
}

// Keeps every snapshot's frame; a name in `mismatching` fails with a fixed message.
class RecordingSink : public scenario::FrameSink {
public:
    std::map<std::string, std::vector<uint8_t>> frames;
    std::vector<std::string> mismatching;

    std::optional<std::string> snapshot(const std::string& name, const uint8_t* frame) override {
        frames[name].assign(frame, frame + 1024);
        for (const std::string& bad : mismatching) {
            if (bad == name) return "picture " + name + " differs";
        }
        return std::nullopt;
    }
};

struct Played {
    scenario::PlayResult result;
    RecordingSink sink;
};

// Compiles (failing the test on any error) and plays.
inline Played playYaml(const std::string& yaml, std::vector<std::string> mismatching = {}) {
    Played played;
    played.sink.mismatching = std::move(mismatching);
    const scenario::Compiled compiled = compileYaml(yaml);
    for (const scenario::Diagnostic& error : compiled.errors) {
        ADD_FAILURE() << error.where.line << ":" << error.where.column << ": " << error.message;
    }
    if (compiled.ok()) played.result = scenario::play(compiled.scenario, played.sink);
    return played;
}

// "" when the run passed, otherwise "line: message" of its first failure.
inline std::string firstFailure(const Played& played) {
    if (played.result.passed()) return "";
    const scenario::Failure& first = played.result.failures.front();
    return std::to_string(first.where.line) + ": " + first.message;
}

}  // namespace scenario_test
