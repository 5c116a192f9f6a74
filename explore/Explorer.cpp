#include "explore/Explorer.h"

#include "explore/Moves.h"
#include "explore/Workers.h"
#include "scenario/play/Player.h"
#include "scenario/write/ActionText.h"
#include "simulator/DeviceState.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace explore {

namespace {

// The moves take no pictures; the start scenario's pictures are kept, for its steps in every
// screen's scenario.
class Pictures : public scenario::FrameSink {
public:
    std::optional<std::string> snapshot(const std::string& name, const uint8_t* frame) override {
        taken.emplace_back(name, frame::copyOf(frame));
        return std::nullopt;
    }
    std::vector<std::pair<std::string, frame::Frame>> taken;
};

scenario::Step stepOf(const Move& move) { return {{}, move.text, move.step}; }

// Quick TX's menu, Accepted, Waiting, Verified and Inbox.
bool showsReceptions(int quickTx) { return quickTx == 1 || quickTx == 6 || quickTx == 10 || quickTx == 11 || quickTx == 13; }

bool isHome(const Queries& q) {
    return q.screen == Queries::Home && q.page == 0 && q.lockPhase == 0 && q.menuClicks == 0 && q.quickTx == 0;
}

// Screens from which some home screen is reached by the moves tried, RESET left out.
void markDeadEnds(Atlas& atlas) {
    const int count = int(atlas.screens.size());
    std::vector<std::vector<int>> into(count);
    for (const Transition& t : atlas.transitions) {
        if (t.move != scenario::stepText(scenario::Command::Reset)) into[t.to].push_back(t.from);
    }
    std::vector<bool> reaches(count, false);
    std::vector<int> queue;
    for (int i = 0; i < count; ++i) {
        if (isHome(atlas.screens[i].identity.queries)) {
            reaches[i] = true;
            queue.push_back(i);
        }
    }
    for (size_t k = 0; k < queue.size(); ++k) {
        for (int from : into[queue[k]]) {
            if (!reaches[from]) {
                reaches[from] = true;
                queue.push_back(from);
            }
        }
    }
    for (int i = 0; i < count; ++i) atlas.screens[i].deadEnd = atlas.screens[i].expanded && !reaches[i];
}

void markTwins(Atlas& atlas) {
    std::map<frame::Frame, std::vector<int>> byFrame;
    for (int i = 0; i < int(atlas.screens.size()); ++i) byFrame[atlas.screens[i].frame].push_back(i);
    for (const auto& [frame, group] : byFrame) {
        for (int i : group) {
            for (int j : group) {
                if (!(atlas.screens[i].identity.queries == atlas.screens[j].identity.queries))
                    atlas.screens[i].twins.push_back(j);
            }
        }
    }
}

// A moment the exploration goes on from. Several may show one screen: what the screen does not
// show (the channel a reply is awaited on, the lab's move on the path, the screen behind the lock)
// keeps them apart, so that what it leads to later is still found.
struct Cell {
    int screen = 0;
    int parent = -1;
    std::string move;
    int depth = 0;
    std::string setup;       // the lab's move on its path (a setup move or a reception), "" for none
    int sinceSetup = 0;      // device moves since it
    std::vector<uint8_t> state;
};

class Exploration {
public:
    Exploration(const ExploreOptions& options) : options_(options) {
        if (options.start) {
            Pictures pictures;
            scenario::Player start(*options.start, pictures, &device_);
            while (!start.finished()) start.playNext();
            if (!start.result().passed()) {
                const scenario::Failure& failure = start.result().failures.front();
                throw std::runtime_error("line " + std::to_string(failure.where.line) + ": " + failure.message);
            }
            moves_.tickMs = options.start->tickMs;
            atlas_.startPictures = std::move(pictures.taken);
        }
        player_.emplace(moves_, sink_, &device_);
        device_.render();
        Cell first;
        first.state = DeviceState::save(device_);
        const uint32_t overflows = device_.textOverflows();
        const frame::Frame drawn = frame::copyOf(device_.buffer());
        Identity identity = identify(device_);
        DeviceState::restore(device_, first.state);
        const std::string key = cellKey(identity, first.setup);
        first.screen = screenFor(std::move(identity), drawn, overflows, 0, 0);
        cellIndex_.emplace(key, 0);
        cells_.push_back(std::move(first));
    }

