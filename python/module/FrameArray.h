#pragma once

#include <pybind11/numpy.h>

#include <cstdint>

// A frame's page bytes as Python sees a frame: a 64 x 128 array of 0 and 1, row by row.
pybind11::array_t<uint8_t> frameArray(const uint8_t* buffer);
