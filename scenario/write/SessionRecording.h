#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/Action.h"

// A session in the window as a scenario file that people read and the runner replays exactly:
// the settings and clock it started from, then every input with its simulated time. Times are
// milliseconds since the recording started; the window advances in whole ticks of tickMs.
namespace scenario {

struct RecordedStart {
    uint32_t utc = 0;
    bool luxembourg = true;
    bool sound = false;
    bool animations = true;
    bool splash = true;  // booted as after RESET (as a recording starts), else as constructed
};

// The settings and clock a device stands at now, as a recording starts from them.
RecordedStart startOf(const Simulator& device);

class SessionRecording {
public:
    // The scenario tick of recorded files: it divides the runner's key spacing, so that every
    // advance of the window and of the replay is the same whole tick.
    static constexpr uint32_t tickMs = 8;

    // An empty name leaves the scenario named after its file.
    SessionRecording(std::string name, RecordedStart start);
    // A session that goes on from a file's text, as yaml() wrote it, whose replay reached fromMs:
    // later inputs follow the text's last step, from fromMs on (no earlier: the replay is there).
    static SessionRecording resuming(std::string text, uint64_t fromMs);
    // A recording in the mesh window carries its mesh: the `mesh:` section, written before `start:`.
    void setMeshSection(std::string section) { meshSection_ = std::move(section); }

    // The earliest time the next input may be recorded at: a replayed key takes the runner's key
    // spacing, so an input that follows a key sooner has to wait for it.
    uint64_t readyAt() const { return readyAt_; }

    // Inputs at ms (not before readyAt). A device key by its code; a step without a key as its
    // scenario text ("event: rx-packet", "page: Timezone", "reset", "set: {utc: 1782864000}").
    void key(uint64_t ms, uint8_t code);
    void step(uint64_t ms, std::string text);
    // Any action the window performs, as the line the compiler reads back; keys as key().
    void action(uint64_t ms, const Action& action);
    void snapshot(uint64_t ms, const std::string& name);
    // The snapshot step named from takes the name to (its picture is saved under that name).
    void renameSnapshot(const std::string& from, const std::string& to);

    size_t steps() const { return steps_.size(); }
    const std::string& meshSection() const { return meshSection_; }

    // The file: steps so far, waits merged, keys in a row as one step, and a wait up to endMs.
    // Nothing when endMs or a step lies beyond what one scenario may last (limits::maxTotalMs):
    // only a clock gone wrong asks for that, and its waits would have no end.
    std::optional<std::string> yaml(uint64_t endMs) const;

private:
    struct Input {
        uint64_t ms;
        int key;  // the device key code, or -1 for a step given as text
        std::string text;
    };

    // The file up to its steps: name, version, mesh, start and tick.
    std::string header() const;

    std::string name_;
    RecordedStart start_;
    std::string meshSection_;
    std::optional<std::string> resumed_;  // the text a resumed session goes on from, header and steps
    uint64_t resumedMs_ = 0;              // where its replay ends
    std::vector<Input> steps_;
    uint64_t readyAt_ = 0;
};

}  // namespace scenario
