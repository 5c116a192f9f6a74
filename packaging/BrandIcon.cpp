// Build-time tool: the program's icon is the lion of the device's own final brand frame, taken
// from the core's rendering, centred on a black 64 x 64 square and scaled by whole pixels.
// Usage: varnel-brand-icon SIZE OUTPUT.png (SIZE a multiple of 64).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/screens/BrandAnimation.h"
#include "frame/Frame.h"
#include "image/Png.h"
#include "simulator/Simulator.h"

namespace {

constexpr int canvas = 64;
constexpr int left = (canvas - varnel::lionWidth) / 2;
constexpr int top = (canvas - varnel::lionHeight) / 2;

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < canvas || size % canvas != 0) {
        std::fprintf(stderr, "usage: varnel-brand-icon SIZE OUTPUT.png (SIZE a multiple of %d)\n", canvas);
        return 2;
    }
    // A new simulator shows the home page, whose brand picture is its final frame.
    Simulator sim;
    const uint8_t* frame = sim.buffer();

    const int scale = size / canvas;
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int cx = x / scale - left;
            const int cy = y / scale - top;
            const bool inLion = cx >= 0 && cx < varnel::lionWidth && cy >= 0 && cy < varnel::lionHeight;
            if (inLion && frame::lit(frame, varnel::lionX + cx, varnel::lionY + cy)) {
                uint8_t* pixel = &rgb[(static_cast<size_t>(y) * size + x) * 3];
                pixel[0] = pixel[1] = pixel[2] = 255;
            }
        }
    }
    if (!writeRgbPng(rgb.data(), size, size, argv[2], Durability::Regenerated)) {
        std::fprintf(stderr, "varnel-brand-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
