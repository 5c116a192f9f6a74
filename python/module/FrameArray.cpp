#include "python/module/FrameArray.h"

#include "frame/Frame.h"

pybind11::array_t<uint8_t> frameArray(const uint8_t* buffer) {
    pybind11::array_t<uint8_t> array({frame::height, frame::width});
    auto pixels = array.mutable_unchecked<2>();
    for (int y = 0; y < frame::height; ++y) {
        for (int x = 0; x < frame::width; ++x) pixels(y, x) = frame::lit(buffer, x, y);
    }
    return array;
}
