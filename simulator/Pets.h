#pragma once

#include <cstdint>

namespace kibbus_pets {

constexpr int count = 16;

// Name of pet index ("KUV" .. "BEE"); "Unknown" outside 0..15.
const char* name(uint8_t index);
// German description of pet index in UTF-8 ("Katze" .. "Biene"); "Unknown" outside 0..15.
const char* description(uint8_t index);

}  // namespace kibbus_pets
