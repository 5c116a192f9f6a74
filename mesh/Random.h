#pragma once

#include <cstdint>

// A small seeded generator (SplitMix64) whose sequence is the same with every compiler and standard
// library, which the library's own distributions do not promise.
namespace mesh {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 .. bound - 1 (bound above 0); the tiny modulo bias does not matter here.
    uint64_t below(uint64_t bound) { return next() % bound; }

    // True with the given chance in parts per million.
    bool chance(uint32_t perMillion) { return below(1000000) < perMillion; }

private:
    uint64_t state_;
};

}  // namespace mesh
