#pragma once

#include <cstdint>
#include <string>

// How two frames differ, and the picture that shows it.
struct FrameMismatch {
    int pixels = 0;  // frame pixels that differ
    int left = 0;    // their bounding box, inclusive; meaningful when pixels > 0
    int top = 0;
    int right = 0;
    int bottom = 0;
};

FrameMismatch findMismatch(const uint8_t* expected, const uint8_t* actual);

// Changed pixels in a strong red over a dimmed copy of actual, every pixel a factor x factor square.
// Only ever a run's output, so it is renamed into place without a sync (see Durability).
bool writeDiffPng(const uint8_t* expected, const uint8_t* actual, const std::string& path, int factor);
