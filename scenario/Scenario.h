#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mesh/MeshSetup.h"
#include "scenario/Action.h"
#include "scenario/MeshSteps.h"
#include "scenario/Query.h"
#include "scenario/TextPattern.h"
#include "simulator/Simulator.h"

// A scenario file after checking: every value is in range and every name resolved, so playing it
// cannot fail for any reason but the device's behaviour.
namespace scenario {

// Bounds that keep every file's run short and finite (docs/scenarios.md lists them).
namespace limits {
constexpr uint32_t maxWaitMs = 24u * 60 * 60 * 1000;       // one wait step
constexpr uint32_t maxTimeoutMs = 10u * 60 * 1000;         // wait-text, wait-until: each tick is a frame
constexpr uint64_t maxTotalMs = 48ull * 60 * 60 * 1000;    // all steps of a file together
constexpr uint32_t minTickMs = 1;
constexpr uint32_t maxTickMs = 1000;
constexpr uint32_t defaultTickMs = 16;                     // the window's 60 Hz step
constexpr int maxTimes = 1000;                             // keys in one step
constexpr int maxMenuClicks = 20;
constexpr size_t maxSteps = 10000;
constexpr size_t maxFileBytes = 1u << 20;
constexpr size_t maxTextBytes = 1000;                      // any one text value
constexpr size_t maxSnapshotNameBytes = 100;    // also for capture names
constexpr int minCaptureFactor = 1;
constexpr int maxCaptureFactor = 12;
constexpr uint32_t maxWallTimeoutMs = 24u * 60 * 60 * 1000;  // timeout: of a file, in wall time
}  // namespace limits

// Time a key press is followed by, so that keys in a row are as far apart as a quick hand's
// (and three `menu` keys land within one click window).
constexpr uint32_t keySpacingMs = 40;

struct Wait { uint32_t ms; };
struct Expect { std::vector<Condition> conditions; };
struct ExpectText { TextPattern pattern; };
struct WaitText { TextPattern pattern; uint32_t timeoutMs; };
struct WaitUntil { std::vector<Condition> conditions; uint32_t timeoutMs; };
struct Snapshot { std::string name; };
struct CaptureStart { std::string name; int factor = 4; };
struct CaptureStop {};

// A step: what a person does to the device, or what the scenario does around it (time, checks,
// pictures, the mesh).
using StepAction = std::variant<Action, Wait, Expect, ExpectText, WaitText, WaitUntil, Snapshot, CaptureStart,
                                CaptureStop, OnNode, ExpectRadio, MoveNode, LinkChange, SwitchNode>;

struct Step {
    Location where;
    std::string label;  // the step as a reader knows it, e.g. "key: right", for reports
    StepAction action;
};

struct Start {
    Settings settings;
    bool splash = false;  // boot as after RESET instead of as constructed
};

struct Scenario {
    std::string name;
    Start start;
    uint32_t tickMs = limits::defaultTickMs;
    std::vector<Step> steps;
    uint64_t longestMs = 0;  // simulated time of a run in which every wait-text and wait-until times out
    std::optional<mesh::MeshSetup> mesh;  // a mesh file: the steps act on its devices
    uint32_t wallTimeoutMs = 0;  // timeout: the wall time the runner gives the file, 0: --timeout's
};

}  // namespace scenario
