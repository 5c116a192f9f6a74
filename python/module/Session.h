#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "python/module/LabPictures.h"
#include "python/module/StaticsTurn.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/Player.h"

// One scenario player that front-end calls hand their steps to one at a time: a Lab's lone device
// or a mesh file's nodes. Each step is read by the compiler's step readers and played by the same
// Player as `--run` plays a file, with the runner's key spacing and ticks.
class Session {
public:
    // What the readers refused, with their messages.
    struct Refused : std::exception {
        std::vector<scenario::Diagnostic> errors;
        explicit Refused(std::vector<scenario::Diagnostic> found) : errors(std::move(found)) {}
        const char* what() const noexcept override { return "refused"; }
    };

    // opening is a scenario document without steps: version, start, tick and, for a mesh, mesh.
    Session(const scenario::Node& opening, PictureFolders folders);
    ~Session();

    // Reads and plays one step ({name: value}) on the lone device or on a mesh's device node.
    // Throws Refused for a step its reader refuses; returns a failed check's failure. interrupted
    // is asked between ticks of a wait.
    std::optional<scenario::Failure> play(const scenario::Node& step, std::optional<uint32_t> node,
                                          const std::function<bool()>& interrupted);
    // Reads one step without playing it (has_text's pattern).
    scenario::Step read(const scenario::Node& step) const;
    // The running capture's name, and stopping it (its GIF written): the failure's message, if any.
    const std::optional<std::string>& capturing() const { return pictures_.capturing(); }
    std::optional<std::string> stopCapture();

    // The lone device, or a mesh's device node, with its statics current and up to the mesh's time.
    Simulator& device(std::optional<uint32_t> node = std::nullopt);
    scenario::MeshPlay* mesh();
    // Simulated milliseconds since the start.
    uint64_t now() const { return player_->elapsedMs() + nowShift_; }
    // The scenario tick: what a wait advances by, a frame at a time.
    uint32_t tickMs() const { return opening_.tickMs; }

    // A mesh's steps as played so far (an interrupted one ends them: it cannot be played again the
    // same), and playing them on a fresh session of the same opening: a mesh's saved state.
    struct Played {
        scenario::Step step;
        std::optional<uint32_t> node;
    };
    const std::vector<Played>& played() const { return played_; }
    bool replayable() const { return replayable_; }
    void replay(const std::vector<Played>& steps);

    // A lone device's whole state with the time, and back; restore returns why the bytes were refused.
    std::vector<uint8_t> save();
    std::string restore(std::span<const uint8_t> bytes);

private:
    void checkCapture(const scenario::Step& step) const;

    StaticsTurn turn_;  // before the player, whose devices take the statics as they are built
    std::optional<scenario::Node> meshSection_;
    scenario::Scenario opening_;
    LabPictures pictures_;
    std::unique_ptr<scenario::Player> player_;
    int64_t nowShift_ = 0;  // a restored state's time against the player's
    bool playing_ = false;  // in a step: a signal handler may not call in again
    std::vector<Played> played_;
    bool replayable_ = true;
};
