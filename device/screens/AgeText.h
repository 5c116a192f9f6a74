#pragma once

#include <cstddef>
#include <cstdint>

namespace kibbus {

// Age as the screens show it: "42s" up to 59 s, "59m" up to 3599 s, then whole hours; negative stays in seconds.
void formatAge(char* out, size_t size, int32_t ageSeconds);

}  // namespace kibbus
