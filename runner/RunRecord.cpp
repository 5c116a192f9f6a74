#include "runner/RunRecord.h"

#include "mesh/JsonString.h"
#include "runner/Json.h"
#include "runner/JsonFields.h"
#include "runner/TimelineJson.h"

#include <cstdio>

namespace runner {

namespace {

constexpr int recordVersion = 2;

std::string boolean(bool value) { return value ? "true" : "false"; }

// An array of the items, each as write makes it.
template <typename Item, typename Write>
std::string jsonList(const std::vector<Item>& items, Write write) {
    std::string json;
    for (const Item& item : items) json += (json.empty() ? "" : ", ") + write(item);
    return "[" + json + "]";
}

std::string stepJson(const RecordedStep& step) {
    return "[" + std::to_string(step.line) + ", " + mesh::jsonString(step.label) + ", " + mesh::jsonString(step.status) +
           ", " + mesh::jsonString(step.message) + "]";
}

std::string snapshotJson(const RecordedSnapshot& s) {
    return "{\"name\": " + mesh::jsonString(s.name) + ", \"node\": " + mesh::jsonString(s.node) +
           ", \"status\": " + mesh::jsonString(s.status) + ", \"failed\": " + boolean(s.failed) +
           ", \"pixels\": " + std::to_string(s.pixels) + ", \"expected\": " + mesh::jsonString(s.expected) +
           ", \"actual\": " + mesh::jsonString(s.actual) + ", \"diff\": " + mesh::jsonString(s.diff) + "}";
}

std::string captureJson(const RecordedCapture& c) {
    return "{\"name\": " + mesh::jsonString(c.name) + ", \"frames\": " + std::to_string(c.frames) +
           ", \"lengthMs\": " + std::to_string(c.lengthMs) + ", \"picture\": " + mesh::jsonString(c.picture) + "}";
}

std::string recordJson(const ScenarioRecord& record) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", record.seconds);
    return "{\"file\": " + mesh::jsonString(record.file) + ", \"passed\": " + boolean(record.passed) +
           ", \"failures\": " + jsonList(record.failures, mesh::jsonString) + ", \"seconds\": " + seconds +
           ", \"outputFailed\": " + boolean(record.outputFailed) +
           ", \"folder\": " + mesh::jsonString(record.folder) + ", \"pictureFolder\": " + mesh::jsonString(record.pictureFolder) +
           ", \"notPlayed\": " + boolean(record.notPlayed) + ", \"flaky\": " + mesh::jsonString(record.flaky) +
           ", \"radioLogLink\": " + mesh::jsonString(record.radioLogLink) +
           ", \"radioLogContents\": " + mesh::jsonString(record.radioLogContents) +
           ", \"folderNote\": " + mesh::jsonString(record.folderNote) +
           ", \"order\": " + std::to_string(record.order) + ",\n   \"console\": " + mesh::jsonString(record.console) +
           ",\n   \"name\": " + mesh::jsonString(record.name) + ", \"simulatedMs\": " + std::to_string(record.simulatedMs) +
           ", \"failureFrame\": " + mesh::jsonString(record.failureFrame) + ",\n   \"steps\": " + jsonList(record.steps, stepJson) +
           ",\n   \"snapshots\": " + jsonList(record.snapshots, snapshotJson) +
           ",\n   \"captures\": " + jsonList(record.captures, captureJson) +
           ",\n   \"mesh\": " + (record.mesh ? meshJson(*record.mesh) : std::string("null")) + "}";
}

using Kind = JsonValue::Kind;

bool readSteps(const JsonValue& value, std::vector<RecordedStep>& steps) {
    for (const JsonValue& item : value.items) {
        RecordedStep step;
        if (!tupleOf(item, {Kind::Number, Kind::String, Kind::String, Kind::String})) return false;
        step.line = static_cast<int>(item.items[0].number);
        step.label = item.items[1].text;
        step.status = item.items[2].text;
        step.message = item.items[3].text;
        steps.push_back(std::move(step));
    }
    return true;
}

bool readSnapshots(const JsonValue& value, std::vector<RecordedSnapshot>& snapshots) {
    for (const JsonValue& item : value.items) {
        RecordedSnapshot s;
        const bool read = textField(item, "name", s.name) && textField(item, "node", s.node) &&
                          textField(item, "status", s.status) && booleanField(item, "failed", s.failed) &&
                          countField(item, "pixels", s.pixels) && textField(item, "expected", s.expected) &&
                          textField(item, "actual", s.actual) && textField(item, "diff", s.diff);
        if (!read) return false;
        snapshots.push_back(std::move(s));
    }
    return true;
}

bool readCaptures(const JsonValue& value, std::vector<RecordedCapture>& captures) {
    for (const JsonValue& item : value.items) {
        RecordedCapture c;
        if (!textField(item, "name", c.name) || !countField(item, "frames", c.frames) ||
            !countField(item, "lengthMs", c.lengthMs) || !textField(item, "picture", c.picture))
            return false;
        captures.push_back(std::move(c));
    }
    return true;
}

bool readRecord(const JsonValue& value, ScenarioRecord& record) {
    const JsonValue* failures = fieldOf(value, "failures", Kind::Array);
    const JsonValue* seconds = fieldOf(value, "seconds", Kind::Number);
    const JsonValue* steps = fieldOf(value, "steps", Kind::Array);
    const JsonValue* snapshots = fieldOf(value, "snapshots", Kind::Array);
    const JsonValue* captures = fieldOf(value, "captures", Kind::Array);
    const JsonValue* mesh = value.member("mesh");
    uint64_t order = 0;
    if (!failures || !seconds || !steps || !snapshots || !captures || !mesh || !textField(value, "file", record.file) ||
        !booleanField(value, "passed", record.passed) || !booleanField(value, "outputFailed", record.outputFailed) ||
        !textField(value, "folder", record.folder) || !textField(value, "pictureFolder", record.pictureFolder) ||
        !booleanField(value, "notPlayed", record.notPlayed) || !textField(value, "flaky", record.flaky) || !textField(value, "radioLogLink", record.radioLogLink) ||
        !textField(value, "radioLogContents", record.radioLogContents) || !textField(value, "folderNote", record.folderNote) ||
        !countField(value, "order", order) || !textField(value, "console", record.console) ||
        !textField(value, "name", record.name) || !countField(value, "simulatedMs", record.simulatedMs) ||
        !textField(value, "failureFrame", record.failureFrame))
        return false;
    for (const JsonValue& failure : failures->items) {
        if (failure.kind != Kind::String) return false;
        record.failures.push_back(failure.text);
    }
    record.seconds = seconds->number;
    record.order = static_cast<size_t>(order);
    if (!readSteps(*steps, record.steps) || !readSnapshots(*snapshots, record.snapshots) ||
        !readCaptures(*captures, record.captures))
        return false;
    if (mesh->kind == Kind::Null) return true;
    record.mesh.emplace();
    return readMesh(*mesh, *record.mesh);
}

}  // namespace

