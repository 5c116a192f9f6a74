#pragma once

#include <cstdint>

#include "mesh/Propagation.h"

// Log-normal shadowing: each link's received power moves by a seeded Gaussian number of dB, the
// same both ways and for the whole run, as buildings and hills stay where they are.
namespace mesh {

// Draws beyond three standard deviations are cut there, so that the reach of a node stays bounded.
constexpr double shadowingCutSigmas = 3.0;

class Shadowing {
public:
    Shadowing() = default;
    Shadowing(uint32_t sigmaCentiDb, uint64_t seed) : sigmaCentiDb_(sigmaCentiDb), seed_(seed) {}

    bool on() const { return sigmaCentiDb_ > 0; }
    // The offset of the link between a and b, in either order.
    CentiDbm offset(uint32_t a, uint32_t b) const;
    // The strongest offset any link can have.
    CentiDbm largest() const;

private:
    uint32_t sigmaCentiDb_ = 0;
    uint64_t seed_ = 0;
};

}  // namespace mesh
