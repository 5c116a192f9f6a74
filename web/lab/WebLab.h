#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/play/Player.h"
#include "simulator/FrontEndSession.h"
#include "web/lab/WebMesh.h"

class Simulator;

// The device as the web page drives it: the window's launch, and the page's calls by name, each
// ending with a rendered frame. Compiled into the page and into the native program that checks
// the page's frames, so both run exactly this.
class WebLab {
public:
    WebLab();  // a new device, the seeded world, the boot splash
    ~WebLab();

    // The device: the page's own, or the one a scenario replay plays on (it stays after the replay).
    Simulator& simulator();

    // The running page's clock at the browser's time (fractional milliseconds): the whole
    // milliseconds since the last call reach the device as a tick, unless paused; a gap longer
    // than maxStepMs (a background tab, a stalled machine) hands over only that much, so
    // simulated time falls behind instead of piling work up. The first call only starts the clock.
    void clockAt(double nowMs, bool running);
    // After a RESET: the time spent before it is not handed to the new device.
    void restartClock(double nowMs);
    // The window's paint throttle: true, and counted as painted, when a frame is due at refreshHz.
    bool paintDue(double nowMs, double refreshHz);
    // True, and kept as the frame shown, when the device's frame differs from the one shown last.
    bool frameChanged();
    static constexpr uint32_t maxStepMs = 250;
    // Time without a frame; the page renders at its refresh rate.
    void tick(uint32_t ms);
    void render();
    // Simulated time in 60 Hz frame steps, then a frame, as for a call of the page's API.
    void advance(uint32_t ms);
    // Every call below is one action: performed on the device, then the frame is drawn.
    void perform(const scenario::Action& action);
    // clicks physical MENU presses with the device's timing; the click window is then let close.
    void menu(int clicks);
    // False for a name outside the shared table (nothing happens then).
    bool key(std::string_view name);
    bool event(std::string_view name);
    bool page(std::string_view nameOrNumber);
    void reset();
    void splash();
    void preview();

    // A scenario replay takes over the device: a fresh one, as `--run` builds, with the start
    // settings applied. Stored pictures stay on disk, so snapshot steps pass without a comparison.
    void replay(const scenario::Scenario& scenario);
    bool replaying() const;
    // The next step of the replay; only while replaying.
    struct ReplayStep {
        const scenario::StepOutcome& outcome;
        bool snapshot;     // a snapshot step, shown but not compared
        uint64_t elapsedMs;  // simulated time the step took
    };
    ReplayStep replayNext();

    // The nodes of the mesh file replayed last; nothing after a lone scenario or none. Once its
    // steps have played, time and actions reach every device (the actions the acting one).
    WebMesh* mesh() { return mesh_.get(); }
    // The device node the following actions go to; false for a name that is no device of the mesh.
    bool act(std::string_view nodeName);

private:
    class UncomparedSnapshots : public scenario::FrameSink {
    public:
        std::optional<std::string> snapshot(const std::string&, const uint8_t*) override { return std::nullopt; }
    };

    std::unique_ptr<Simulator> sim_;
    FrontEndSession<double> session_{1.0};  // the browser counts in fractional milliseconds
    bool clockStarted_ = false;
    scenario::Scenario scenario_;
    UncomparedSnapshots snapshots_;
    size_t replayed_ = 0;  // steps of the replay played so far
    std::unique_ptr<scenario::Player> player_;
    std::unique_ptr<WebMesh> mesh_;  // refers to the player's mesh

    // The mesh once its steps have played, for the page's own clock and calls.
    WebMesh* liveMesh() { return replaying() ? nullptr : mesh_.get(); }
};
