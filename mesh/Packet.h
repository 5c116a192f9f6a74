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

// A channel message (Quick TX, a bot's answer); an advert, which floods the sender's name; a
// discovery request, which only the sender's neighbours hear, and which relays answer with an advert.
enum class PacketKind { Message, Advert, Discovery };

// The kind's word in the radio log.
inline const char* packetKindName(PacketKind kind) {
    switch (kind) {
    case PacketKind::Message: return "message";
    case PacketKind::Advert: return "advert";
    case PacketKind::Discovery: return "discovery";
    }
    return "?";
}

struct Packet {
    PacketId id;
    PacketKind kind = PacketKind::Message;
    uint32_t hops = 0;          // forwards so far; the origin sends with 0
    bool direct = false;        // for the neighbours only: never forwarded
    std::string channel;        // "#Varnel"; empty but for a message
    std::string sender;         // the origin's name, shown on other devices
    std::string text;           // the message; empty but for a message
    std::optional<PacketId> answers;  // the query a bot's answer names

    bool advert() const { return kind == PacketKind::Advert; }
    // Header and body in bytes, at most what the modem sends: a message carries its text, an
    // advert the sender's name, a discovery request nothing more.
    std::size_t payloadBytes() const {
        const std::size_t body = kind == PacketKind::Message ? text.size() : advert() ? sender.size() : 0;
        return packetHeaderBytes + (body < maxPacketTextBytes ? body : maxPacketTextBytes);
    }
};

}  // namespace mesh