    Atlas run() {
        const auto began = std::chrono::steady_clock::now();
        atlas_.depth = options_.depth;
        bool unexpanded = false;
        // Level by level: a level's moments are the ones found while the level before was merged.
        for (size_t next = 0; next < cells_.size();) {
            std::vector<int> level;
            const int depth = cells_[next].depth;
            for (; next < cells_.size() && cells_[next].depth == depth; ++next) {
                Cell& cell = cells_[next];
                const bool pastSetup = !cell.setup.empty() && cell.sinceSetup >= setupDepth;
                if (pastSetup || cell.depth >= options_.depth) {
                    unexpanded = unexpanded || !pastSetup;
                    cell.state = {};  // never restored
                    continue;
                }
                level.push_back(int(next));
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
            if (!level.empty() && spent.count() > options_.budgetSeconds) {
                atlas_.budgetEnded = true;
                unexpanded = true;
                break;
            }
            if (options_.jobs > 1) {
                expandLevel(level);
            } else {
                for (int from : level) tryMoves(from, [&](Outcome&& outcome) { merge(from, outcome); });
            }
        }
        atlas_.closed = !unexpanded;
        for (const auto& [transition, order] : transitions_) atlas_.transitions.push_back(transition);
        std::sort(atlas_.transitions.begin(), atlas_.transitions.end(), [&](const Transition& a, const Transition& b) {
            return transitions_.at(a) < transitions_.at(b);
        });
        markFindings(atlas_);
        atlas_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return std::move(atlas_);
    }

private:
    struct TransitionOrder {
        bool operator()(const Transition& a, const Transition& b) const {
            return std::tie(a.from, a.move, a.to) < std::tie(b.from, b.move, b.to);
        }
    };

    // While a send is accepted or waits, the channel it went to tells one that awaits a reply from
    // one that does not; the lock screen hides the screen behind it.
    std::string cellKey(const Identity& identity, const std::string& setup) const {
        constexpr int accepted = 6, waiting = 10;
        const Queries& q = identity.queries;
        std::string key = identity.key;
        key += '\0';
        if (q.quickTx == accepted || q.quickTx == waiting) key += device_.lastSimulatedChannel();
        key += '\0';
        key += setup;
        if (q.lockPhase != 0) {
            for (int value : {q.screen, q.page, q.quickTx, q.inbox}) key += static_cast<char>(value);
        }
        return key;
    }

    int screenFor(Identity identity, const frame::Frame& drawn, uint32_t overflows, int cell, int depth) {
        const auto known = screenIndex_.find(identity.key);
        if (known != screenIndex_.end()) return known->second;
        const int screen = int(atlas_.screens.size());
        screenIndex_.emplace(identity.key, screen);
        Screen added;
        added.identity = std::move(identity);
        added.frame = drawn;
        added.overflows = overflows;
        added.depth = depth;
        if (cell > 0) {
            added.parent = cells_[cells_[cell].parent].screen;
            added.move = cells_[cell].move;
        }
        added.path = pathOf(cell);
        atlas_.screens.push_back(std::move(added));
        return screen;
    }

    std::vector<std::string> pathOf(int cell) const {
        std::vector<std::string> moves;
        for (int at = cell; at > 0; at = cells_[at].parent) moves.push_back(cells_[at].move);
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    void play(const std::vector<uint8_t>& state, const Move& move) {
        DeviceState::restore(device_, state);
        player_->play(stepOf(move));
    }

    // Device moves from every moment. The lab's moves once in a path: a setup move from the start,
    // a reception where Quick TX can show it (its menu, a send that awaits an answer, the receive
    // view; elsewhere only the counters show it, as the rx-packet and new-message events do). Each keeps its part of the
    // exploration apart (its move is in the cell), so that what it changes unseen (a send that
    // will fail, a message in the inbox) is found for setupDepth moves after it.
    bool tries(const Cell& cell, int index, const Move& move) const {
        switch (move.kind) {
        case Move::Kind::Device: return true;
        case Move::Kind::Reception:
            return cell.setup.empty() && showsReceptions(atlas_.screens[cell.screen].identity.queries.quickTx);
        case Move::Kind::Setup: return index == 0;
        }
        return false;
    }

    // What a move from a moment led to, found before it is merged into the atlas (by a worker of
    // --jobs, or at once): a known moment, or a new one with all that makes it.
    struct Outcome {
        std::string move;
        bool setup = false;    // one of the lab's moves
        bool nothing = false;  // it changed nothing
        int known = -1;        // the moment it reached, when known where it was tried
        std::string key;
        Identity identity;
        frame::Frame drawn{};
        uint32_t overflows = 0;
        std::vector<uint8_t> state;
    };

    // Plays every move from the moment and hands each outcome to take, in order.
    template <typename Take>
    void tryMoves(int from, Take take) {
        const std::vector<uint8_t> state = std::move(cells_[from].state);  // never restored again
        const Cell source{cells_[from].screen, -1, {}, cells_[from].depth, cells_[from].setup,
                          cells_[from].sinceSetup, {}};
        DeviceState::restore(device_, state);
        std::vector<Move> tried = moves();
        if (auto reply = replyTo(device_)) tried.push_back(std::move(*reply));
        for (const Move& move : tried) {
            if (!tries(source, from, move)) continue;
            play(state, move);
            Outcome outcome;
            outcome.move = move.text;
            outcome.setup = move.kind != Move::Kind::Device;
            outcome.overflows = device_.textOverflows();
            outcome.drawn = frame::copyOf(device_.buffer());
            if (outcome.setup) {
                outcome.state = DeviceState::save(device_);
                outcome.nothing = outcome.state == state;
            }
            if (!outcome.nothing) {
                outcome.identity = identify(device_);
                outcome.key = cellKey(outcome.identity, outcome.setup ? move.text : source.setup);
                if (const auto known = cellIndex_.find(outcome.key); known != cellIndex_.end()) {
                    outcome.known = known->second;
                } else if (!outcome.setup) {
                    play(state, move);  // once more, as identify() moved the clock
                    outcome.state = DeviceState::save(device_);
                }
            }
            if (outcome.nothing || outcome.known >= 0) outcome.state = {};
            take(std::move(outcome));
        }
    }

    void merge(int from, Outcome& outcome) {
        ++atlas_.movesTried;
        const int screen = cells_[from].screen;
        int to = screen;
        if (!outcome.nothing) {
            int cell = outcome.known;
            if (cell < 0) {
                if (const auto known = cellIndex_.find(outcome.key); known != cellIndex_.end()) cell = known->second;
            }
            if (cell >= 0) {
                to = cells_[cell].screen;
            } else {
                cell = int(cells_.size());
                Cell added;
                added.parent = from;
                added.move = outcome.move;
                added.depth = cells_[from].depth + 1;
                added.setup = outcome.setup ? outcome.move : cells_[from].setup;
                added.sinceSetup = outcome.setup ? 0 : cells_[from].sinceSetup + 1;
                added.state = std::move(outcome.state);
                cells_.push_back(std::move(added));
                cellIndex_.emplace(outcome.key, cell);
                to = screenFor(std::move(outcome.identity), outcome.drawn, outcome.overflows, cell,
                               cells_[cell].depth);
                cells_[cell].screen = to;
            }
        }
        transitions_.emplace(Transition{screen, outcome.move, to}, transitions_.size());
        atlas_.screens[screen].expanded = true;
    }

    // The moments of one level, their outcomes found by the workers and merged in order: the same
    // atlas as one process makes.
    void expandLevel(const std::vector<int>& level) {
        const std::vector<std::string> shares = inWorkers(options_.jobs, level.size(), [&](size_t begin, size_t end) {
            std::string bytes;
            for (size_t i = begin; i < end; ++i) {
                std::vector<Outcome> outcomes;
                tryMoves(level[i], [&](Outcome&& outcome) { outcomes.push_back(std::move(outcome)); });
                writeOutcomes(bytes, outcomes);
            }
            return bytes;
        });
        size_t next = 0;
        for (const std::string& share : shares) {
            size_t at = 0;
            while (at < share.size()) {
                if (next == level.size()) throw std::runtime_error("a process of --jobs handed back too many moments");
                const int from = level[next++];
                cells_[from].state = {};  // explored by the worker
                for (Outcome& outcome : readOutcomes(share, at)) merge(from, outcome);
            }
        }
        if (next != level.size()) throw std::runtime_error("a process of --jobs handed back too few moments");
    }

    // An outcome as bytes for the pipe of --jobs; a known one is its move and where it led.
    static void writeOutcomes(std::string& bytes, const std::vector<Outcome>& outcomes) {
        const auto number = [&](uint32_t value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
        const auto text = [&](const void* data, size_t size) {
            number(uint32_t(size));
            bytes.append(static_cast<const char*>(data), size);
        };
        number(uint32_t(outcomes.size()));
        for (const Outcome& o : outcomes) {
            text(o.move.data(), o.move.size());
            number(uint32_t(o.setup) | uint32_t(o.nothing) << 1);
            number(uint32_t(o.known));
            if (o.nothing || o.known >= 0) continue;
            text(o.key.data(), o.key.size());
            const Queries& q = o.identity.queries;
            for (int value : {q.screen, q.page, q.lockPhase, q.menuClicks, q.quickTx, q.inbox, int(q.sound),
                              int(q.luxembourg), int(q.animations)})
                number(uint32_t(value));
            text(o.identity.shown.data(), o.identity.shown.size());
            text(o.identity.key.data(), o.identity.key.size());
            text(o.drawn.data(), o.drawn.size());
            number(o.overflows);
            text(o.state.data(), o.state.size());
        }
    }

    static std::vector<Outcome> readOutcomes(const std::string& bytes, size_t& at) {
        const auto take = [&](size_t size) {
            if (bytes.size() - at < size) throw std::runtime_error("a process of --jobs handed back broken bytes");
            const char* data = bytes.data() + at;
            at += size;
            return data;
        };
        const auto number = [&] {
            uint32_t value;
            std::memcpy(&value, take(sizeof value), sizeof value);
            return value;
        };
        const auto text = [&] {
            const uint32_t size = number();
            return std::string(take(size), size);
        };
        const auto frameOf = [&](frame::Frame& into) {
            const std::string pixels = text();
            if (pixels.size() != into.size()) throw std::runtime_error("a process of --jobs handed back broken bytes");
            std::memcpy(into.data(), pixels.data(), into.size());
        };
        std::vector<Outcome> outcomes(number());
        for (Outcome& o : outcomes) {
            o.move = text();
            const uint32_t flags = number();
            o.setup = flags & 1;
            o.nothing = flags & 2;
            o.known = int(number());
            if (o.nothing || o.known >= 0) continue;
            o.key = text();
            Queries& q = o.identity.queries;
            for (int* value : {&q.screen, &q.page, &q.lockPhase, &q.menuClicks, &q.quickTx, &q.inbox}) *value = int(number());
            for (bool* value : {&q.sound, &q.luxembourg, &q.animations}) *value = number() != 0;
            frameOf(o.identity.shown);
            o.identity.key = text();
            frameOf(o.drawn);
            o.overflows = number();
            const std::string state = text();
            o.state.assign(state.begin(), state.end());
        }
        return outcomes;
    }

    const ExploreOptions& options_;
    Simulator device_;
    scenario::Scenario moves_;  // empty: its tick is the one the moves are played at
    Pictures sink_;
    std::optional<scenario::Player> player_;
    Atlas atlas_;
    std::vector<Cell> cells_;
    std::unordered_map<std::string, int> cellIndex_;
    std::unordered_map<std::string, int> screenIndex_;
    std::map<Transition, size_t, TransitionOrder> transitions_;  // each once, with the order first tried
};

}  // namespace

void markFindings(Atlas& atlas) {
    markDeadEnds(atlas);
    markTwins(atlas);
}

Atlas exploreDevice(const ExploreOptions& options) {
    Exploration exploration(options);
    return exploration.run();
}

}  // namespace explore
