#include "scenario/read/ValueReader.h"

#include "scenario/Scalars.h"
#include "simulator/Names.h"

#include <algorithm>

namespace scenario {

Location at(const Node& node) { return {node.line, node.column}; }

// A message echoes what it refuses, but never a whole page of it: a long text is cut (on a
// character's boundary) and its length said.
std::string quoted(const std::string& text) {
    constexpr size_t shownBytes = 60;
    if (text.size() <= 2 * shownBytes) return "\"" + text + "\"";
    size_t cut = shownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

const char* kindName(Node::Kind kind) {
    switch (kind) {
    case Node::Kind::Null: return "nothing";
    case Node::Kind::Scalar: return "a single value";
    case Node::Kind::Sequence: return "a list";
    case Node::Kind::Map: return "a map";
    }
    return "?";
}

std::string suggest(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string nearest = names::nearest(word, candidates);
    return nearest.empty() ? std::string() : "; did you mean " + quoted(nearest) + "?";
}

std::string shown(const Node& node) {
    return node.kind == Node::Kind::Scalar ? quoted(node.text) : kindName(node.kind);
}

std::string got(const Node& node, const std::vector<std::string>& candidates) {
    return "; got " + shown(node) + (node.kind == Node::Kind::Scalar ? suggest(node.text, candidates) : "");
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string result;
    for (const std::string& word : words) {
        if (&word != &words.front()) result += separator;
        result += word;
    }
    return result;
}

std::string channelName(const std::string& written) {
    return written.empty() || written[0] == '#' ? written : "#" + written;
}

std::optional<Fields> ValueReader::fields(const Node& map, const std::string& what,
                                        const std::vector<std::string>& allowed,
                                        const std::vector<std::string>& required) {
    if (map.kind != Node::Kind::Map) {
        error(map, what + " needs a map of " + joined(allowed) + "; got " + kindName(map.kind));
        return std::nullopt;
    }
    // A wrong key is reported and left out; the others are still read, so one run names every mistake.
    Fields result;
    for (const auto& [key, value] : map.entries) {
        if (key.kind != Node::Kind::Scalar) {
            error(key, what + ": a key must be a single word; got " + kindName(key.kind));
            continue;
        }
        if (std::find(allowed.begin(), allowed.end(), key.text) == allowed.end()) {
            error(key, what + ": unknown key " + quoted(key.text) + suggest(key.text, allowed) +
                           " (known: " + joined(allowed) + ")");
            continue;
        }
        if (result.values.count(key.text)) {
            error(key, what + ": " + quoted(key.text) + " is given twice");
            continue;
        }
        result.values[key.text] = &value;
        result.inOrder.emplace_back(key.text, &value);
    }
    bool complete = true;
    for (const std::string& name : required) {
        if (!result[name]) {
            error(map, what + " needs " + quoted(name));
            complete = false;
        }
    }
    if (!complete) return std::nullopt;
    return result;
}

std::optional<std::string> ValueReader::text(const Node& node, const std::string& what) {
    if (node.kind != Node::Kind::Scalar) {
        error(node, what + " needs a text; got " + kindName(node.kind) +
                        (node.kind == Node::Kind::Null ? " (a # after a space starts a comment: quote the text)" : ""));
        return std::nullopt;
    }
    if (node.text.size() > limits::maxTextBytes) {
        error(node, what + ": the text has " + std::to_string(node.text.size()) + " bytes; the limit is " +
                        std::to_string(limits::maxTextBytes));
        return std::nullopt;
    }
    return node.text;
}

std::optional<bool> ValueReader::flag(const Node& node, const std::string& what) {
    const auto value = node.kind == Node::Kind::Scalar ? parseBool(node.text) : std::nullopt;
    if (!value) error(node, what + " needs true or false" + got(node));
    return value;
}

std::optional<int64_t> ValueReader::integer(const Node& node, const std::string& what, int64_t low, int64_t high) {
    const auto value = node.kind == Node::Kind::Scalar ? parseInteger(node.text, low, high) : std::nullopt;
    if (!value) {
        error(node, what + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        got(node));
    }
    return value;
}

std::optional<uint32_t> ValueReader::duration(const Node& node, const std::string& what, uint32_t low, uint32_t high) {
    const auto value = node.kind == Node::Kind::Scalar ? parseDuration(node.text) : std::nullopt;
    if (!value) {
        error(node, what + " needs a duration: a whole number with ms, s, min or h (e.g. 3s)" + got(node));
        return std::nullopt;
    }
    if (*value < low || *value > high) {
        error(node, what + ": " + node.text + " is outside the limits " + formatDuration(low) + " to " +
                        formatDuration(high));
        return std::nullopt;
    }
    return value;
}

std::optional<int64_t> ValueReader::milli(const Node& node, const std::string& what, int64_t low, int64_t high) {
    const auto value = node.kind == Node::Kind::Scalar ? parseMilli(node.text, low, high) : std::nullopt;
    if (!value) {
        error(node, what + " needs a number from " + std::to_string(low / 1000) + " to " +
                        std::to_string(high / 1000) + " with at most three decimals" + got(node));
    }
    return value;
}

std::optional<std::string> ValueReader::word(const Node& node, const std::string& what,
                                          const std::vector<std::string>& words) {
    if (node.kind == Node::Kind::Scalar && std::find(words.begin(), words.end(), node.text) != words.end()) {
        return node.text;
    }
    error(node, what + " needs one of " + joined(words) + got(node, words));
    return std::nullopt;
}

}  // namespace scenario
