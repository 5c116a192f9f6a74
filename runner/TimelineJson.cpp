#include "runner/TimelineJson.h"

#include "mesh/JsonString.h"
#include "runner/JsonFields.h"

namespace runner {

namespace {

using Kind = JsonValue::Kind;

std::string number(uint64_t value) { return std::to_string(value); }

std::string summaryJson(const mesh::TimelineSummary& summary) {
    std::string cells;
    for (const auto& [key, cell] : summary.cells) {
        cells += std::string(cells.empty() ? "" : ",") + "[" + number(key.first) + "," + number(key.second) + "," +
                 number(cell.sent) + "," + number(cell.forwarded) + "," + number(cell.received) + "," + number(cell.failed) + "]";
    }
    return "{\"maxSpans\": " + number(summary.maxSpans) + ", \"spanMicros\": " + number(summary.spanMicros) +
           ", \"transmissions\": " + number(summary.transmissions) + ", \"receptions\": " + number(summary.receptions) +
           ", \"untilMicros\": " + number(summary.untilMicros) + ", \"cells\": [" + cells + "]}";
}

// The counts a tuple holds from index first on, each a whole number from 0 up.
bool countsOf(const JsonValue& tuple, size_t first, std::initializer_list<uint64_t*> counts) {
    size_t i = first;
    for (uint64_t* count : counts) {
        if (!isCount(tuple.items[i])) return false;
        *count = static_cast<uint64_t>(tuple.items[i++].number);
    }
    return true;
}

bool readSummary(const JsonValue& value, mesh::TimelineSummary& summary, size_t nodes) {
    uint64_t maxSpans = 0;
    const JsonValue* cells = fieldOf(value, "cells", Kind::Array);
    if (!cells || !countField(value, "maxSpans", maxSpans) || !countField(value, "spanMicros", summary.spanMicros) ||
        !countField(value, "transmissions", summary.transmissions) || !countField(value, "receptions", summary.receptions) ||
        !countField(value, "untilMicros", summary.untilMicros) || summary.spanMicros == 0)
        return false;
    summary.maxSpans = static_cast<size_t>(maxSpans);
    for (const JsonValue& cell : cells->items) {
        if (!tupleOf(cell, {Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number})) return false;
        uint64_t span = 0, node = 0, sent = 0, forwarded = 0, received = 0, failed = 0;
        if (!countsOf(cell, 0, {&span, &node, &sent, &forwarded, &received, &failed}) || node >= nodes) return false;
        summary.cells[{span, static_cast<uint32_t>(node)}] = {static_cast<uint32_t>(sent), static_cast<uint32_t>(forwarded),
                                                              static_cast<uint32_t>(received), static_cast<uint32_t>(failed)};
    }
    return true;
}

bool readSent(const JsonValue& value, std::vector<mesh::ShownTransmission>& sent, size_t nodes) {
    for (const JsonValue& item : value.items) {
        if (!tupleOf(item, {Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::Number, Kind::String}))
            return false;
        uint64_t node = 0, origin = 0, packet = 0, hops = 0;
        mesh::ShownTransmission t;
        if (!countsOf(item, 0, {&node, &origin, &packet, &hops, &t.startMicros, &t.endMicros}) || node >= nodes ||
            origin >= nodes || t.endMicros < t.startMicros)
            return false;
        t.node = static_cast<uint32_t>(node);
        t.origin = static_cast<uint32_t>(origin);
        t.number = static_cast<uint32_t>(packet);
        t.hops = static_cast<uint32_t>(hops);
        t.content = item.items[6].text;
        sent.push_back(std::move(t));
    }
    return true;
}

bool readHeard(const JsonValue& value, std::vector<mesh::ShownReception>& heard, size_t nodes) {
    for (const JsonValue& item : value.items) {
        if (!tupleOf(item, {Kind::Number, Kind::Number, Kind::Number, Kind::Boolean, Kind::Number, Kind::Number})) return false;
        uint64_t node = 0, from = 0, outcome = 0;
        mesh::ShownReception r;
        if (!countsOf(item, 0, {&node, &from, &outcome}) || !countsOf(item, 5, {&r.atMicros}) || node >= nodes ||
            from >= nodes || outcome > static_cast<uint64_t>(mesh::Outcome::Lost))
            return false;
        r.node = static_cast<uint32_t>(node);
        r.from = static_cast<uint32_t>(from);
        r.outcome = static_cast<mesh::Outcome>(outcome);
        r.fresh = item.items[3].boolean;
        r.power = static_cast<mesh::CentiDbm>(item.items[4].number);
        heard.push_back(r);
    }
    return true;
}

std::string airtimeJson(const RecordedAirtime& airtime) {
    std::string rows;
    for (const std::vector<uint64_t>& node : airtime.ppmByHour) {
        std::string shares;
        for (const uint64_t ppm : node) shares += (shares.empty() ? "" : ",") + number(ppm);
        rows += std::string(rows.empty() ? "" : ",") + "[" + shares + "]";
    }
    return "{\"limitPpm\": " + number(airtime.limitPpm) + ", \"enforced\": " + (airtime.enforced ? "true" : "false") +
           ", \"ppmByHour\": [" + rows + "]}";
}

bool readAirtime(const JsonValue& value, RecordedAirtime& airtime) {
    const JsonValue* rows = fieldOf(value, "ppmByHour", Kind::Array);
    if (!rows || !countField(value, "limitPpm", airtime.limitPpm) || !booleanField(value, "enforced", airtime.enforced))
        return false;
    for (const JsonValue& row : rows->items) {
        if (row.kind != Kind::Array) return false;
        std::vector<uint64_t>& shares = airtime.ppmByHour.emplace_back();
        for (const JsonValue& ppm : row.items) {
            if (!isCount(ppm)) return false;
            shares.push_back(static_cast<uint64_t>(ppm.number));
        }
    }
    return true;
}

}  // namespace

std::string meshJson(const RecordedMesh& mesh) {
    const mesh::TimelinePicture& picture = mesh.timeline;
    std::string names;
    for (const std::string& name : picture.names) names += (names.empty() ? "" : ", ") + mesh::jsonString(name);
    std::string sent;
    for (const mesh::ShownTransmission& t : picture.sent) {
        sent += std::string(sent.empty() ? "" : ",\n    ") + "[" + number(t.node) + "," + number(t.origin) + "," +
                number(t.number) + "," + number(t.hops) + "," + number(t.startMicros) + "," + number(t.endMicros) + "," +
                mesh::jsonString(t.content) + "]";
    }
    std::string heard;
    for (const mesh::ShownReception& r : picture.heard) {
        heard += std::string(heard.empty() ? "" : ",") + "[" + number(r.node) + "," + number(r.from) + "," +
                 number(static_cast<uint64_t>(r.outcome)) + "," + (r.fresh ? "true" : "false") + "," +
                 std::to_string(r.power) + "," + number(r.atMicros) + "]";
    }
    return "{\"names\": [" + names + "], \"runMicros\": " + number(picture.runMicros) +
           ", \"transmissions\": " + number(picture.transmissions) + ", \"receptions\": " + number(picture.receptions) +
           ", \"droppedInFlight\": " + number(mesh.dropped.inFlight) + ", \"droppedRadioOff\": " + number(mesh.dropped.radioOff) +
           ", \"droppedDutyCycle\": " + number(mesh.dropped.dutyCycle) + ",\n   \"summary\": " + summaryJson(picture.summary) +
           ",\n   \"sent\": [" + sent + "],\n   \"heard\": [" + heard + "],\n   \"airtime\": " +
           (mesh.airtime ? airtimeJson(*mesh.airtime) : std::string("null")) + "}";
}

bool readMesh(const JsonValue& value, RecordedMesh& mesh) {
    mesh::TimelinePicture& picture = mesh.timeline;
    const JsonValue* names = fieldOf(value, "names", Kind::Array);
    const JsonValue* summary = fieldOf(value, "summary", Kind::Object);
    const JsonValue* sent = fieldOf(value, "sent", Kind::Array);
    const JsonValue* heard = fieldOf(value, "heard", Kind::Array);
    if (!names || !summary || !sent || !heard || !countField(value, "runMicros", picture.runMicros) ||
        !countField(value, "transmissions", picture.transmissions) || !countField(value, "receptions", picture.receptions) ||
        !countField(value, "droppedInFlight", mesh.dropped.inFlight) || !countField(value, "droppedRadioOff", mesh.dropped.radioOff) ||
        !countField(value, "droppedDutyCycle", mesh.dropped.dutyCycle))
        return false;
    for (const JsonValue& name : names->items) {
        if (name.kind != Kind::String) return false;
        picture.names.push_back(name.text);
    }
    const size_t nodes = picture.names.size();
    const JsonValue* airtime = value.member("airtime");
    if (!airtime || !readSummary(*summary, picture.summary, nodes) || !readSent(*sent, picture.sent, nodes) ||
        !readHeard(*heard, picture.heard, nodes))
        return false;
    if (airtime->kind == Kind::Null) return true;
    mesh.airtime.emplace();
    return readAirtime(*airtime, *mesh.airtime);
}

}  // namespace runner
