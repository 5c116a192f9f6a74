#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What one node puts on the air: a channel message or an advert, with the flooding header.
namespace mesh {

// The header every packet carries before its text: type and flags 1, hop count 1, origin 4,
// packet number 4, channel hash 2, answered origin 2 and packet 2 bytes.
constexpr std::size_t packetHeaderBytes = 16;
// The modem's limit for one payload.
constexpr std::size_t maxPayloadBytes = 255;
constexpr std::size_t maxPacketTextBytes = maxPayloadBytes - packetHeaderBytes;

// A packet is known by its origin and its number there; copies forwarded by others keep both.
struct PacketId {
    uint32_t origin = 0;
    uint32_t number = 0;
    bool operator==(const PacketId&) const = default;
};

struct Packet {
    PacketId id;
    uint32_t hops = 0;          // forwards so far; the origin sends with 0
    std::string channel;        // "#Varnel"; empty for an advert
    std::string sender;         // the origin's name, shown on other devices
    std::string text;           // the message; an advert carries the sender's name instead
    std::optional<PacketId> answers;  // the query a bot's answer names

    bool advert() const { return channel.empty(); }
    // Header and text (an advert: the name) in bytes, at most what the modem sends.
    std::size_t payloadBytes() const {
        const std::size_t body = advert() ? sender.size() : text.size();
        return packetHeaderBytes + (body < maxPacketTextBytes ? body : maxPacketTextBytes);
    }
};

}  // namespace mesh
