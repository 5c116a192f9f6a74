#include "mesh/RadioLogLines.h"

#include "mesh/JsonString.h"

#include <cstdio>

namespace mesh {

namespace {

// Milliseconds with three decimals from microseconds, exactly.
std::string ms(uint64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03llu", static_cast<unsigned long long>(micros / 1000),
                  static_cast<unsigned long long>(micros % 1000));
    return text;
}

// Who sent the packet first and what it is, then what it carries: shared by transmissions and drops.
std::string packetFields(const Packet& p, const std::vector<std::string>& names) {
    return ",\"origin\":" + jsonString(names[p.id.origin]) + ",\"packet\":" + std::to_string(p.id.number) +
           ",\"kind\":\"" + packetKindName(p.kind) + "\",\"hops\":" + std::to_string(p.hops);
}

std::string packetBody(const Packet& p, const std::vector<std::string>& names) {
    std::string body = ",\"bytes\":" + std::to_string(p.payloadBytes()) + ",\"channel\":" + jsonString(p.channel) +
                       ",\"sender\":" + jsonString(p.sender) + ",\"text\":" + jsonString(p.text);
    if (p.answers) {
        body += ",\"answers\":{\"origin\":" + jsonString(names[p.answers->origin]) +
                ",\"packet\":" + std::to_string(p.answers->number) + "}";
    }
    return body;
}

}  // namespace

std::string transmissionLine(const RadioLog& log, std::size_t number, const std::vector<std::string>& names) {
    const Transmission& t = log.transmissions[number];
    return "{\"event\":\"tx\",\"transmission\":" + std::to_string(number) + ",\"node\":" + jsonString(names[t.node]) +
           packetFields(t.packet, names) + ",\"start_ms\":" + ms(t.startMicros) + ",\"end_ms\":" + ms(t.endMicros) +
           ",\"airtime_ms\":" + ms(t.endMicros - t.startMicros) + packetBody(t.packet, names) + "}\n";
}

// A message the device refused itself was never numbered: it has its kind and no packet fields.
std::string dropLine(const Drop& d, const std::vector<std::string>& names) {
    std::string line = "{\"event\":\"dropped\",\"node\":" + jsonString(names[d.node]) + ",\"at_ms\":" + ms(d.atMicros) +
                       ",\"reason\":\"" + dropReasonName(d.reason) + "\"";
    if (!d.packet) return line + ",\"kind\":\"" + packetKindName(d.kind) + "\"}\n";
    return line + packetFields(*d.packet, names) + packetBody(*d.packet, names) + "}\n";
}

std::string receptionLine(const Reception& r, const std::vector<std::string>& names) {
    return "{\"event\":\"rx\",\"transmission\":" + std::to_string(r.transmission) + ",\"node\":" +
           jsonString(names[r.node]) + ",\"at_ms\":" + ms(r.atMicros) + ",\"outcome\":\"" + outcomeName(r.outcome) +
           "\",\"first_copy\":" + (r.fresh ? "true" : "false") + ",\"power_dbm\":" + dbmText(r.power) +
           ",\"snr_db\":" + dbmText(r.snrCentiDb) + "}\n";
}

std::string tallyLines(const RadioTally& tally, std::size_t drops, const std::vector<std::string>& names) {
    const auto of = [](const std::vector<uint64_t>& counts, std::size_t node) {
        return std::to_string(node < counts.size() ? counts[node] : 0);
    };
    std::string lines = "{\"event\":\"summary\",\"sent\":" + std::to_string(tally.sent) +
                        ",\"lost\":" + std::to_string(tally.lost) + ",\"collisions\":" + std::to_string(tally.collisions) +
                        ",\"dropped\":" + std::to_string(drops) + "}\n";
    for (std::size_t node = 0; node < names.size(); ++node) {
        lines += "{\"event\":\"summary\",\"node\":" + jsonString(names[node]) + ",\"sent\":" +
                 of(tally.sentBy, node) + ",\"heard\":" + of(tally.heardBy, node) + "}\n";
    }
    return lines;
}

std::string dbmText(CentiDbm power) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(power) / 100.0);
    return text;
}

}  // namespace mesh
