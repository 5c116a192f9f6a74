#pragma once

#include <array>
#include <cstdint>

#include "mesh/Packet.h"

// The packets a node heard or sent lately, to drop the copies that come back: a fixed table of the
// newest, as the firmware keeps, so a node's memory does not grow with the length of a run. A flood
// passes a node within seconds; the table holds far more packets than arrive in that time.
namespace mesh {

class RecentPackets {
public:
    static constexpr std::size_t capacity = 128;

    // True when the packet was not among the recent ones; it is one of them from now on.
    bool remember(PacketId id) {
        if (contains(id)) return false;
        keys_[next_] = key(id);
        next_ = (next_ + 1) % capacity;
        return true;
    }

    bool contains(PacketId id) const {
        const uint64_t wanted = key(id);
        for (const uint64_t known : keys_) {
            if (known == wanted) return true;
        }
        return false;
    }

private:
    std::array<uint64_t, capacity> keys_{};  // 0 is no packet: numbers start at 1
    std::size_t next_ = 0;

    static uint64_t key(PacketId id) { return uint64_t{id.origin} << 32 | id.number; }
};

}  // namespace mesh
