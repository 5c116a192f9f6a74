#include "scenario/read/DeviceValueReader.h"

#include "scenario/Scalars.h"
#include "simulator/Names.h"

namespace scenario {

namespace {

using Kind = Node::Kind;

constexpr int largestTextSize = 4;  // the `size` of a text on the screen: a scale of the font
constexpr uint32_t defaultTimeoutMs = 5000;

}  // namespace

std::optional<uint32_t> DeviceValueReader::utc(const Node& node, const std::string& what) {
    const auto value = node.kind == Kind::Scalar ? parseUtc(node.text) : std::nullopt;
    if (!value) error(node, what + " needs seconds since 1970 or a date like \"2026-07-01T00:00:00Z\"" + got(node));
    return value;
}

std::optional<int> DeviceValueReader::page(const Node& node, const std::string& what) {
    const auto value = node.kind == Kind::Scalar ? names::pageNamed(node.text) : std::nullopt;
    if (!value) {
        error(node, what + " needs a page name or a number from 0 to " + std::to_string(Simulator::pageCount() - 1) +
                        got(node, names::pageNames()));
    }
    return value;
}

std::optional<uint8_t> DeviceValueReader::keyCode(const Node& node) {
    const auto code = node.kind == Kind::Scalar ? names::keyCode(node.text) : std::nullopt;
    if (!code) error(node, "key needs one of " + joined(names::keyNames()) + got(node, names::keyNames()));
    return code;
}

std::optional<Value> DeviceValueReader::queryValue(Query query, const Node& node) {
    const std::string what = queryName(query);
    switch (answerOf(query)) {
    case Answer::ScreenWord:
        if (auto value = word(node, what, names::screenNames())) return Value::of(*value);
        return std::nullopt;
    case Answer::LockPhaseWord:
        if (auto value = word(node, what, names::lockPhaseNames())) return Value::of(*value);
        return std::nullopt;
    case Answer::Page:
        if (auto value = page(node, what)) return Value::of(int64_t{*value});
        return std::nullopt;
    case Answer::Flag:
        if (auto value = flag(node, what)) return Value::of(*value);
        return std::nullopt;
    case Answer::Count:
        if (auto value = integer(node, what, 0, UINT32_MAX)) return Value::of(*value);
        return std::nullopt;
    case Answer::Utc:
        if (auto value = utc(node, what)) return Value::of(int64_t{*value});
        return std::nullopt;
    case Answer::Local:
        if (node.kind == Kind::Scalar) {
            if (auto date = parseUtc(node.text)) return Value::of(int64_t{*date});
        }
        if (auto value = integer(node, what, -int64_t{UINT32_MAX}, 2 * int64_t{UINT32_MAX})) return Value::of(*value);
        return std::nullopt;
    case Answer::Text:
        if (auto value = text(node, what)) return Value::of(*value);
        return std::nullopt;
    case Answer::Channel:
        if (auto value = text(node, what)) return Value::of(channelName(*value));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<Condition>> DeviceValueReader::conditions(const std::string& step, const Node& map,
                                                                    CheckOptions options) {
    std::vector<std::string> allowed = queryNames();
    if (options.timeout) allowed.push_back("timeout");
    const auto found = fields(map, step, allowed);
    if (!found) return std::nullopt;
    std::vector<Condition> result;
    bool ok = true;
    for (const auto& [name, value] : found->inOrder) {
        if (name == "timeout") continue;
        const Query query = *queryNamed(name);
        if (auto expected = queryValue(query, *value)) {
            result.push_back({query, *expected, at(*value)});
        } else {
            ok = false;
        }
    }
    if (ok && result.empty()) {
        error(map, step + " needs at least one of " + joined(queryNames()));
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<TextPattern> DeviceValueReader::pattern(const std::string& step, const Node& value,
                                                      CheckOptions options) {
    const Node* textNode = &value;
    int size = 1;
    std::optional<std::pair<int, int>> cursor;
    if (value.kind == Kind::Map) {
        std::vector<std::string> allowed = {"text", "size", "at"};
        if (options.timeout) allowed.push_back("timeout");
        const auto found = fields(value, step, allowed, {"text"});
        if (!found) return std::nullopt;
        textNode = (*found)["text"];
        if (const Node* sizeNode = (*found)["size"]) {
            const auto written = integer(*sizeNode, step + ": size", 1, largestTextSize);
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

std::optional<uint32_t> DeviceValueReader::timeout(const std::string& step, const Node& value) {
    if (value.kind != Kind::Map) return defaultTimeoutMs;
    for (const auto& [key, field] : value.entries) {
        if (key.text == "timeout") return duration(field, step + ": timeout", 0, limits::maxTimeoutMs);
    }
    return defaultTimeoutMs;
}

std::optional<Start> DeviceValueReader::settings(const std::string& what, const Node& map, SettingsOptions options) {
    std::vector<std::string> allowed = {"utc", "luxembourg", "sound", "animations"};
    if (options.boot) allowed.push_back("boot");
    const auto found = fields(map, what, allowed);
    if (!found) return std::nullopt;
    Start result;
    Settings& settings = result.settings;
    bool ok = true;
    if (const Node* node = (*found)["utc"]) ok = (settings.utc = utc(*node, what + ": utc")).has_value() && ok;
    if (const Node* node = (*found)["luxembourg"]) {
        ok = (settings.luxembourg = flag(*node, what + ": luxembourg")).has_value() && ok;
    }
    if (const Node* node = (*found)["sound"]) ok = (settings.sound = flag(*node, what + ": sound")).has_value() && ok;
    if (const Node* node = (*found)["animations"]) {
        ok = (settings.animations = flag(*node, what + ": animations")).has_value() && ok;
    }
    if (const Node* node = (*found)["boot"]) {
        const auto boot = word(*node, what + ": boot", {"home", "splash"});
        ok = boot.has_value() && ok;
        if (boot) result.splash = *boot == "splash";
    }
    if (!ok) return std::nullopt;
    if (!options.boot && found->inOrder.empty()) {
        error(map, what + " needs at least one of " + joined(allowed));
        return std::nullopt;
    }
    return result;
}

}  // namespace scenario
