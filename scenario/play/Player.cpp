#include "scenario/play/Player.h"

#include "scenario/play/MeshPlay.h"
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
    Playback(const Scenario& scenario, FrameSink& sink, Simulator* device, MeshPlay* mesh = nullptr)
        : scenario_(scenario), sink_(sink), device_(device), mesh_(mesh) {
        if (scenario_.mesh && !mesh_) {
            mesh_ = &ownMesh_.emplace(*scenario_.mesh);
        } else if (!mesh_ && !device_) {
            device_ = &lone_.emplace();
        }
        start(scenario_.start);
        result_.steps.resize(scenario_.steps.size());
    }

    // Every step played, or a failure other than a snapshot's ended the run.
    bool finished() const { return next_ == scenario_.steps.size() || ended_; }

    const StepOutcome& playNext() {
        const Step& step = scenario_.steps[next_];
        StepOutcome& outcome = result_.steps[next_++];
        auto failure = play(step);
        // Pictures that fail leave the run going, so that one run shows all of them.
        bool picture = std::holds_alternative<Snapshot>(step.action) || std::holds_alternative<CaptureStop>(step.action);
        // A capture still running ends with the scenario.
        if (capturing_ && !failure && next_ == scenario_.steps.size()) {
            failure = perform(CaptureStop{});
            picture = true;
        }
        if (!failure) {
            outcome.status = StepOutcome::Status::Passed;
        } else {
            outcome.status = StepOutcome::Status::Failed;
            outcome.message = failure->message;
            result_.failures.push_back(*failure);
            ended_ = !picture;
            if (ended_) result_.failedFrame = FailedFrame{failure->where, frame::copyOf(simulator().buffer())};
        }
        // However the run ends, its radio log up to that moment is kept.
        if (mesh_ && finished()) result_.mesh = mesh_->outcome();
        return outcome;
    }

    std::optional<Failure> play(const Step& step) {
        current_ = &step;
        interrupted_ = false;
        startedMs_ = elapsedMs_;
        auto failure = std::visit([this](const auto& action) { return perform(action); }, step.action);
        if (capturing_) show();  // what a step without time of its own changed
        result_.simulatedMs = elapsedMs_;
        if (interrupted_) return fail("interrupted after " + formatDuration(elapsedMs_ - startedMs_));
        return failure;
    }

    void interruptWhen(std::function<bool()> asked) { interruption_ = std::move(asked); }
    uint64_t elapsedMs() const { return elapsedMs_; }

    // The lone device, or the mesh device the steps act on.
    Simulator& simulator() { return mesh_ ? mesh_->device() : *device_; }
    MeshPlay* mesh() { return mesh_; }
    const PlayResult& result() const { return result_; }
    PlayResult&& takeResult() { return std::move(result_); }

