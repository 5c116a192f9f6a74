#pragma once

#include <string>

// The map's scale bar: a round length (1, 2 or 5 × 10ⁿ metres), and how the map writes lengths.
namespace map_scale {

// The longest round length that is no longer than atMost metres (at least 1 m).
double roundLength(double atMost);

// As the window writes a length: whole metres below a kilometre ("500 m"), kilometres to a tenth
// from there, with the decimal comma ("2 km", "3,2 km").
std::string lengthText(double metres);

}  // namespace map_scale
