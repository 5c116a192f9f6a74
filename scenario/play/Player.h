#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "scenario/play/MeshOutcome.h"
#include "scenario/Scenario.h"

// Plays a Scenario against the Simulator: exact, deterministic, in simulated time only.
namespace scenario {

// Where pictures go: storing and comparing files is the front end's business, not the player's.
class FrameSink {
public:
    // Compares the 1024-byte frame with the stored picture of this name; the failure message, or
    // nothing when it matches (or was stored).
    virtual std::optional<std::string> snapshot(const std::string& name, const uint8_t* frame) = 0;

    // An animation of the display: started, then every frame the run draws, then stopped (the failure
    // message, or nothing); times are simulated milliseconds since the scenario started. Front ends
    // that keep no animations ignore them.
    virtual void captureStarted(const std::string& /*name*/, int /*factor*/, uint64_t /*ms*/) {}
    virtual void captured(const uint8_t* /*frame*/, uint64_t /*ms*/) {}
    virtual std::optional<std::string> captureStopped(uint64_t /*ms*/) { return std::nullopt; }

protected:
    ~FrameSink() = default;
};

struct StepOutcome {
    enum class Status { Passed, Failed, NotRun };
    Status status = Status::NotRun;
    std::string message;  // why it failed
};

struct Failure {
    Location where;
    std::string message;
};

// The frame a failure ended the run on: what the person needs to see of it.
struct FailedFrame {
    Location where;  // the failed step
    frame::Frame frame;
};

struct PlayResult {
    std::vector<StepOutcome> steps;  // one per step of the scenario, in order
    std::vector<Failure> failures;   // the first one ends the run, unless it is a picture's
    std::optional<FailedFrame> failedFrame;  // when a failure other than a picture's ended the run
    uint64_t simulatedMs = 0;
    std::optional<MeshOutcome> mesh;  // a mesh file's nodes and radio log, once the run has ended

    bool passed() const { return failures.empty(); }
};

class MeshPlay;
class Playback;

// Plays a Scenario one step at a time, for front ends that show each step as it plays (the web
// page). Building one builds a fresh Simulator and applies the start settings; given a device, it
// plays on that one instead (a lone device only), which then stays with its owner.
class Player {
public:
    Player(const Scenario& scenario, FrameSink& sink, Simulator* device = nullptr);
    // A mesh file played on the mesh a front end shows (built from the scenario's mesh), which
    // stays with its owner.
    Player(const Scenario& scenario, FrameSink& sink, MeshPlay& mesh);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Every step played, or a failure other than a snapshot's ended the run.
    bool finished() const;
    // Plays the next step; only while not finished.
    const StepOutcome& playNext();
    // Plays a step the front end hands over instead of the scenario's own (the Python module calls
    // steps one at a time), on the device as the steps so far left it. Its failure is returned and
    // ends nothing; a capture it starts runs until a step stops it.
    std::optional<Failure> play(const Step& step);
    // Asked between the ticks of a wait; when it answers true the step ends there, its failure
    // saying so (a front end's Ctrl-C).
    void interruptWhen(std::function<bool()> asked);
    // Simulated milliseconds since the scenario started.
    uint64_t elapsedMs() const;
    // The device the scenario plays on; it stays as the last step left it.
    Simulator& simulator();
    // A mesh file's nodes, for front ends that show all of them; null for a lone device.
    MeshPlay* mesh();
    const PlayResult& result() const;

private:
    std::unique_ptr<Playback> playback_;
};

// Builds a fresh Simulator (the device's process-wide state starts over), applies the start
// settings and plays every step. A failed snapshot is recorded and the run goes on, so one run
// shows every changed picture; any other failure ends the run.
PlayResult play(const Scenario& scenario, FrameSink& sink);

}  // namespace scenario
