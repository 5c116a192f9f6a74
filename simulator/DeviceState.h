#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Simulator;

// A device's whole state as bytes: its Simulator (screens, settings, the simulated world, the clock)
// and every device static, so that a front end can branch a device from a mid-point without playing
// it again. Pointers inside are kept relative to what they point into, so the bytes restore into
// another Simulator, or another process of the same build; another build's bytes are refused.
struct DeviceState {
    // The device's statics must be live (it is the device that ran last). elapsedMs is the front
    // end's own clock, kept with the state and covered by its checksum.
    static std::vector<uint8_t> save(const Simulator& device, uint64_t elapsedMs = 0);
    // Puts the saved state into device and the statics; the reason when the bytes are not a sound
    // state of this build (and nothing changed), "" when restored. Every byte is checked: the
    // checksum, the layout, every pointer, and the fields the device indexes and counts by.
    static std::string restore(Simulator& device, std::span<const uint8_t> bytes, uint64_t* elapsedMs = nullptr);
    // Why the bytes are no state of this build, or "" when restore() would take them.
    static std::string refusal(std::span<const uint8_t> bytes);
    // What the bytes are checked against: this build's identity and its state layout.
    static const std::string& buildIdentity();
};
