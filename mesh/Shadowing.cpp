#include "mesh/Shadowing.h"

#include <algorithm>
#include <cmath>

#include "mesh/Random.h"
#include "mesh/Traffic.h"

namespace mesh {

namespace {

constexpr double twoPi = 6.28318530717958647692;

}  // namespace

// Box–Muller from a generator seeded by the pair, so a link's draw needs no table and no order.
CentiDbm Shadowing::offset(uint32_t a, uint32_t b) const {
    if (!on()) return 0;
    const uint64_t pair = a < b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a;
    Random random(seed_ ^ (pair * 0x9E3779B97F4A7C15ull));
    const double u1 = 1.0 - unitDraw(random);  // (0, 1]
    const double u2 = unitDraw(random);
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * u2);
    return std::llround(std::clamp(z, -shadowingCutSigmas, shadowingCutSigmas) * sigmaCentiDb_);
}

CentiDbm Shadowing::largest() const { return std::llround(shadowingCutSigmas * sigmaCentiDb_); }

}  // namespace mesh
