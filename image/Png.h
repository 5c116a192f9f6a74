#pragma once

#include <cstdint>
#include <string>

// Writes the 1024-byte page frame as an 8-bit RGB PNG, every pixel a factor x factor square
// (lit white, dark black). factor must be 1..12. The file appears at path only when complete;
// on any failure the result is false and nothing is left at path.
bool writePng(const uint8_t* frame, const std::string& path, int factor);

// True when the PNG at path shows exactly this frame at this factor (red, green and blue of
// every pixel; an alpha sample is ignored). Missing, unreadable or malformed files give false.
bool verifyPng(const uint8_t* frame, const std::string& path, int factor);
