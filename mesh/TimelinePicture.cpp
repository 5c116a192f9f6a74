#include "mesh/TimelinePicture.h"

#include <algorithm>
#include <unordered_map>

#include "mesh/TrafficBursts.h"

namespace mesh {

namespace {

std::string contentOf(const Packet& packet) {
    return packet.kind == PacketKind::Message ? packet.channel + ": " + packet.text : std::string(packetKindName(packet.kind));
}

// What a bar and a mark take in a record beside their texts, roughly.
constexpr std::size_t barBytes = 60;
constexpr std::size_t markBytes = 40;

// What a text takes at most once escaped, in a record's JSON or a report's markup.
std::size_t escapedBytes(const std::string& text) {
    std::size_t bytes = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        bytes += byte < 0x20 || c == '"' ? 6 : c == '<' || c == '>' || c == '&' ? 5 : 1;
    }
    return bytes;
}

}  // namespace

TimelinePicture timelinePicture(const RadioLog& log, const std::vector<std::string>& names, uint64_t endMs,
                                PictureBudget budget) {
    TimelinePicture picture;
    picture.names = names;
    picture.runMicros = wholeRun(log, endMs).toMicros;
    picture.transmissions = log.transmissions.size();
    picture.receptions = log.receptions.size();
    picture.summary = log.summarised;

    std::unordered_map<std::size_t, std::size_t> marksOf;  // by transmission
    for (const Reception& r : log.receptions) ++marksOf[r.transmission];
    // The newest transmissions with their receptions, as many as the budget holds.
    std::size_t cut = log.transmissions.size();
    std::size_t entries = 0;
    std::size_t bytes = 0;
    while (cut > log.transmissions.firstKept()) {
        const Transmission& t = log.transmissions[cut - 1];
        const std::size_t marks = marksOf[cut - 1];
        const std::size_t more = barBytes + escapedBytes(t.packet.channel) + escapedBytes(t.packet.text) + marks * markBytes;
        if (entries + 1 + marks > budget.entries || bytes + more > budget.bytes) break;
        entries += 1 + marks;
        bytes += more;
        --cut;
    }
    for (std::size_t number = log.transmissions.firstKept(); number < log.transmissions.size(); ++number) {
        const Transmission& t = log.transmissions[number];
        if (number < cut) {
            picture.summary.add(t);
            continue;
        }
        picture.sent.push_back({t.node, t.packet.id.origin, t.packet.id.number, t.packet.hops, t.startMicros, t.endMicros,
                                contentOf(t.packet)});
    }
    for (const Reception& r : log.receptions) {
        if (r.transmission < cut) {
            picture.summary.add(r);
            continue;
        }
        picture.heard.push_back({r.node, r.from, r.outcome, r.fresh, r.power, r.atMicros});
    }
    return picture;
}

}  // namespace mesh