private:
    using Outcome = std::optional<Failure>;

    const Scenario& scenario_;
    FrameSink& sink_;
    Simulator* device_;
    std::optional<Simulator> lone_;
    std::optional<MeshPlay> ownMesh_;
    MeshPlay* mesh_;
    PlayResult result_;
    const Step* current_ = nullptr;
    size_t next_ = 0;
    bool capturing_ = false;
    bool ended_ = false;
    uint64_t elapsedMs_ = 0;
    std::function<bool()> interruption_;
    bool interrupted_ = false;
    uint64_t startedMs_ = 0;  // when the current step began
    uint64_t askedAtMs_ = 0;

    Outcome fail(std::string message) const { return Failure{current_->where, std::move(message)}; }

    void start(const Start& start) {
        if (mesh_) {
            mesh_->start(start);
        } else {
            startDevice(*device_, start);
        }
    }

    // Time moves on for the device, or for the whole mesh around it.
    void advance(uint32_t ms) {
        if (mesh_) {
            mesh_->advance(ms);
        } else {
            device_->advance(ms);
        }
    }

    // Asked only every so many ticks: the question is a front end's, and waits are long.
    bool interrupted() {
        constexpr uint64_t askEveryMs = 100;
        if (!interruption_ || elapsedMs_ - askedAtMs_ < askEveryMs) return interrupted_;
        askedAtMs_ = elapsedMs_;
        interrupted_ = interrupted_ || interruption_();
        return interrupted_;
    }

    // Time passes in ticks, as the window's timer hands it over; no frame is drawn on the way
    // unless a capture wants every one.
    void pass(uint32_t ms) {
        while (ms > 0 && !interrupted()) {
            const uint32_t step = std::min(ms, scenario_.tickMs);
            advance(step);
            elapsedMs_ += step;
            ms -= step;
            if (capturing_) show();
        }
    }

    void show() {
        simulator().render();
        sink_.captured(simulator().buffer(), elapsedMs_);
    }

    // Ticks until done() holds (checked on the frame before the first tick and after each one).
    template <typename Done>
    bool tickUntil(uint32_t timeoutMs, Done done) {
        uint32_t waited = 0;
        while (!done()) {
            if (waited >= timeoutMs || interrupted()) return false;
            const uint32_t step = std::min(scenario_.tickMs, timeoutMs - waited);
            advance(step);
            simulator().render();
            waited += step;
            elapsedMs_ += step;
            if (capturing_) sink_.captured(simulator().buffer(), elapsedMs_);
        }
        return true;
    }

    Outcome perform(const Wait& wait) {
        pass(wait.ms);
        simulator().render();
        return std::nullopt;
    }

    // What a person does: on the device, then the frame, except where the device draws itself or
    // nothing shows yet. Keys keep the runner's spacing; MENU clicks took their own time.
    Outcome perform(const Action& action) {
        if (const auto* keys = std::get_if<Keys>(&action)) {
            for (uint8_t code : keys->codes) {
                scenario::perform(simulator(), Keys{{code}});
                pass(keySpacingMs);
            }
        } else if (mesh_) {
            mesh_->perform(action);
        } else {
            scenario::perform(simulator(), action);
        }
        if (const auto* menu = std::get_if<MenuClicks>(&action)) elapsedMs_ += scripted::menuClicksDurationMs(menu->clicks);
        if (drawsAfter(action)) simulator().render();
        return std::nullopt;
    }

    static bool drawsAfter(const Action& action) {
        return std::holds_alternative<Keys>(action) || std::holds_alternative<MenuClicks>(action) ||
               std::holds_alternative<Channel>(action) || std::holds_alternative<TxFailure>(action) ||
               std::holds_alternative<Command>(action) || std::holds_alternative<Settings>(action);
    }

    Outcome perform(const Expect& expect) { return unmetConditions(simulator(), expect.conditions); }

    Outcome perform(const ExpectText& expect) {
        if (appears(expect.pattern, simulator().buffer())) return std::nullopt;
        return fail("text \"" + expect.pattern.text + "\" is not on the screen" + where(expect.pattern));
    }

    Outcome perform(const WaitText& wait) {
        if (tickUntil(wait.timeoutMs, [&] { return appears(wait.pattern, simulator().buffer()); })) return std::nullopt;
        return fail("text \"" + wait.pattern.text + "\" did not appear" + where(wait.pattern) + " within " +
                    formatDuration(wait.timeoutMs));
    }

    Outcome perform(const WaitUntil& wait) {
        if (tickUntil(wait.timeoutMs, [&] { return !unmetConditions(simulator(), wait.conditions); })) {
            return std::nullopt;
        }
        Failure failure = *unmetConditions(simulator(), wait.conditions);
        failure.message = "still after " + formatDuration(wait.timeoutMs) + ": " + failure.message;
        return failure;
    }

    Outcome perform(const Snapshot& snapshot) {
        if (mesh_) mesh_->noteSnapshot(snapshot.name);
        if (auto message = sink_.snapshot(snapshot.name, simulator().buffer())) return fail(*message);
        return std::nullopt;
    }

    Outcome perform(const CaptureStart& capture) {
        sink_.captureStarted(capture.name, capture.factor, elapsedMs_);
        capturing_ = true;
        show();
        return std::nullopt;
    }

    // Mesh steps; a file without a mesh has none of them.
    // The next steps see that device as it is now, not its frame from when it was last looked at.
    Outcome perform(const OnNode& on) {
        mesh_->perform(on);
        simulator().render();
        return std::nullopt;
    }

    Outcome perform(const ExpectRadio& expect) {
        if (auto message = mesh_->unmet(expect)) return fail(*message);
        return std::nullopt;
    }

    Outcome perform(const MoveNode& move) {
        mesh_->perform(move);
        return std::nullopt;
    }

    Outcome perform(const LinkChange& link) {
        mesh_->perform(link);
        return std::nullopt;
    }

    Outcome perform(const SwitchNode& change) {
        mesh_->perform(change);
        return std::nullopt;
    }

    Outcome perform(const CaptureStop&) {
        capturing_ = false;
        if (auto message = sink_.captureStopped(elapsedMs_)) return fail(*message);
        return std::nullopt;
    }
};

Player::Player(const Scenario& scenario, FrameSink& sink, Simulator* device)
    : playback_(std::make_unique<Playback>(scenario, sink, device)) {}

Player::Player(const Scenario& scenario, FrameSink& sink, MeshPlay& mesh)
    : playback_(std::make_unique<Playback>(scenario, sink, nullptr, &mesh)) {}

Player::~Player() = default;

bool Player::finished() const { return playback_->finished(); }

const StepOutcome& Player::playNext() { return playback_->playNext(); }

std::optional<Failure> Player::play(const Step& step) { return playback_->play(step); }

void Player::interruptWhen(std::function<bool()> asked) { playback_->interruptWhen(std::move(asked)); }

uint64_t Player::elapsedMs() const { return playback_->elapsedMs(); }

Simulator& Player::simulator() { return playback_->simulator(); }

MeshPlay* Player::mesh() { return playback_->mesh(); }

const PlayResult& Player::result() const { return playback_->result(); }

PlayResult play(const Scenario& scenario, FrameSink& sink) {
    Playback playback(scenario, sink, nullptr);
    while (!playback.finished()) playback.playNext();
    return playback.takeResult();
}

}  // namespace scenario
