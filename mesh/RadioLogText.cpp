#include "mesh/RadioLogText.h"

#include <algorithm>
#include <cstdio>

namespace mesh {

namespace {

std::string jsonString(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

// Milliseconds with three decimals from microseconds, exactly.
std::string ms(uint64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03llu", static_cast<unsigned long long>(micros / 1000),
                  static_cast<unsigned long long>(micros % 1000));
    return text;
}

std::string dbm(CentiDbm power) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(power) / 100.0);
    return text;
}

std::string xmlText(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '&': result += "&amp;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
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

std::string transmissionLine(const RadioLog& log, size_t index, const std::vector<std::string>& names) {
    const Transmission& t = log.transmissions[index];
    return "{\"event\":\"tx\",\"transmission\":" + std::to_string(index) + ",\"node\":" + jsonString(names[t.node]) +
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
           "\",\"first_copy\":" + (r.fresh ? "true" : "false") + ",\"power_dbm\":" + dbm(r.power) + "}\n";
}

}  // namespace

std::string radioLogJsonLines(const RadioLog& log, const std::vector<std::string>& names) {
    // Transmissions start in order and receptions end in order; drops are refused as the mesh comes
    // to them, so they are put in order here. Merged, the lines follow the clock: at one moment
    // receptions first, then drops, then transmissions.
    std::vector<size_t> drops(log.drops.size());
    for (size_t i = 0; i < drops.size(); ++i) drops[i] = i;
    std::stable_sort(drops.begin(), drops.end(),
                     [&](size_t a, size_t b) { return log.drops[a].atMicros < log.drops[b].atMicros; });
    std::string lines;
    size_t r = 0;
    size_t d = 0;
    const auto upTo = [&](uint64_t micros) {
        for (; r < log.receptions.size() && log.receptions[r].atMicros <= micros; ++r) {
            lines += receptionLine(log.receptions[r], names);
        }
        for (; d < drops.size() && log.drops[drops[d]].atMicros <= micros; ++d) lines += dropLine(log.drops[drops[d]], names);
    };
    for (size_t t = 0; t < log.transmissions.size(); ++t) {
        upTo(log.transmissions[t].startMicros);
        lines += transmissionLine(log, t, names);
    }
    upTo(UINT64_MAX);
    return lines;
}

std::string radioTimelineSvg(const RadioLog& log, const std::vector<std::string>& names, uint64_t endMs) {
    constexpr int labelWidth = 90;
    constexpr int plotWidth = 880;
    constexpr int rowHeight = 26;
    constexpr int axisHeight = 22;
    const int height = axisHeight + rowHeight * static_cast<int>(names.size()) + 4;
    uint64_t spanMicros = endMs * 1000;
    for (const Transmission& t : log.transmissions) spanMicros = std::max(spanMicros, t.endMicros);
    if (spanMicros == 0) spanMicros = 1000;
    const auto x = [&](uint64_t micros) {
        return labelWidth + static_cast<double>(micros) * plotWidth / static_cast<double>(spanMicros);
    };
    const auto rowTop = [&](uint32_t node) { return axisHeight + rowHeight * static_cast<int>(node); };
    char number[64];
    const auto fmt = [&](double value) {
        std::snprintf(number, sizeof number, "%.1f", value);
        return std::string(number);
    };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"timeline\" width=\"" +
                      std::to_string(labelWidth + plotWidth + 10) + "\" height=\"" + std::to_string(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">";
    // Ten steps along the time axis.
    for (int i = 0; i <= 10; ++i) {
        const uint64_t at = spanMicros * static_cast<uint64_t>(i) / 10;
        svg += "<line x1=\"" + fmt(x(at)) + "\" y1=\"" + std::to_string(axisHeight - 4) + "\" x2=\"" + fmt(x(at)) +
               "\" y2=\"" + std::to_string(height) + "\" stroke=\"#ddd\"/><text x=\"" + fmt(x(at)) +
               "\" y=\"12\" text-anchor=\"middle\" fill=\"#666\">" + fmt(static_cast<double>(at) / 1e6) + " s</text>";
    }
    for (uint32_t node = 0; node < names.size(); ++node) {
        svg += "<text x=\"4\" y=\"" + std::to_string(rowTop(node) + 16) + "\">" + xmlText(names[node]) + "</text>";
    }
    for (size_t i = 0; i < log.transmissions.size(); ++i) {
        const Transmission& t = log.transmissions[i];
        const double left = x(t.startMicros);
        const double width = std::max(1.0, x(t.endMicros) - left);
        svg += "<rect class=\"tx\" x=\"" + fmt(left) + "\" y=\"" + std::to_string(rowTop(t.node) + 4) + "\" width=\"" +
               fmt(width) + "\" height=\"12\" fill=\"" + (t.packet.hops == 0 ? "#2a6fdb" : "#8fb3ee") +
               "\"><title>" + xmlText(names[t.node] + " sends " + names[t.packet.id.origin] + " #" +
                                      std::to_string(t.packet.id.number) + " (hop " + std::to_string(t.packet.hops) +
                                      ") " + (t.packet.kind == PacketKind::Message ? t.packet.channel + ": " + t.packet.text
                                                                              : std::string(packetKindName(t.packet.kind)))) +
               "</title></rect>";
    }
    for (const Reception& r : log.receptions) {
        const char* colour = r.outcome == Outcome::Received ? (r.fresh ? "#1a9b3c" : "#999")
                             : r.outcome == Outcome::Collision ? "#d22"
                             : r.outcome == Outcome::HalfDuplex ? "#e88a00"
                                                                : "#8a2be2";
        const double at = x(r.atMicros);
        const int top = rowTop(r.node) + 18;
        svg += "<path class=\"rx\" d=\"M" + fmt(at) + " " + std::to_string(top) + "l-4 6h8z\" fill=\"" + colour +
               "\"><title>" + xmlText(names[r.node] + ": " + (r.outcome == Outcome::Received && !r.fresh
                                                                    ? std::string("duplicate")
                                                                    : std::string(outcomeName(r.outcome))) +
                                      " from " + names[log.transmissions[r.transmission].node] + ", " + dbm(r.power) +
                                      " dBm") +
               "</title></path>";
    }
    return svg + "</svg>";
}

}  // namespace mesh
