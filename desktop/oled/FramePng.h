#pragma once

#include <QString>

#include <cstdint>

// What a save of one frame said, for the status line: what was written where, or why nothing was.
struct SaveNews {
    QString message;
    bool failure = false;
};

// The device's frame (128 x 64, a byte a pixel) as a PNG at factor 1, as both windows save a device's
// screenshot: a path not ending in .png is refused, not written.
SaveNews saveFramePng(const uint8_t* frame, const QString& path);
