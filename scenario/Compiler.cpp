#include "scenario/Compiler.h"

#include "scenario/ActionText.h"
#include "scenario/MeshReader.h"
#include "scenario/Scalars.h"
#include "scenario/ValueReader.h"
#include "simulator/ScriptedInput.h"

#include <algorithm>
#include <map>

namespace scenario {

namespace {

using Kind = Node::Kind;
using names::Query;

constexpr int maxFontScale = 4;  // the largest text size of expect-text, a scale of the font
constexpr int64_t minNoiseDbm = -200;
constexpr int64_t maxSpeedMilliKnots = 1000 * 1000;
constexpr int64_t maxCourseMilliDeg = 360 * 1000;
constexpr uint32_t maxChannelSlot = 7;
constexpr uint32_t defaultTimeoutMs = 5000;
constexpr size_t maxLabelBytes = 80;
constexpr char defaultChannel[] = "Public";
constexpr char defaultSender[] = "DEMO NODE";

// The step in one line of flow style, for reports.
std::string flow(const Node& node) {
    switch (node.kind) {
    case Kind::Null: return "~";
    case Kind::Scalar:
        return node.text.empty() || node.text.find_first_of(":,[]{}#\"'") != std::string::npos ? quoted(node.text)
                                                                                                 : node.text;
    case Kind::Sequence: {
        std::string result = "[";
        for (const Node& item : node.items) result += (result.size() > 1 ? ", " : "") + flow(item);
        return result + "]";
    }
    case Kind::Map: {
        std::string result = "{";
        for (const auto& [key, value] : node.entries) {
            result += (result.size() > 1 ? ", " : "") + flow(key) + ": " + flow(value);
        }
        return result + "}";
    }
    }
    return {};
}

std::string shortened(std::string label) {
    if (label.size() <= maxLabelBytes) return label;
    label.resize(maxLabelBytes - 3);
    return label + "...";
}

bool snapshotNameAllowed(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

class Compiler : public ValueReader {
public:
    using StepReader = std::optional<StepAction> (Compiler::*)(const std::string& step, const Node& value);
    struct StepKind {
        const char* name;
        StepReader read;
    };
    static const StepKind stepKinds[];

    explicit Compiler(std::vector<Diagnostic>& errors) : ValueReader(errors), mesh_(errors) {}

    Scenario document(const Node& root, const std::string& defaultName);

private:
    MeshReader mesh_;
    std::map<std::string, int> snapshotLines_;
    std::map<std::string, int> captureLines_;
    int runningCapture_ = 0;  // line of the capture that has not been stopped yet, or 0
    uint64_t totalMs_ = 0;
    bool overTime_ = false;

    std::optional<uint32_t> utc(const Node& node, const std::string& what);
    std::optional<int> page(const Node& node, const std::string& what);
    std::optional<Value> queryValue(Query query, const Node& node);
    std::optional<std::vector<Condition>> conditions(const std::string& step, const Node& map, bool withTimeout);
    std::optional<TextPattern> pattern(const std::string& step, const Node& value, bool withTimeout);
    // The step's timeout, the default when it names none.
    std::optional<uint32_t> timeout(const std::string& step, const Node& value);
    std::optional<Settings> settings(const std::string& what, const Node& map, bool withBoot, bool* splash);
    std::optional<uint8_t> keyName(const Node& node);

    std::optional<Step> step(const Node& node);
    void spend(const Node& at, uint64_t ms);

    std::optional<StepAction> wait(const std::string& step, const Node& value);
    std::optional<StepAction> keys(const std::string& step, const Node& value);
    std::optional<StepAction> menu(const std::string& step, const Node& value);
    std::optional<StepAction> menuLevel(const std::string& step, const Node& value);
    std::optional<StepAction> event(const std::string& step, const Node& value);
    std::optional<StepAction> receive(const std::string& step, const Node& value);
    std::optional<StepAction> channel(const std::string& step, const Node& value);
    std::optional<StepAction> noise(const std::string& step, const Node& value);
    std::optional<StepAction> motion(const std::string& step, const Node& value);
    std::optional<StepAction> txFailure(const std::string& step, const Node& value);
    std::optional<StepAction> pageStep(const std::string& step, const Node& value);
    std::optional<StepAction> set(const std::string& step, const Node& value);
    std::optional<StepAction> expect(const std::string& step, const Node& value);
    std::optional<StepAction> expectText(const std::string& step, const Node& value);
    std::optional<StepAction> waitText(const std::string& step, const Node& value);
    std::optional<StepAction> waitUntil(const std::string& step, const Node& value);
    bool fileName(const Node& value, const std::string& step, const std::string& name, const char* kind,
                  std::map<std::string, int>& lines);
    std::optional<StepAction> snapshot(const std::string& step, const Node& value);
    std::optional<StepAction> capture(const std::string& step, const Node& value);
    std::optional<StepAction> meshStep(const std::string& step, const Node& value) { return mesh_.step(step, value); }
};

const Compiler::StepKind Compiler::stepKinds[] = {
    {"wait", &Compiler::wait},
    {"key", &Compiler::keys},
    {"menu", &Compiler::menu},
    {"menu-level", &Compiler::menuLevel},
    {"event", &Compiler::event},
    {"receive", &Compiler::receive},
    {"channel", &Compiler::channel},
    {"noise", &Compiler::noise},
    {"motion", &Compiler::motion},
    {"tx-failure", &Compiler::txFailure},
    {"page", &Compiler::pageStep},
    {"set", &Compiler::set},
    {"expect", &Compiler::expect},
    {"expect-text", &Compiler::expectText},
    {"wait-text", &Compiler::waitText},
    {"wait-until", &Compiler::waitUntil},
    {"snapshot", &Compiler::snapshot},
    {"capture", &Compiler::capture},
    {"on", &Compiler::meshStep},
    {"expect-radio", &Compiler::meshStep},
    {"move", &Compiler::meshStep},
    {"link", &Compiler::meshStep},
    {"switch-off", &Compiler::meshStep},
    {"switch-on", &Compiler::meshStep},
};

std::optional<uint32_t> Compiler::utc(const Node& node, const std::string& what) {
    const auto value = node.kind == Kind::Scalar ? parseUtc(node.text) : std::nullopt;
    if (!value) {
        error(node, what + " needs seconds since 1970 or a date like \"2026-07-01T00:00:00Z\"; got " +
                        (node.kind == Kind::Scalar ? quoted(node.text) : kindName(node.kind)));
    }
    return value;
}

std::optional<int> Compiler::page(const Node& node, const std::string& what) {
    const auto value = node.kind == Kind::Scalar ? names::pageNamed(node.text) : std::nullopt;
    if (!value) {
        error(node, what + " needs a page name or a number from 0 to " + std::to_string(Simulator::pageCount() - 1) +
                        "; got " + (node.kind == Kind::Scalar ? quoted(node.text) + suggest(node.text, names::pageNames())
                                                               : kindName(node.kind)));
    }
    return value;
}

std::optional<Value> Compiler::queryValue(Query query, const Node& node) {
    const std::string what = names::queryName(query);
    switch (query) {
    case Query::Screen:
        if (auto value = word(node, what, names::screenNames())) return Value::of(*value);
        return std::nullopt;
    case Query::LockPhase:
        if (auto value = word(node, what, names::lockPhaseNames())) return Value::of(*value);
        return std::nullopt;
    case Query::Page:
        if (auto value = page(node, what)) return Value::of(int64_t{*value});
        return std::nullopt;
    case Query::Locked:
    case Query::Sound:
    case Query::Animations:
    case Query::Luxembourg:
        if (auto value = flag(node, what)) return Value::of(*value);
        return std::nullopt;
    case Query::Previews:
    case Query::QuickTx:
    case Query::Received:
    case Query::Sends:
    case Query::Overflows:
        if (auto value = integer(node, what, 0, UINT32_MAX)) return Value::of(*value);
        return std::nullopt;
    case Query::Utc:
        if (auto value = utc(node, what)) return Value::of(int64_t{*value});
        return std::nullopt;
    case Query::Local:
        if (node.kind == Kind::Scalar) {
            if (auto date = parseUtc(node.text)) return Value::of(int64_t{*date});
        }
        if (auto value = integer(node, what, -int64_t{UINT32_MAX}, 2 * int64_t{UINT32_MAX})) return Value::of(*value);
        return std::nullopt;
    case Query::State:
    case Query::LastText:
        if (auto value = text(node, what)) return Value::of(*value);
        return std::nullopt;
    case Query::LastChannel:
        if (auto value = text(node, what)) return Value::of(channelName(*value));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<Condition>> Compiler::conditions(const std::string& step, const Node& map, bool withTimeout) {
    std::vector<std::string> allowed = names::queryNames();
    if (withTimeout) allowed.push_back("timeout");
    const auto found = fields(map, step, allowed);
    if (!found) return std::nullopt;
    std::vector<Condition> result;
    bool ok = true;
    for (const auto& [name, value] : found->inOrder) {
        if (name == "timeout") continue;
        const Query query = *names::queryNamed(name);
        if (auto expected = queryValue(query, *value)) {
            result.push_back({query, *expected, at(*value)});
        } else {
            ok = false;
        }
    }
    if (ok && result.empty()) {
        error(map, step + " needs at least one of " + joined(names::queryNames()));
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<TextPattern> Compiler::pattern(const std::string& step, const Node& value, bool withTimeout) {
    const Node* textNode = &value;
    int size = 1;
    std::optional<std::pair<int, int>> cursor;
    if (value.kind == Kind::Map) {
        std::vector<std::string> allowed = {"text", "size", "at"};
        if (withTimeout) allowed.push_back("timeout");
        const auto found = fields(value, step, allowed, {"text"});
        if (!found) return std::nullopt;
        textNode = (*found)["text"];
        if (const Node* sizeNode = (*found)["size"]) {
            const auto written = integer(*sizeNode, step + ": size", 1, maxFontScale);
            if (!written) return std::nullopt;
            size = static_cast<int>(*written);
        }
        if (const Node* atNode = (*found)["at"]) {
            if (atNode->kind != Kind::Sequence || atNode->items.size() != 2) {
                error(*atNode, step + ": at needs [x, y]");
                return std::nullopt;
            }
            const auto x = integer(atNode->items[0], step + ": x", 0, 127);
            const auto y = integer(atNode->items[1], step + ": y", 0, 63);
            if (!x || !y) return std::nullopt;
            cursor = std::make_pair(static_cast<int>(*x), static_cast<int>(*y));
        }
    }
    const auto written = text(*textNode, step);
    if (!written) return std::nullopt;
    PatternResult drawn = drawPattern(*written, size, cursor);
    if (!drawn.error.empty()) {
        error(*textNode, step + ": " + drawn.error);
        return std::nullopt;
    }
    return std::move(drawn.pattern);
}

std::optional<Settings> Compiler::settings(const std::string& what, const Node& map, bool withBoot, bool* splash) {
    std::vector<std::string> allowed = {"utc", "luxembourg", "sound", "animations"};
    if (withBoot) allowed.push_back("boot");
    const auto found = fields(map, what, allowed);
    if (!found) return std::nullopt;
    Settings result;
    bool ok = true;
    if (const Node* node = (*found)["utc"]) ok = (result.utc = utc(*node, what + ": utc")).has_value() && ok;
    if (const Node* node = (*found)["luxembourg"]) {
        ok = (result.luxembourg = flag(*node, what + ": luxembourg")).has_value() && ok;
    }
    if (const Node* node = (*found)["sound"]) ok = (result.sound = flag(*node, what + ": sound")).has_value() && ok;
    if (const Node* node = (*found)["animations"]) {
        ok = (result.animations = flag(*node, what + ": animations")).has_value() && ok;
    }
    if (const Node* node = (*found)["boot"]) {
        const auto boot = word(*node, what + ": boot", {"home", "splash"});
        ok = boot.has_value() && ok;
        if (boot) *splash = *boot == "splash";
    }
    if (!ok) return std::nullopt;
    if (!withBoot && found->inOrder.empty()) {
        error(map, what + " needs at least one of " + joined(allowed));
        return std::nullopt;
    }
    return result;
}

std::optional<uint8_t> Compiler::keyName(const Node& node) {
    const auto code = node.kind == Kind::Scalar ? names::keyCode(node.text) : std::nullopt;
    if (!code) {
        error(node, "key needs one of " + joined(names::keyNames()) + "; got " +
                        (node.kind == Kind::Scalar ? quoted(node.text) + suggest(node.text, names::keyNames())
                                                   : kindName(node.kind)));
    }
    return code;
}

void Compiler::spend(const Node& node, uint64_t ms) {
    totalMs_ += ms;
    if (totalMs_ > limits::maxTotalMs && !overTime_) {
        overTime_ = true;
        error(node, "the steps up to here add up to more than " + formatDuration(limits::maxTotalMs) +
                        " of simulated time, the limit of one scenario");
    }
}

std::optional<StepAction> Compiler::wait(const std::string& step, const Node& value) {
    const auto ms = duration(value, step, 0, limits::maxWaitMs);
    if (!ms) return std::nullopt;
    spend(value, *ms);
    return Wait{*ms};
}

std::optional<StepAction> Compiler::keys(const std::string& step, const Node& value) {
    Keys result;
    if (value.kind == Kind::Sequence) {
        if (value.items.empty() || value.items.size() > size_t{limits::maxTimes}) {
            error(value, step + " needs a list of 1 to " + std::to_string(limits::maxTimes) + " keys");
            return std::nullopt;
        }
        bool ok = true;
        for (const Node& item : value.items) {
            const auto code = keyName(item);
            if (code) result.codes.push_back(*code);
            ok = ok && code;
        }
        if (!ok) return std::nullopt;
    } else if (value.kind == Kind::Map) {
        const auto found = fields(value, step, {"name", "times"}, {"name"});
        if (!found) return std::nullopt;
        const auto code = keyName(*(*found)["name"]);
        int64_t times = 1;
        if (const Node* timesNode = (*found)["times"]) {
            const auto written = integer(*timesNode, step + ": times", 1, limits::maxTimes);
            if (!written) return std::nullopt;
            times = *written;
        }
        if (!code) return std::nullopt;
        result.codes.assign(static_cast<size_t>(times), *code);
    } else {
        const auto code = keyName(value);
        if (!code) return std::nullopt;
        result.codes.push_back(*code);
    }
    spend(value, uint64_t{keySpacingMs} * result.codes.size());
    return result;
}

std::optional<StepAction> Compiler::menu(const std::string& step, const Node& value) {
    const auto clicks = integer(value, step, 1, limits::maxMenuClicks);
    if (!clicks) return std::nullopt;
    spend(value, scripted::menuClicksDurationMs(static_cast<int>(*clicks)));
    return MenuClicks{static_cast<int>(*clicks)};
}

std::optional<StepAction> Compiler::menuLevel(const std::string& step, const Node& value) {
    const auto level = word(value, step, {"pressed", "released"});
    if (!level) return std::nullopt;
    return MenuLevel{*level == "pressed"};
}

std::optional<StepAction> Compiler::event(const std::string& step, const Node& value) {
    const auto found = value.kind == Kind::Scalar ? names::eventNamed(value.text) : std::nullopt;
    if (!found) {
        error(value, step + " needs a test event name; got " +
                         (value.kind == Kind::Scalar ? quoted(value.text) + suggest(value.text, names::eventNames())
                                                     : std::string(kindName(value.kind))));
        return std::nullopt;
    }
    return Event{*found};
}

std::optional<StepAction> Compiler::receive(const std::string& step, const Node& value) {
    const auto found = fields(value, step, {"channel", "from", "text", "authenticated", "transport", "query"}, {"text"});
    if (!found) return std::nullopt;
    Receive result{channelName(defaultChannel), defaultSender, {}};
    bool ok = true;
    auto readText = [&](const char* key, std::string& into) {
        if (const Node* node = (*found)[key]) {
            const auto written = text(*node, step + ": " + key);
            if (written) into = *written;
            ok = ok && written;
        }
    };
    auto readFlag = [&](const char* key, bool& into) {
        if (const Node* node = (*found)[key]) {
            const auto written = flag(*node, step + ": " + key);
            if (written) into = *written;
            ok = ok && written;
        }
    };
    readText("channel", result.channel);
    readText("from", result.from);
    readText("text", result.text);
    readFlag("authenticated", result.authenticated);
    readFlag("transport", result.transport);
    readFlag("query", result.query);
    if (!ok) return std::nullopt;
    result.channel = channelName(result.channel);
    return result;
}

std::optional<StepAction> Compiler::channel(const std::string& step, const Node& value) {
    const auto found = fields(value, step, {"slot", "name"}, {"slot", "name"});
    if (!found) return std::nullopt;
    const auto slot = integer(*(*found)["slot"], step + ": slot", 0, maxChannelSlot);
    const auto name = text(*(*found)["name"], step + ": name");
    if (!slot || !name) return std::nullopt;
    return Channel{static_cast<uint32_t>(*slot), channelName(*name)};
}

std::optional<StepAction> Compiler::noise(const std::string& step, const Node& value) {
    const auto dbm = integer(value, step, minNoiseDbm, 0);
    if (!dbm) return std::nullopt;
    return Noise{static_cast<int>(*dbm)};
}

std::optional<StepAction> Compiler::motion(const std::string& step, const Node& value) {
    // fix is checked here rather than as a required key, so that the other values are read too.
    const auto found = fields(value, step, {"fix", "course", "speed", "age"});
    if (!found) return std::nullopt;
    Motion result;
    const Node* fixNode = (*found)["fix"];
    if (!fixNode) error(value, step + " needs \"fix\"");
    const auto fix = fixNode ? flag(*fixNode, step + ": fix") : std::nullopt;
    bool ok = fix.has_value();
    if (fix) result.fix = *fix;
    if (const Node* node = (*found)["course"]) {
        const auto course = milli(*node, step + ": course", 0, maxCourseMilliDeg);
        if (course) result.courseMilliDeg = *course;
        ok = ok && course;
    }
    if (const Node* node = (*found)["speed"]) {
        const auto speed = milli(*node, step + ": speed", 0, maxSpeedMilliKnots);
        if (speed) result.speedMilliKnots = *speed;
        ok = ok && speed;
    }
    if (const Node* node = (*found)["age"]) {
        const auto age = duration(*node, step + ": age", 0, limits::maxWaitMs);
        if (age) result.ageMs = *age;
        ok = ok && age;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<StepAction> Compiler::txFailure(const std::string& step, const Node& value) {
    const auto fail = flag(value, step);
    if (!fail) return std::nullopt;
    return TxFailure{*fail};
}

std::optional<StepAction> Compiler::pageStep(const std::string& step, const Node& value) {
    const auto index = page(value, step);
    if (!index) return std::nullopt;
    return Page{*index};
}

std::optional<StepAction> Compiler::set(const std::string& step, const Node& value) {
    auto result = settings(step, value, false, nullptr);
    if (!result) return std::nullopt;
    return *result;
}

std::optional<StepAction> Compiler::expect(const std::string& step, const Node& value) {
    auto found = conditions(step, value, false);
    if (!found) return std::nullopt;
    return Expect{std::move(*found)};
}

std::optional<StepAction> Compiler::expectText(const std::string& step, const Node& value) {
    auto found = pattern(step, value, false);
    if (!found) return std::nullopt;
    return ExpectText{std::move(*found)};
}

std::optional<uint32_t> Compiler::timeout(const std::string& step, const Node& value) {
    if (value.kind != Kind::Map) return defaultTimeoutMs;
    for (const auto& [key, field] : value.entries) {
        if (key.text == "timeout") return duration(field, step + ": timeout", 0, limits::maxTimeoutMs);
    }
    return defaultTimeoutMs;
}

std::optional<StepAction> Compiler::waitText(const std::string& step, const Node& value) {
    auto found = pattern(step, value, true);
    const auto ms = found ? timeout(step, value) : std::nullopt;
    if (!ms) return std::nullopt;
    spend(value, *ms);
    return WaitText{std::move(*found), *ms};
}

std::optional<StepAction> Compiler::waitUntil(const std::string& step, const Node& value) {
    auto found = conditions(step, value, true);
    const auto ms = found ? timeout(step, value) : std::nullopt;
    if (!ms) return std::nullopt;
    spend(value, *ms);
    return WaitUntil{std::move(*found), *ms};
}

// Snapshot and capture names become file names: letters, digits and a few marks, so no name leaves
// its folder, and each one once per file (lines holds where each was taken).
bool Compiler::fileName(const Node& value, const std::string& step, const std::string& name, const char* kind,
                        std::map<std::string, int>& lines) {
    if (!snapshotNameAllowed(name) || name.size() > limits::maxSnapshotNameBytes) {
        error(value, step + ": " + quoted(name) + " is not a " + kind + " name; use up to " +
                         std::to_string(limits::maxSnapshotNameBytes) + " letters, digits, '.', '_' and '-'");
        return false;
    }
    const auto [earlier, fresh] = lines.emplace(name, value.line);
    if (!fresh) {
        error(value, step + ": " + quoted(name) + " is already taken by the " + kind + " on line " +
                         std::to_string(earlier->second));
        return false;
    }
    return true;
}

std::optional<StepAction> Compiler::snapshot(const std::string& step, const Node& value) {
    const auto name = text(value, step);
    if (!name) return std::nullopt;
    if (!fileName(value, step, *name, "snapshot", snapshotLines_)) return std::nullopt;
    return Snapshot{*name};
}

// `capture: {start: NAME, factor: 4}` and `capture: stop`: an animation of the frames in between.
std::optional<StepAction> Compiler::capture(const std::string& step, const Node& value) {
    if (value.kind == Kind::Scalar) {
        if (value.text != "stop") {
            error(value, step + ": " + quoted(value.text) + " is not a capture command; use stop or {start: NAME}");
            return std::nullopt;
        }
        if (!runningCapture_) {
            error(value, step + ": stop without a capture running");
            return std::nullopt;
        }
        runningCapture_ = 0;
        return CaptureStop{};
    }
    const auto found = fields(value, step, {"start", "factor"}, {"start"});
    if (!found) return std::nullopt;
    const auto name = text(*(*found)["start"], step + ": start");
    std::optional<int64_t> factor = CaptureStart{}.factor;
    if (const Node* node = (*found)["factor"])
        factor = integer(*node, step + ": factor", limits::minCaptureFactor, limits::maxCaptureFactor);
    if (!name || !factor) return std::nullopt;
    if (!fileName(value, step, *name, "capture", captureLines_)) return std::nullopt;
    if (runningCapture_) {
        error(value, step + ": the capture started on line " + std::to_string(runningCapture_) + " is still running");
        return std::nullopt;
    }
    runningCapture_ = value.line;
    return CaptureStart{*name, static_cast<int>(*factor)};
}

std::optional<Step> Compiler::step(const Node& node) {
    const Node* nameNode = &node;
    const Node* value = nullptr;
    if (node.kind == Kind::Map) {
        if (node.entries.size() != 1) {
            error(node, node.entries.empty() ? "a step needs a name"
                                             : "a step has one name; this one has " + std::to_string(node.entries.size()) +
                                                   " (a missing \"- \" before the next step?)");
            return std::nullopt;
        }
        nameNode = &node.entries[0].first;
        value = &node.entries[0].second;
    }
    if (nameNode->kind != Kind::Scalar) {
        error(*nameNode, std::string("a step is a name such as wait or key; got ") + kindName(nameNode->kind));
        return std::nullopt;
    }
    const std::string& name = nameNode->text;
    if (const auto command = commandNamed(name)) {
        if (value && value->kind != Kind::Null) {
            error(*value, name + " takes no value");
            return std::nullopt;
        }
        return Step{at(*nameNode), name, Action{*command}};
    }
    for (const StepKind& kind : stepKinds) {
        if (name != kind.name) continue;
        if (!value || value->kind == Kind::Null) {
            error(*nameNode, name + " needs a value, e.g. \"- " + name + ": ...\"");
            return std::nullopt;
        }
        auto action = (this->*kind.read)(name, *value);
        if (!action) return std::nullopt;
        return Step{at(*nameNode), shortened(name + ": " + flow(*value)), std::move(*action)};
    }
    error(*nameNode, "unknown step " + quoted(name) + suggest(name, stepNames()));
    return std::nullopt;
}

Scenario Compiler::document(const Node& root, const std::string& defaultName) {
    Scenario scenario;
    scenario.name = defaultName;
    if (root.kind != Kind::Map) {
        error(root, std::string("a scenario file is a map with version and steps; got ") + kindName(root.kind));
        return scenario;
    }
    const auto found =
        fields(root, "the file", {"name", "version", "start", "tick", "mesh", "steps"}, {"version", "steps"});
    if (!found) return scenario;
    const Node& version = *(*found)["version"];
    if (version.kind != Kind::Scalar || version.text != "1") {
        error(version, "version " + (version.kind == Kind::Scalar ? quoted(version.text) : kindName(version.kind)) +
                           " is not supported; this program reads version 1");
        return scenario;
    }
    if (const Node* name = (*found)["name"]) {
        if (auto written = text(*name, "name")) scenario.name = *written;
    }
    if (const Node* start = (*found)["start"]) {
        if (start->kind != Kind::Null) {
            if (auto settings = this->settings("start", *start, true, &scenario.start.splash)) {
                scenario.start.settings = *settings;
            }
        }
    }
    if (const Node* tick = (*found)["tick"]) {
        if (auto ms = duration(*tick, "tick", limits::minTickMs, limits::maxTickMs)) scenario.tickMs = *ms;
    }
    if (const Node* meshNode = (*found)["mesh"]) scenario.mesh = mesh_.section(*meshNode);
    const Node& steps = *(*found)["steps"];
    if (steps.kind != Kind::Sequence || steps.items.empty()) {
        error(steps, std::string("steps needs a list of at least one step; got ") +
                         (steps.kind == Kind::Sequence ? "an empty list" : kindName(steps.kind)));
        return scenario;
    }
    if (steps.items.size() > limits::maxSteps) {
        error(steps, "steps has " + std::to_string(steps.items.size()) + " steps; the limit is " +
                         std::to_string(limits::maxSteps));
        return scenario;
    }
    for (const Node& item : steps.items) {
        if (auto compiled = step(item)) scenario.steps.push_back(std::move(*compiled));
    }
    scenario.longestMs = totalMs_;
    return scenario;
}

}  // namespace

std::vector<std::string> stepNames() {
    std::vector<std::string> result;
    for (const Compiler::StepKind& kind : Compiler::stepKinds) result.emplace_back(kind.name);
    for (const std::string& command : commandNames()) result.push_back(command);
    return result;
}

Compiled compile(const Node& document, const std::string& defaultName) {
    Compiled result;
    Compiler compiler(result.errors);
    result.scenario = compiler.document(document, defaultName);
    return result;
}

std::string formatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
    return file + ":" + std::to_string(diagnostic.where.line) + ":" + std::to_string(diagnostic.where.column) + ": " +
           diagnostic.message;
}

}  // namespace scenario
