#include "mesh/ManagedFlooding.h"

#include <algorithm>

namespace mesh {

uint64_t managedForwardDelayMicros(int64_t snrCentiDb, uint64_t airtimeMicros, Random& random) {
    const int64_t above = std::clamp(snrCentiDb, snrFloorCentiDb, snrCeilingCentiDb) - snrFloorCentiDb;
    const uint64_t rank = airtimeMicros * rankAirtimes * static_cast<uint64_t>(above) /
                          static_cast<uint64_t>(snrCeilingCentiDb - snrFloorCentiDb);
    return rank + random.below(airtimeMicros);
}

}  // namespace mesh