std::string runRecordJson(const std::vector<ScenarioRecord>& records, const std::optional<Shard>& shard) {
    std::string json = "{\"version\": " + std::to_string(recordVersion);
    if (shard) json += ", \"shard\": {\"index\": " + std::to_string(shard->index) + ", \"total\": " + std::to_string(shard->total) + "}";
    json += ", \"scenarios\": [";
    for (size_t i = 0; i < records.size(); ++i) json += std::string(i == 0 ? "\n  " : ",\n  ") + recordJson(records[i]);
    return json + "]}\n";
}

bool isAnyRunRecord(const std::string& text) {
    const ParsedJson parsed = parseJson(text);
    const JsonValue* version = parsed.value.member("version");
    return parsed.problem.empty() && version && isCount(*version) && version->number >= 1 &&
           version->number <= recordVersion && fieldOf(parsed.value, "scenarios", JsonValue::Kind::Array);
}

ReadRunRecord parseRunRecord(const std::string& text) {
    const ParsedJson parsed = parseJson(text);
    if (!parsed.problem.empty()) return {{}, "not JSON (" + parsed.problem + ")", {}};
    const JsonValue* version = parsed.value.member("version");
    const JsonValue* scenarios = fieldOf(parsed.value, "scenarios", JsonValue::Kind::Array);
    if (!version || version->kind != JsonValue::Kind::Number || !scenarios) return {{}, "not a run's record", {}};
    if (version->number != recordVersion)
        return {{}, "a record of version " + std::to_string(static_cast<long>(version->number)) + "; this program reads version " +
                        std::to_string(recordVersion) + " (play the files again with this program)", {}};
    ReadRunRecord read;
    if (const JsonValue* shard = fieldOf(parsed.value, "shard", JsonValue::Kind::Object)) {
        const JsonValue* index = fieldOf(*shard, "index", JsonValue::Kind::Number);
        const JsonValue* total = fieldOf(*shard, "total", JsonValue::Kind::Number);
        if (!index || !total || index->number < 1 || total->number < index->number || total->number > 1e6)
            return {{}, "its shard needs K of N with 1 <= K <= N", {}};
        read.shard = Shard{static_cast<uint32_t>(index->number), static_cast<uint32_t>(total->number), "run.json"};
    }
    for (size_t i = 0; i < scenarios->items.size(); ++i) {
        ScenarioRecord record;
        if (!readRecord(scenarios->items[i], record))
            return {{}, "scenario " + std::to_string(i + 1) + " of the record lacks a field or has one of the wrong kind", {}};
        read.records.push_back(std::move(record));
    }
    return read;
}

}  // namespace runner
