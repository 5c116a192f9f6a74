#include "scenario/Player.h"

#include "scenario/Scalars.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <variant>

namespace scenario {

namespace {

std::string where(const TextPattern& pattern) {
    if (!pattern.at) return "";
    return " at [" + std::to_string(pattern.at->first) + ", " + std::to_string(pattern.at->second) + "]";
}

// Every unmet condition, the first one's place, in one message.
std::optional<Failure> unmetConditions(const Simulator& simulator, const std::vector<Condition>& conditions) {
    std::optional<Failure> failure;
    for (const Condition& condition : conditions) {
        const auto message = unmet(simulator, condition);
        if (!message) continue;
        if (!failure) {
            failure = Failure{condition.where, *message};
        } else {
            failure->message += "; " + *message;
        }
    }
    return failure;
}

}  // namespace

class Playback {
public:
    Playback(const Scenario& scenario, FrameSink& sink) : scenario_(scenario), sink_(sink) {
        start(scenario_.start);
        result_.steps.resize(scenario_.steps.size());
    }

    // Every step played, or a failure other than a snapshot's ended the run.
    bool finished() const { return next_ == scenario_.steps.size() || ended_; }

    const StepOutcome& playNext() {
        const Step& step = scenario_.steps[next_];
        current_ = &step;
        StepOutcome& outcome = result_.steps[next_++];
        auto failure = std::visit([this](const auto& action) { return perform(action); }, step.action);
        if (capturing_) {
            show();  // what a step without time of its own changed
            // A capture still running ends with the scenario.
            if (!failure && next_ == scenario_.steps.size()) failure = perform(CaptureStop{});
        }
        result_.simulatedMs = elapsedMs_;
        if (!failure) {
            outcome.status = StepOutcome::Status::Passed;
            return outcome;
        }
        outcome.status = StepOutcome::Status::Failed;
        outcome.message = failure->message;
        result_.failures.push_back(*failure);
        // Pictures that fail leave the run going, so that one run shows all of them.
        ended_ = !std::holds_alternative<Snapshot>(step.action) && !std::holds_alternative<CaptureStop>(step.action);
        return outcome;
    }

    Simulator& simulator() { return simulator_; }
    const PlayResult& result() const { return result_; }
    PlayResult&& takeResult() { return std::move(result_); }

private:
    using Outcome = std::optional<Failure>;

    const Scenario& scenario_;
    FrameSink& sink_;
    Simulator simulator_;
    PlayResult result_;
    const Step* current_ = nullptr;
    size_t next_ = 0;
    bool capturing_ = false;
    bool ended_ = false;
    uint64_t elapsedMs_ = 0;

    Outcome fail(std::string message) const { return Failure{current_->where, std::move(message)}; }

    void apply(const Settings& settings) {
        if (settings.utc) simulator_.setUtc(*settings.utc);
        if (settings.luxembourg) simulator_.setLuxembourg(*settings.luxembourg);
        if (settings.sound) simulator_.setSoundEnabled(*settings.sound);
        if (settings.animations) simulator_.setAnimations(*settings.animations);
    }

    void start(const Start& start) {
        apply(start.settings);
        if (start.splash) simulator_.resetPreservingSettings();
        simulator_.render();
    }

    // Time passes in ticks, as the window's timer hands it over; no frame is drawn on the way
    // unless a capture wants every one.
    void pass(uint32_t ms) {
        while (ms > 0) {
            const uint32_t step = std::min(ms, scenario_.tickMs);
            simulator_.advance(step);
            elapsedMs_ += step;
            ms -= step;
            if (capturing_) show();
        }
    }

    void show() {
        simulator_.render();
        sink_.captured(simulator_.buffer(), elapsedMs_);
    }

    // Ticks until done() holds (checked on the frame before the first tick and after each one).
    template <typename Done>
    bool tickUntil(uint32_t timeoutMs, Done done) {
        uint32_t waited = 0;
        while (!done()) {
            if (waited >= timeoutMs) return false;
            const uint32_t step = std::min(scenario_.tickMs, timeoutMs - waited);
            simulator_.advance(step);
            simulator_.render();
            waited += step;
            elapsedMs_ += step;
            if (capturing_) sink_.captured(simulator_.buffer(), elapsedMs_);
        }
        return true;
    }

