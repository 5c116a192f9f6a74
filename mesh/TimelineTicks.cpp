#include "mesh/TimelineTicks.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace mesh {

namespace {

constexpr uint64_t second = 1'000'000;
constexpr uint64_t minute = 60 * second;
constexpr uint64_t hour = 60 * minute;

struct Unit {
    uint64_t micros;
    const char* name;
};

// Steps below a minute are 1, 2, 5 × 10ⁿ µs; a minute and more count minutes, then hours, so that a
// long run reads "10 min", not "600 s".
uint64_t roundStep(uint64_t atLeast) {
    for (uint64_t decade = 1;; decade *= 10) {
        for (const uint64_t factor : {1, 2, 5}) {
            const uint64_t step = factor * decade;
            if (step >= minute) break;
            if (step >= atLeast) return step;
        }
        if (decade * 10 >= minute) break;
    }
    for (const uint64_t minutes : {1, 2, 5, 10, 20}) {
        if (minutes * minute >= atLeast) return minutes * minute;
    }
    for (uint64_t decade = 1;; decade *= 10) {
        for (const uint64_t factor : {1, 2, 5}) {
            if (factor * decade * hour >= atLeast) return factor * decade * hour;
        }
    }
}

Unit unitFor(uint64_t step) {
    if (step >= hour) return {hour, "h"};
    if (step >= minute) return {minute, "min"};
    if (step >= 10000) return {second, "s"};
    return {1000, "ms"};
}

// Value in the unit with as many decimals as the step needs: 0.05 s steps show two.
std::string label(uint64_t micros, uint64_t step, Unit unit) {
    int decimals = 0;
    for (uint64_t part = unit.micros; step % part != 0 && part > 1; part /= 10) ++decimals;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, static_cast<double>(micros) / static_cast<double>(unit.micros),
                  unit.name);
    return text;
}

}  // namespace

std::vector<TimelineTick> timelineTicks(uint64_t fromMicros, uint64_t toMicros, int maxTicks) {
    const uint64_t span = std::max<uint64_t>(toMicros - std::min(fromMicros, toMicros), 1);
    const auto intervals = static_cast<uint64_t>(std::max(maxTicks - 1, 1));
    const uint64_t step = roundStep((span + intervals - 1) / intervals);
    const Unit unit = unitFor(step);
    std::vector<TimelineTick> ticks;
    for (uint64_t at = (fromMicros + step - 1) / step * step; at <= toMicros; at += step) {
        ticks.push_back({at, label(at, step, unit)});
    }
    return ticks;
}

}  // namespace mesh
