#pragma once

#include "scenario/Action.h"
#include "scenario/Commands.h"
#include "scenario/Scenario.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <random>
#include <string>
#include <vector>

namespace scenario_test {

// Actions of every kind a front end performs, with random values, the same for the same seed.
class RandomActions {
public:
    explicit RandomActions(uint32_t seed) : random_(seed) {}

    // keysAtOnce: how many keys one Keys action may hold.
    scenario::Action next(int keysAtOnce) {
        switch (below(12)) {
        case 0: {
            scenario::Keys keys;
            const int count = 1 + below(keysAtOnce);
            for (int i = 0; i < count; ++i) keys.codes.push_back(key());
            return keys;
        }
        case 1: return scenario::MenuClicks{1 + below(scenario::limits::maxMenuClicks)};
        case 2: return scenario::MenuLevel{coin()};
        case 3: return scenario::Event{*names::eventNamed(pick(names::eventNames()))};
        case 4: return scenario::Receive{"#" + text(), text(), text(), coin(), coin(), coin()};
        case 5: return scenario::Channel{uint32_t(below(8)), "#" + text()};
        case 6: return scenario::Noise{-below(201)};
        case 7:
            return scenario::Motion{coin(), coin() ? -1 : int64_t(below(360'001)),
                                    coin() ? -1 : int64_t(below(1'000'001)), uint32_t(below(3)) * uint32_t(below(100'000))};
        case 8: return scenario::TxFailure{coin()};
        case 9: return scenario::Page{below(Simulator::pageCount())};
        case 10: return *scenario::commandNamed(pick(scenario::commandNames()));
        default: {
            scenario::Settings settings;
            while (settings == scenario::Settings{}) {
                if (coin()) settings.utc = uint32_t(random_());
                if (coin()) settings.luxembourg = coin();
                if (coin()) settings.sound = coin();
                if (coin()) settings.animations = coin();
            }
            return settings;
        }
        }
    }

private:
    std::mt19937 random_;

    int below(int n) { return int(random_() % uint32_t(n)); }
    bool coin() { return below(2) == 1; }
    std::string pick(const std::vector<std::string>& words) { return words[size_t(below(int(words.size())))]; }
    uint8_t key() { return *names::keyCode(pick(names::keyNames())); }

    // Letters with the marks a writer has to quote or escape.
    std::string text() {
        static constexpr char marks[] = "abcXYZ019 -_.:,#\"\\'[]{}?!&*";
        std::string result;
        const int length = 1 + below(12);
        for (int i = 0; i < length; ++i) result += marks[below(int(sizeof marks - 1))];
        return result;
    }
};

}  // namespace scenario_test
