#include "runner/RunRecord.h"

#include "mesh/JsonString.h"
#include "runner/Json.h"

#include <cstdio>

namespace runner {

namespace {

constexpr int recordVersion = 1;

std::string recordJson(const ScenarioRecord& record) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", record.seconds);
    std::string failures;
    for (const std::string& failure : record.failures) failures += (failures.empty() ? "" : ", ") + mesh::jsonString(failure);
    return "{\"file\": " + mesh::jsonString(record.file) + ", \"passed\": " + (record.passed ? "true" : "false") +
           ", \"failures\": [" + failures + "], \"seconds\": " + seconds +
           ", \"outputFailed\": " + (record.outputFailed ? "true" : "false") + ", \"folder\": " + mesh::jsonString(record.folder) +
           ", \"pictureFolder\": " + mesh::jsonString(record.pictureFolder) +
           ", \"notPlayed\": " + (record.notPlayed ? "true" : "false") + ", \"flaky\": " + mesh::jsonString(record.flaky) +
           ", \"radioLogLink\": " + mesh::jsonString(record.radioLogLink) + ", \"order\": " + std::to_string(record.order) +
           ",\n   \"console\": " + mesh::jsonString(record.console) + ",\n   \"section\": " + mesh::jsonString(record.section) + "}";
}

// A member of the wanted kind, or null.
const JsonValue* field(const JsonValue& object, const char* name, JsonValue::Kind kind) {
    const JsonValue* value = object.member(name);
    return value && value->kind == kind ? value : nullptr;
}

bool readRecord(const JsonValue& value, ScenarioRecord& record) {
    using Kind = JsonValue::Kind;
    const JsonValue* file = field(value, "file", Kind::String);
    const JsonValue* passed = field(value, "passed", Kind::Boolean);
    const JsonValue* failures = field(value, "failures", Kind::Array);
    const JsonValue* seconds = field(value, "seconds", Kind::Number);
    const JsonValue* outputFailed = field(value, "outputFailed", Kind::Boolean);
    const JsonValue* folder = field(value, "folder", Kind::String);
    const JsonValue* radioLogLink = field(value, "radioLogLink", Kind::String);
    const JsonValue* order = field(value, "order", Kind::Number);
    const JsonValue* console = field(value, "console", Kind::String);
    const JsonValue* section = field(value, "section", Kind::String);
    if (!file || !passed || !failures || !seconds || !outputFailed || !folder || !radioLogLink || !order || !console ||
        !section || order->number < 0)
        return false;
    for (const JsonValue& failure : failures->items) {
        if (failure.kind != Kind::String) return false;
        record.failures.push_back(failure.text);
    }
    record.file = file->text;
    record.passed = passed->boolean;
    record.seconds = seconds->number;
    record.outputFailed = outputFailed->boolean;
    record.folder = folder->text;
    record.radioLogLink = radioLogLink->text;
    record.order = static_cast<size_t>(order->number);
    record.console = console->text;
    record.section = section->text;
    // Records of earlier versions lack these; their messages are merged as they are.
    if (const JsonValue* pictureFolder = field(value, "pictureFolder", Kind::String)) record.pictureFolder = pictureFolder->text;
    if (const JsonValue* notPlayed = field(value, "notPlayed", Kind::Boolean)) record.notPlayed = notPlayed->boolean;
    if (const JsonValue* flaky = field(value, "flaky", Kind::String)) record.flaky = flaky->text;
    return true;
}

}  // namespace

std::string runRecordJson(const std::vector<ScenarioRecord>& records, const std::optional<Shard>& shard) {
    std::string json = "{\"version\": " + std::to_string(recordVersion);
    if (shard) json += ", \"shard\": {\"index\": " + std::to_string(shard->index) + ", \"total\": " + std::to_string(shard->total) + "}";
    json += ", \"scenarios\": [";
    for (size_t i = 0; i < records.size(); ++i) json += std::string(i == 0 ? "\n  " : ",\n  ") + recordJson(records[i]);
    return json + "]}\n";
}

ReadRunRecord parseRunRecord(const std::string& text) {
    const ParsedJson parsed = parseJson(text);
    if (!parsed.problem.empty()) return {{}, "not JSON (" + parsed.problem + ")", {}};
    const JsonValue* version = parsed.value.member("version");
    const JsonValue* scenarios = field(parsed.value, "scenarios", JsonValue::Kind::Array);
    if (!version || version->kind != JsonValue::Kind::Number || !scenarios) return {{}, "not a run's record", {}};
    if (version->number != recordVersion)
        return {{}, "a record of version " + std::to_string(static_cast<long>(version->number)) + "; this program reads version " +
                        std::to_string(recordVersion), {}};
    ReadRunRecord read;
    if (const JsonValue* shard = field(parsed.value, "shard", JsonValue::Kind::Object)) {
        const JsonValue* index = field(*shard, "index", JsonValue::Kind::Number);
        const JsonValue* total = field(*shard, "total", JsonValue::Kind::Number);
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
