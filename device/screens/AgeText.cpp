/*
 * Writes an age in one unit chosen by threshold, bounded by the buffer size.
 */
#include "device/screens/AgeText.h"

#include <cstdio>

namespace kibbus {

void formatAge(char* out, size_t size, int32_t ageSeconds) {
    if (ageSeconds <= 59) {
        std::snprintf(out, size, "%lds", static_cast<long>(ageSeconds));
    } else if (ageSeconds <= 3599) {
        // Integer division drops the remainder, so 119 s reads "1m".
        std::snprintf(out, size, "%ldm", static_cast<long>(ageSeconds / 60));
    } else {
        std::snprintf(out, size, "%ldh", static_cast<long>(ageSeconds / 3600));
    }
}

}  // namespace kibbus