    Outcome perform(const Wait& wait) {
        pass(wait.ms);
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const Keys& keys) {
        for (uint8_t code : keys.codes) {
            simulator_.key(code);
            pass(keySpacingMs);
        }
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const MenuClicks& menu) {
        scripted::menuClicks(simulator_, menu.clicks);
        elapsedMs_ += scripted::menuClicksDurationMs(menu.clicks);
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const MenuLevel& level) {
        simulator_.menuLevel(level.pressed);
        return std::nullopt;
    }

    Outcome perform(const Event& event) {
        simulator_.event(event.event);
        return std::nullopt;
    }

    Outcome perform(const Receive& receive) {
        simulator_.receiveSimulated(receive.channel.c_str(), receive.from.c_str(), receive.text.c_str(),
                                    receive.authenticated, receive.transport, receive.query);
        return std::nullopt;
    }

    Outcome perform(const Channel& channel) {
        simulator_.setSimChannel(channel.slot, channel.name.c_str());
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const Noise& noise) {
        simulator_.setSimNoise(noise.dbm);
        return std::nullopt;
    }

    Outcome perform(const Motion& motion) {
        simulator_.setSimMotion(motion.fix, motion.courseMilliDeg, motion.speedMilliKnots, motion.ageMs);
        return std::nullopt;
    }

    Outcome perform(const TxFailure& failure) {
        simulator_.setSimTxFailure(failure.fail);
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const Page& page) {
        simulator_.goToPage(page.index);
        return std::nullopt;
    }

    Outcome perform(Command command) {
        switch (command) {
        case Command::Home: simulator_.showHome(); break;
        case Command::Splash: simulator_.showSplash(); break;
        case Command::Preview: simulator_.showPreview(); break;
        case Command::Reset: simulator_.resetPreservingSettings(); break;
        case Command::DemoMessage: simulator_.seed(); break;
        case Command::StressText: simulator_.stressText(); break;
        }
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const Settings& settings) {
        apply(settings);
        simulator_.render();
        return std::nullopt;
    }

    Outcome perform(const Expect& expect) { return unmetConditions(simulator_, expect.conditions); }

    Outcome perform(const ExpectText& expect) {
        if (appears(expect.pattern, simulator_.buffer())) return std::nullopt;
        return fail("text \"" + expect.pattern.text + "\" is not on the screen" + where(expect.pattern));
    }

    Outcome perform(const WaitText& wait) {
        if (tickUntil(wait.timeoutMs, [&] { return appears(wait.pattern, simulator_.buffer()); })) return std::nullopt;
        return fail("text \"" + wait.pattern.text + "\" did not appear" + where(wait.pattern) + " within " +
                    formatDuration(wait.timeoutMs));
    }

    Outcome perform(const WaitUntil& wait) {
        if (tickUntil(wait.timeoutMs, [&] { return !unmetConditions(simulator_, wait.conditions); })) {
            return std::nullopt;
        }
        Failure failure = *unmetConditions(simulator_, wait.conditions);
        failure.message = "still after " + formatDuration(wait.timeoutMs) + ": " + failure.message;
        return failure;
    }

    Outcome perform(const Snapshot& snapshot) {
        if (auto message = sink_.snapshot(snapshot.name, simulator_.buffer())) return fail(*message);
        return std::nullopt;
    }

    Outcome perform(const CaptureStart& capture) {
        sink_.captureStarted(capture.name, capture.factor, elapsedMs_);
        capturing_ = true;
        show();
        return std::nullopt;
    }

    Outcome perform(const CaptureStop&) {
        capturing_ = false;
        if (auto message = sink_.captureStopped(elapsedMs_)) return fail(*message);
        return std::nullopt;
    }
};

Player::Player(const Scenario& scenario, FrameSink& sink) : playback_(std::make_unique<Playback>(scenario, sink)) {}

Player::~Player() = default;

bool Player::finished() const { return playback_->finished(); }

const StepOutcome& Player::playNext() { return playback_->playNext(); }

Simulator& Player::simulator() { return playback_->simulator(); }

const PlayResult& Player::result() const { return playback_->result(); }

PlayResult play(const Scenario& scenario, FrameSink& sink) {
    Playback playback(scenario, sink);
    while (!playback.finished()) playback.playNext();
    return playback.takeResult();
}

}  // namespace scenario
