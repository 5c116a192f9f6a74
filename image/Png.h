#pragma once

#include "image/AtomicFile.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the 1024-byte page frame as an 8-bit RGB PNG, every pixel a factor x factor square
// (lit white, dark black). factor must be 1..12. The file appears at path only when complete;
// on any failure the result is false, nothing is left at path and failure (when given) gets the
// reason, for a write the system's own ("No space left on device").
bool writePng(const uint8_t* frame, const std::string& path, int factor, std::string* failure = nullptr,
              Durability durability = Durability::Synced);

// The bytes writePng writes for this frame at this factor; empty when they cannot be made.
std::vector<uint8_t> encodePng(const uint8_t* frame, int factor);

// True when the PNG at path shows exactly this frame at this factor (red, green and blue of
// every pixel; an alpha sample is ignored). Missing, unreadable or malformed files give false.
bool verifyPng(const uint8_t* frame, const std::string& path, int factor);

// Writes the frame as a 1-bit greyscale PNG (lit white, dark black), every pixel a factor x factor
// square: the small form kept in repositories. Atomic like writePng, failure too.
bool writeGreyPng(const uint8_t* frame, const std::string& path, int factor,
                  Durability durability = Durability::Synced, std::string* failure = nullptr);

// The bytes writeGreyPng writes for this frame at this factor; empty when they cannot be made.
std::vector<uint8_t> encodeGreyPng(const uint8_t* frame, int factor);

// Writes width x height 8-bit RGB pixels (three bytes each, row by row). Atomic like writePng.
bool writeRgbPng(const uint8_t* rgb, int width, int height, const std::string& path,
                 Durability durability = Durability::Synced);

struct FramePicture {
    enum class Status { Ok, Missing, Unreadable, WrongSize, NotSquares };
    Status status = Status::Unreadable;
    uint32_t width = 0;  // as stored, when the header could be read
    uint32_t height = 0;
    uint8_t frame[1024] = {};
};

// Reads back a frame stored at factor from any kind of PNG by its decoded pixels: a pixel is lit when
// it is brighter than half. Each frame pixel must be a uniform factor x factor square.
FramePicture readFramePng(const std::string& path, int factor);
