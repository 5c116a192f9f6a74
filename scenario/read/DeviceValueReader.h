#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/Query.h"
#include "scenario/Scenario.h"
#include "scenario/read/ValueReader.h"

// Reading the values that name the device's own things: its clock, pages and keys, the answers of
// its queries, the text on its screen and its settings. Several steps share each of them.
namespace scenario {

// A check that waits also takes its `timeout` key beside its own.
struct CheckOptions {
    bool timeout = false;
};

// `start:` also says how the device boots: `boot: home` or `boot: splash`.
struct SettingsOptions {
    bool boot = false;
};

class DeviceValueReader : public ValueReader {
public:
    using ValueReader::ValueReader;

    std::optional<uint32_t> utc(const Node& node, const std::string& what);
    std::optional<int> page(const Node& node, const std::string& what);
    std::optional<uint8_t> keyCode(const Node& node);
    // What a query is expected to answer, in the query's own type.
    std::optional<Value> queryValue(Query query, const Node& node);
    std::optional<std::vector<Condition>> conditions(const std::string& step, const Node& map, CheckOptions options);
    std::optional<TextPattern> pattern(const std::string& step, const Node& value, CheckOptions options);
    // The step's timeout, the default when it names none.
    std::optional<uint32_t> timeout(const std::string& step, const Node& value);
    // The settings of `set:` or `start:`; splash is read only with options.boot.
    std::optional<Start> settings(const std::string& what, const Node& map, SettingsOptions options);
};

}  // namespace scenario
