#include "scenario/read/StepReaders.h"

#include <algorithm>

#include "simulator/Names.h"

namespace scenario {

namespace {

using Kind = Node::Kind;

constexpr int64_t minNoiseDbm = -200;
constexpr int64_t maxSpeedMilliKnots = 1000 * 1000;
constexpr int64_t maxCourseMilliDeg = 360 * 1000;
constexpr uint32_t maxChannelSlot = 7;
constexpr char defaultChannel[] = "Public";
constexpr char defaultSender[] = "DEMO NODE";

std::optional<StepAction> readWait(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto ms = reader.duration(value, step, 0, limits::maxWaitMs);
    if (!ms) return std::nullopt;
    return Wait{*ms};
}

// `key: up`, `key: [up, enter]` or `key: {name: down, times: 3}`.
std::optional<StepAction> readKeys(DeviceValueReader& reader, const std::string& step, const Node& value) {
    Keys result;
    if (value.kind == Kind::Sequence) {
        if (value.items.empty() || value.items.size() > size_t{limits::maxTimes}) {
            reader.error(value, step + " needs a list of 1 to " + std::to_string(limits::maxTimes) + " keys");
            return std::nullopt;
        }
        bool ok = true;
        for (const Node& item : value.items) {
            const auto code = reader.keyCode(item);
            if (code) result.codes.push_back(*code);
            ok = ok && code;
        }
        if (!ok) return std::nullopt;
    } else if (value.kind == Kind::Map) {
        const auto found = reader.fields(value, step, {"name", "times"}, {"name"});
        if (!found) return std::nullopt;
        const auto code = reader.keyCode(*(*found)["name"]);
        int64_t times = 1;
        if (const Node* timesNode = (*found)["times"]) {
            const auto written = reader.integer(*timesNode, step + ": times", 1, limits::maxTimes);
            if (!written) return std::nullopt;
            times = *written;
        }
        if (!code) return std::nullopt;
        result.codes.assign(static_cast<size_t>(times), *code);
    } else {
        const auto code = reader.keyCode(value);
        if (!code) return std::nullopt;
        result.codes.push_back(*code);
    }
    return result;
}

std::optional<StepAction> readMenu(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto clicks = reader.integer(value, step, 1, limits::maxMenuClicks);
    if (!clicks) return std::nullopt;
    return MenuClicks{static_cast<int>(*clicks)};
}

std::optional<StepAction> readMenuLevel(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto level = reader.word(value, step, {"pressed", "released"});
    if (!level) return std::nullopt;
    return MenuLevel{*level == "pressed"};
}

std::optional<StepAction> readEvent(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto found = value.kind == Kind::Scalar ? names::eventNamed(value.text) : std::nullopt;
    if (!found) {
        reader.error(value, step + " needs a test event name" + got(value, names::eventNames()));
        return std::nullopt;
    }
    return Event{*found};
}

std::optional<StepAction> readReceive(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto found =
        reader.fields(value, step, {"channel", "from", "text", "authenticated", "transport", "query"}, {"text"});
    if (!found) return std::nullopt;
    Receive result{channelName(defaultChannel), defaultSender, {}};
    auto readText = [&](const char* key, std::string& into) {
        return take((*found)[key], into, [&](const Node& node) { return reader.text(node, step + ": " + key); });
    };
    auto readFlag = [&](const char* key, bool& into) {
        return take((*found)[key], into, [&](const Node& node) { return reader.flag(node, step + ": " + key); });
    };
    bool ok = readText("channel", result.channel);
    ok &= readText("from", result.from);
    ok &= readText("text", result.text);
    ok &= readFlag("authenticated", result.authenticated);
    ok &= readFlag("transport", result.transport);
    ok &= readFlag("query", result.query);
    if (!ok) return std::nullopt;
    result.channel = channelName(result.channel);
    return result;
}

std::optional<StepAction> readChannel(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto found = reader.fields(value, step, {"slot", "name"}, {"slot", "name"});
    if (!found) return std::nullopt;
    const auto slot = reader.integer(*(*found)["slot"], step + ": slot", 0, maxChannelSlot);
    const auto name = reader.text(*(*found)["name"], step + ": name");
    if (!slot || !name) return std::nullopt;
    return Channel{static_cast<uint32_t>(*slot), channelName(*name)};
}

std::optional<StepAction> readNoise(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto dbm = reader.integer(value, step, minNoiseDbm, 0);
    if (!dbm) return std::nullopt;
    return Noise{static_cast<int>(*dbm)};
}

std::optional<StepAction> readMotion(DeviceValueReader& reader, const std::string& step, const Node& value) {
    // fix is checked here rather than as a required key, so that the other values are read too.
    const auto found = reader.fields(value, step, {"fix", "course", "speed", "age"});
    if (!found) return std::nullopt;
    Motion result;
    const Node* fixNode = (*found)["fix"];
    if (!fixNode) reader.error(value, step + " needs \"fix\"");
    const auto fix = fixNode ? reader.flag(*fixNode, step + ": fix") : std::nullopt;
    bool ok = fix.has_value();
    if (fix) result.fix = *fix;
    if (const Node* node = (*found)["course"]) {
        const auto course = reader.milli(*node, step + ": course", 0, maxCourseMilliDeg);
        if (course) result.courseMilliDeg = *course;
        ok = ok && course;
    }
    if (const Node* node = (*found)["speed"]) {
        const auto speed = reader.milli(*node, step + ": speed", 0, maxSpeedMilliKnots);
        if (speed) result.speedMilliKnots = *speed;
        ok = ok && speed;
    }
    if (const Node* node = (*found)["age"]) {
        const auto age = reader.duration(*node, step + ": age", 0, limits::maxWaitMs);
        if (age) result.ageMs = *age;
        ok = ok && age;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<StepAction> readTxFailure(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto fail = reader.flag(value, step);
    if (!fail) return std::nullopt;
    return TxFailure{*fail};
}

std::optional<StepAction> readPage(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto index = reader.page(value, step);
    if (!index) return std::nullopt;
    return Page{*index};
}

std::optional<StepAction> readSet(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto given = reader.settings(step, value, {});
    if (!given) return std::nullopt;
    return given->settings;
}

std::optional<StepAction> readExpect(DeviceValueReader& reader, const std::string& step, const Node& value) {
    auto found = reader.conditions(step, value, {});
    if (!found) return std::nullopt;
    return Expect{std::move(*found)};
}

std::optional<StepAction> readExpectText(DeviceValueReader& reader, const std::string& step, const Node& value) {
    auto found = reader.pattern(step, value, {});
    if (!found) return std::nullopt;
    return ExpectText{std::move(*found)};
}

std::optional<StepAction> readWaitText(DeviceValueReader& reader, const std::string& step, const Node& value) {
    auto found = reader.pattern(step, value, {.timeout = true});
    const auto ms = found ? reader.timeout(step, value) : std::nullopt;
    if (!ms) return std::nullopt;
    return WaitText{std::move(*found), *ms};
}

std::optional<StepAction> readWaitUntil(DeviceValueReader& reader, const std::string& step, const Node& value) {
    auto found = reader.conditions(step, value, {.timeout = true});
    const auto ms = found ? reader.timeout(step, value) : std::nullopt;
    if (!ms) return std::nullopt;
    return WaitUntil{std::move(*found), *ms};
}

// Snapshot and capture names become file names: letters, digits and a few marks, so that no name
// leaves its folder.
bool fileNameAllowed(DeviceValueReader& reader, const std::string& step, const Node& value, const std::string& name,
                     const char* kind) {
    const bool allowed = !name.empty() && name.size() <= limits::maxSnapshotNameBytes &&
                         std::all_of(name.begin(), name.end(), [](char c) {
                             return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                    c == '.' || c == '_' || c == '-';
                         });
    if (!allowed) {
        reader.error(value, step + ": " + quoted(name) + " is not a " + kind + " name; use up to " +
                                std::to_string(limits::maxSnapshotNameBytes) + " letters, digits, '.', '_' and '-'");
    }
    return allowed;
}

std::optional<StepAction> readSnapshot(DeviceValueReader& reader, const std::string& step, const Node& value) {
    const auto name = reader.text(value, step);
    if (!name || !fileNameAllowed(reader, step, value, *name, "snapshot")) return std::nullopt;
    return Snapshot{*name};
}

// `capture: {start: NAME, factor: 4}` and `capture: stop`: an animation of the frames in between.
std::optional<StepAction> readCapture(DeviceValueReader& reader, const std::string& step, const Node& value) {
    if (value.kind == Kind::Scalar) {
        if (value.text != "stop") {
            reader.error(value, step + ": " + quoted(value.text) + " is not a capture command; use stop or {start: NAME}");
            return std::nullopt;
        }
        return CaptureStop{};
    }
    const auto found = reader.fields(value, step, {"start", "factor"}, {"start"});
    if (!found) return std::nullopt;
    const auto name = reader.text(*(*found)["start"], step + ": start");
    std::optional<int64_t> factor = CaptureStart{}.factor;
    if (const Node* node = (*found)["factor"])
        factor = reader.integer(*node, step + ": factor", limits::minCaptureFactor, limits::maxCaptureFactor);
    if (!name || !factor) return std::nullopt;
    if (!fileNameAllowed(reader, step, value, *name, "capture")) return std::nullopt;
    return CaptureStart{*name, static_cast<int>(*factor)};
}

const StepRow<DeviceValueReader> rows[] = {
    {"wait", readWait},
    {"key", readKeys},
    {"menu", readMenu},
    {"menu-level", readMenuLevel},
    {"event", readEvent},
    {"receive", readReceive},
    {"channel", readChannel},
    {"noise", readNoise},
    {"motion", readMotion},
    {"tx-failure", readTxFailure},
    {"page", readPage},
    {"set", readSet},
    {"expect", readExpect},
    {"expect-text", readExpectText},
    {"wait-text", readWaitText},
    {"wait-until", readWaitUntil},
    {"snapshot", readSnapshot},
    {"capture", readCapture},
};

}  // namespace

std::span<const StepRow<DeviceValueReader>> deviceStepRows() { return rows; }

}  // namespace scenario
