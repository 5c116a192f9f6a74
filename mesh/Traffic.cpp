#include "mesh/Traffic.h"

#include <algorithm>
#include <cmath>

namespace mesh {

double unitDraw(Random& random) { return static_cast<double>(random.next() >> 11) * 0x1.0p-53; }

uint64_t nextIntervalMicros(const Traffic& traffic, uint64_t everyMicros, Random& random) {
    if (traffic.exact()) return everyMicros;
    if (traffic.pattern == TrafficPattern::Poisson) {
        // Exponential intervals: −mean · ln(1 − u).
        const double interval = -static_cast<double>(everyMicros) * std::log1p(-unitDraw(random));
        return std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(interval)));
    }
    const uint64_t spread = everyMicros * traffic.jitterPpm / 1000000;
    return everyMicros - spread + random.below(2 * spread + 1);
}

}  // namespace mesh
