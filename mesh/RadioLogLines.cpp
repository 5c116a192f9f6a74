#include "mesh/RadioLogLines.h"

#include "mesh/JsonString.h"

#include <charconv>

namespace mesh {

namespace {

void appendNumber(std::string& out, uint64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Milliseconds with three decimals from microseconds, exactly.
void appendMs(std::string& out, uint64_t micros) {
    appendNumber(out, micros / 1000);
    const auto part = static_cast<unsigned>(micros % 1000);
    out += '.';
    out += static_cast<char>('0' + part / 100);
    out += static_cast<char>('0' + part / 10 % 10);
    out += static_cast<char>('0' + part % 10);
}

// dBm with two decimals from centi-dBm, exactly.
void appendDbm(std::string& out, CentiDbm power) {
    if (power < 0) out += '-';
    const uint64_t magnitude = power < 0 ? static_cast<uint64_t>(-power) : static_cast<uint64_t>(power);
    appendNumber(out, magnitude / 100);
    out += '.';
    out += static_cast<char>('0' + magnitude / 10 % 10);
    out += static_cast<char>('0' + magnitude % 10);
}

void appendField(std::string& out, const char* name, uint64_t value) {
    out += name;
    appendNumber(out, value);
}

void appendField(std::string& out, const char* name, const std::string& text) {
    out += name;
    appendJsonString(out, text);
}

// Who sent the packet first and what it is, then what it carries: shared by transmissions and drops.
void appendPacketFields(std::string& out, const Packet& p, const std::vector<std::string>& names) {
    appendField(out, ",\"origin\":", names[p.id.origin]);
    appendField(out, ",\"packet\":", p.id.number);
    out += ",\"kind\":\"";
    out += packetKindName(p.kind);
    appendField(out, "\",\"hops\":", p.hops);
}

void appendPacketBody(std::string& out, const Packet& p, const std::vector<std::string>& names) {
    appendField(out, ",\"bytes\":", p.payloadBytes());
    appendField(out, ",\"channel\":", p.channel);
    appendField(out, ",\"sender\":", p.sender);
    appendField(out, ",\"text\":", p.text);
    if (p.answers) {
        appendField(out, ",\"answers\":{\"origin\":", names[p.answers->origin]);
        appendField(out, ",\"packet\":", p.answers->number);
        out += '}';
    }
}

}  // namespace

void appendTransmissionLine(std::string& out, const RadioLog& log, std::size_t number, const std::vector<std::string>& names) {
    const Transmission& t = log.transmissions[number];
    appendField(out, "{\"event\":\"tx\",\"transmission\":", number);
    appendField(out, ",\"node\":", names[t.node]);
    appendPacketFields(out, t.packet, names);
    out += ",\"start_ms\":";
    appendMs(out, t.startMicros);
    out += ",\"end_ms\":";
    appendMs(out, t.endMicros);
    out += ",\"airtime_ms\":";
    appendMs(out, t.endMicros - t.startMicros);
    appendPacketBody(out, t.packet, names);
    out += "}\n";
}

// A message the device refused itself was never numbered: it has its kind and no packet fields.
void appendDropLine(std::string& out, const Drop& d, const std::vector<std::string>& names) {
    appendField(out, "{\"event\":\"dropped\",\"node\":", names[d.node]);
    out += ",\"at_ms\":";
    appendMs(out, d.atMicros);
    out += ",\"reason\":\"";
    out += dropReasonName(d.reason);
    out += '"';
    if (!d.packet) {
        out += ",\"kind\":\"";
        out += packetKindName(d.kind);
        out += "\"}\n";
        return;
    }
    appendPacketFields(out, *d.packet, names);
    appendPacketBody(out, *d.packet, names);
    out += "}\n";
}

void appendReceptionLine(std::string& out, const Reception& r, const std::vector<std::string>& names) {
    appendField(out, "{\"event\":\"rx\",\"transmission\":", r.transmission);
    appendField(out, ",\"node\":", names[r.node]);
    out += ",\"at_ms\":";
    appendMs(out, r.atMicros);
    out += ",\"outcome\":\"";
    out += outcomeName(r.outcome);
    out += r.fresh ? "\",\"first_copy\":true,\"power_dbm\":" : "\",\"first_copy\":false,\"power_dbm\":";
    appendDbm(out, r.power);
    out += ",\"snr_db\":";
    appendDbm(out, r.snrCentiDb);
    out += "}\n";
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
    std::string text;
    appendDbm(text, power);
    return text;
}

}  // namespace mesh
