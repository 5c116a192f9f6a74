#pragma once

#include "desktop/mesh/MeshApp.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>

// A `mesh:` section at SF7 and 14 dBm (about 1.1 km of range) over the given node lines.
inline std::string shortRangeMesh(int seed, const std::string& nodes) {
    return "mesh:\n  seed: " + std::to_string(seed) +
           "\n  radio: {frequency: 869.525, sf: 7, bandwidth: 125, coding-rate: 5, power: 14}\n  nodes:\n" + nodes;
}

// Anna, Ben and Carl 300 m apart on a line, so everyone hears everyone; Dora far off, out of
// everyone's range.
inline const std::string lineOfDevices =
    "version: 1\n" +
    shortRangeMesh(4, "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
                      "    - {name: Ben, kind: device, at: [300, 0], channels: [Public]}\n"
                      "    - {name: Carl, kind: device, at: [600, 0], channels: [Public]}\n"
                      "    - {name: Dora, kind: device, at: [5000, 0], channels: [Public]}\n") +
    "steps: [home]\n";

inline scenario::Scenario compiledMesh(const std::string& yaml) {
    const runner::ParsedYaml parsed = runner::parseYaml(yaml);
    const scenario::Compiled result = scenario::compile(parsed.root, "test");
    if (!result.ok()) qFatal("%s", result.errors.front().message.c_str());
    return result.scenario;
}

// The mesh window's controller on a steady clock that the test moves by hand.
class HandClockedMesh {
public:
    static constexpr int64_t ms = 1'000'000;

    HandClockedMesh(const std::string& file, const scenario::Scenario& scenario)
        : app(file, scenario, [this] { return now; }) {}
    explicit HandClockedMesh(const std::string& yaml = lineOfDevices) : HandClockedMesh("test.yaml", compiledMesh(yaml)) {}

    // True once the launched window is the active one, as keys need.
    bool open() {
        app.launch();
        return QTest::qWaitForWindowActive(&window());
    }

    // Real time passes in the uneven steps the window's 60 Hz timer fires at.
    void runFor(int64_t milliseconds) {
        const int64_t until = now + milliseconds * ms;
        while (now < until) {
            now = std::min(until, now + 16'666'667);
            app.tick();
        }
    }

    QMainWindow& window() { return *app.controls().window; }
    Simulator& device(uint32_t node) { return app.play().device(node); }

    // Quick TX on the focused device: Messages, then the first channel's first preset, sent; then
    // settleMs for the packet and its forwards.
    void sendHallo(int64_t settleMs = 2000) {
        app.perform(scenario::Page{*names::pageNamed("Messages")});
        for (int i = 0; i < 5; ++i) {
            app.perform(scenario::Keys{{names::code(names::Key::Enter)}});
            runFor(50);
        }
        runFor(settleMs);
    }

    int64_t now = 0;
    MeshApp app;
};
