#include "scenario/read/MeshReader.h"

#include <algorithm>
#include <cctype>

#include "mesh/Packet.h"
#include "scenario/MeshWords.h"

namespace scenario {

namespace {

using Kind = Node::Kind;
namespace meshLimits = mesh::mesh_limits;

constexpr size_t maxNodeNameBytes = 21;  // what the inbox shows of a sender
constexpr size_t maxChannelNameBytes = 31;
constexpr int64_t maxSeed = int64_t{1} << 53;
constexpr int64_t maxCoordinateMilli = static_cast<int64_t>(meshLimits::maxCoordinateMetres) * 1000;

const std::vector<std::string> kindWords = wordsOf(nodeKindWords);
const std::vector<std::string> linkModes = wordsOf(linkModeWords);

bool nodeNameAllowed(const std::string& name) {
    return !name.empty() && name.size() <= maxNodeNameBytes && name.front() != ' ' && name.back() != ' ' &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> namesOf(const std::vector<mesh::NodeSetup>& nodes) {
    std::vector<std::string> names;
    for (const mesh::NodeSetup& node : nodes) names.push_back(node.name);
    return names;
}

}  // namespace

std::optional<mesh::MeshSetup> MeshReader::section(const Node& value) {
    sectionGiven_ = true;
    const auto found =
        fields(value, "mesh", {"seed", "radio", "hop-limit", "loss", "listen-before-talk", "nodes", "links"}, {"nodes"});
    if (!found) return std::nullopt;
    mesh::MeshSetup setup;
    bool ok = true;
    if (const Node* seed = (*found)["seed"]) {
        const auto written = integer(*seed, "mesh: seed", 0, maxSeed);
        if (written) setup.seed = static_cast<uint64_t>(*written);
        ok = ok && written;
    }
    if (const Node* radioNode = (*found)["radio"]) {
        const auto written = radio(*radioNode);
        if (written) setup.radio = *written;
        ok = ok && written;
    }
    if (const Node* hops = (*found)["hop-limit"]) {
        const auto written = integer(*hops, "mesh: hop-limit", 0, meshLimits::maxHopLimit);
        if (written) setup.hopLimit = static_cast<uint32_t>(*written);
        ok = ok && written;
    }
    if (const Node* loss = (*found)["loss"]) {
        const auto written = share(*loss, "mesh: loss");
        if (written) setup.lossPpm = *written;
        ok = ok && written;
    }
    if (const Node* listen = (*found)["listen-before-talk"]) {
        const auto written = flag(*listen, "mesh: listen-before-talk");
        if (written) setup.listenBeforeTalk = *written;
        ok = ok && written;
    }
    const Node& nodes = *(*found)["nodes"];
    if (nodes.kind != Kind::Sequence || nodes.items.empty() || nodes.items.size() > meshLimits::maxNodes) {
        error(nodes, "mesh: nodes needs a list of 1 to " + std::to_string(meshLimits::maxNodes) + " nodes; got " +
                         (nodes.kind == Kind::Sequence ? std::to_string(nodes.items.size()) : kindName(nodes.kind)));
        return std::nullopt;
    }
    TakenNames taken;
    size_t devices = 0;
    for (const Node& item : nodes.items) {
        auto written = node(item, taken);
        if (!written) {
            ok = false;
            continue;
        }
        taken.emplace(lowerCase(written->name), std::pair{written->name, item.line});
        devices += written->kind == mesh::NodeKind::Device;
        if (devices == meshLimits::maxDevices + 1) {
            error(item, "mesh: nodes has more than " + std::to_string(meshLimits::maxDevices) +
                            " devices; relays and bots may make up the rest of the " +
                            std::to_string(meshLimits::maxNodes) + " nodes");
            ok = false;
        }
        setup.nodes.push_back(std::move(*written));
    }
    if (ok && std::none_of(setup.nodes.begin(), setup.nodes.end(),
                           [](const mesh::NodeSetup& n) { return n.kind == mesh::NodeKind::Device; })) {
        error(nodes, "mesh: nodes needs at least one device for the steps to act on");
        ok = false;
    }
    if (const Node* links = (*found)["links"]; links && ok) {
        if (links->kind != Kind::Sequence) {
            error(*links, std::string("mesh: links needs a list; got ") + kindName(links->kind));
            return std::nullopt;
        }
        std::vector<int> linkLines;
        for (const Node& item : links->items) {
            const auto written = link(item, "mesh: links", setup.nodes);
            ok = ok && written;
            if (!written) continue;
            const auto same = std::find_if(setup.links.begin(), setup.links.end(), [&](const mesh::LinkSetup& l) {
                return (l.a == written->a && l.b == written->b) || (l.a == written->b && l.b == written->a);
            });
            if (same != setup.links.end()) {
                error(item, "mesh: links has a second rule for " + setup.nodes[written->a].name + " and " +
                                setup.nodes[written->b].name + " (the first is on line " +
                                std::to_string(linkLines[same - setup.links.begin()]) + "); one rule per pair");
                ok = false;
                continue;
            }
            setup.links.push_back(*written);
            linkLines.push_back(item.line);
        }
    }
    if (!ok) return std::nullopt;
    setup_ = setup;
    return setup;
}

std::optional<mesh::RadioSettings> MeshReader::radio(const Node& value) {
    const std::string what = "mesh: radio";
    const auto found = fields(value, what, {"frequency", "sf", "bandwidth", "coding-rate", "power"});
    if (!found) return std::nullopt;
    namespace radio = mesh::radio_limits;
    mesh::RadioSettings result;
    bool ok = true;
    if (const Node* node = (*found)["frequency"]) {
        const auto khz = milli(*node, what + ": frequency (MHz)", radio::minFrequencyKhz, radio::maxFrequencyKhz);
        if (khz) result.frequencyMhz = static_cast<double>(*khz) / 1000.0;
        ok = ok && khz;
    }
    const auto readInt = [&](const char* key, int64_t low, int64_t high, int& into) {
        if (const Node* node = (*found)[key]) {
            const auto written = integer(*node, what + ": " + key, low, high);
            if (written) into = static_cast<int>(*written);
            ok = ok && written;
        }
    };
    readInt("sf", radio::minSpreadingFactor, radio::maxSpreadingFactor, result.spreadingFactor);
    readInt("coding-rate", radio::minCodingRate, radio::maxCodingRate, result.codingRate);
    readInt("power", radio::minPowerDbm, radio::maxPowerDbm, result.powerDbm);
    if (const Node* node = (*found)["bandwidth"]) {
        const auto written = word(*node, what + ": bandwidth (kHz)", {"125", "250", "500"});
        if (written) result.bandwidthKhz = std::stoi(*written);
        ok = ok && written;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<mesh::Position> MeshReader::position(const Node& value, const std::string& what) {
    if (value.kind != Kind::Sequence || value.items.size() != 2) {
        error(value, what + " needs [x, y] in metres");
        return std::nullopt;
    }
    const auto x = milli(value.items[0], what + ": x", -maxCoordinateMilli, maxCoordinateMilli);
    const auto y = milli(value.items[1], what + ": y", -maxCoordinateMilli, maxCoordinateMilli);
    if (!x || !y) return std::nullopt;
    return mesh::Position{static_cast<double>(*x) / 1000.0, static_cast<double>(*y) / 1000.0};
}

// A share from 0 to 1 in parts per million.
std::optional<uint32_t> MeshReader::share(const Node& value, const std::string& what) {
    const auto thousandths = milli(value, what, 0, 1000);
    if (!thousandths) return std::nullopt;
    return static_cast<uint32_t>(*thousandths * 1000);
}

std::optional<mesh::NodeSetup> MeshReader::node(const Node& value, const TakenNames& taken) {
    if (value.kind != Kind::Map) {
        error(value, std::string("a node needs a map such as {name: Anna, kind: device, at: [0, 0]}; got ") +
                         kindName(value.kind));
        return std::nullopt;
    }
    const Node* kindNode = nullptr;
    for (const auto& [key, field] : value.entries) {
        if (key.kind == Kind::Scalar && key.text == "kind") kindNode = &field;
    }
    if (!kindNode) {
        error(value, "a node needs \"kind\": " + joined(kindWords));
        return std::nullopt;
    }
    const auto kind = word(*kindNode, "node kind", kindWords);
    if (!kind) return std::nullopt;
    mesh::NodeSetup result;
    result.kind = *nodeKindNamed(*kind);
    std::vector<std::string> allowed = {"name", "kind", "at", "power", "sf", "advert-every"};
    std::vector<std::string> required = {"name", "kind", "at"};
    if (result.kind == mesh::NodeKind::Device) {
        allowed.push_back("channels");
    } else if (result.kind == mesh::NodeKind::Bot) {
        allowed.insert(allowed.end(), {"channel", "answers", "delay", "miss", "chatter"});
        required.insert(required.end(), {"channel", "answers"});
    } else {
        allowed.push_back("chatter");
    }
    const auto found = fields(value, "a " + *kind + " node", allowed, required);
    if (!found) return std::nullopt;
    const Node& nameNode = *(*found)["name"];
    const auto name = text(nameNode, "node name");
    if (!name) return std::nullopt;
    if (!nodeNameAllowed(*name)) {
        error(nameNode, "node name " + quoted(*name) + " needs 1 to " + std::to_string(maxNodeNameBytes) +
                            " printable ASCII characters, without spaces at either end");
        return std::nullopt;
    }
    if (const auto same = taken.find(lowerCase(*name)); same != taken.end()) {
        const auto& [earlier, line] = same->second;
        if (earlier == *name) {
            error(nameNode, "node name " + quoted(*name) + " is already taken by the node on line " + std::to_string(line));
        } else {
            // on: and the other steps match names exactly; two that differ only in case would mislead.
            error(nameNode, "node name " + quoted(*name) + " differs only in letter case from " + quoted(earlier) +
                                " on line " + std::to_string(line) + "; give the nodes names that differ in more than case");
        }
        return std::nullopt;
    }
    result.name = *name;
    const std::string what = "node " + *name;
    bool ok = true;
    if (const auto at = position(*(*found)["at"], what + ": at")) {
        result.at = *at;
    } else {
        ok = false;
    }
    if (const Node* channels = (*found)["channels"]) {
        if (channels->kind != Kind::Sequence || channels->items.size() > meshLimits::maxDeviceChannels) {
            error(*channels, what + ": channels needs a list of up to " + std::to_string(meshLimits::maxDeviceChannels) +
                                 " channel names");
            return std::nullopt;
        }
        for (const Node& item : channels->items) {
            const auto channel = channelField(item, what + ": channel");
            if (channel) result.channels.push_back(*channel);
            ok = ok && channel;
        }
    }
    if (const Node* channel = (*found)["channel"]) {
        const auto written = channelField(*channel, what + ": channel");
        if (written) result.channel = *written;
        ok = ok && written;
    }
    if (const Node* answers = (*found)["answers"]) {
        if (answers->kind != Kind::Map || answers->entries.empty() || answers->entries.size() > meshLimits::maxBotAnswers) {
            error(*answers, what + ": answers needs a map of 1 to " + std::to_string(meshLimits::maxBotAnswers) +
                                " commands and their replies, e.g. {meteo: \"21 C, dry\"}");
            return std::nullopt;
        }
        for (const auto& [command, reply] : answers->entries) {
            const auto commandText = text(command, what + ": command");
            const auto replyText = text(reply, what + ": reply");
            if (replyText && replyText->size() > mesh::maxPacketTextBytes) {
                error(reply, what + ": a reply has at most " + std::to_string(mesh::maxPacketTextBytes) +
                                 " bytes (one packet)");
                ok = false;
            } else if (commandText && replyText) {
                result.answers.push_back({*commandText, *replyText});
            }
            ok = ok && commandText && replyText;
        }
    }
    if (const Node* delay = (*found)["delay"]) {
        const auto written = duration(*delay, what + ": delay", 0, meshLimits::maxBotDelayMs);
        if (written) result.delayMs = *written;
        ok = ok && written;
    }
    if (const Node* miss = (*found)["miss"]) {
        const auto written = share(*miss, what + ": miss");
        if (written) result.missPpm = *written;
        ok = ok && written;
    }
    namespace radio = mesh::radio_limits;
    if (const Node* power = (*found)["power"]) {
        const auto written = integer(*power, what + ": power (dBm)", radio::minPowerDbm, radio::maxPowerDbm);
        if (written) result.powerDbm = static_cast<int>(*written);
        ok = ok && written;
    }
    if (const Node* sf = (*found)["sf"]) {
        const auto written = integer(*sf, what + ": sf", radio::minSpreadingFactor, radio::maxSpreadingFactor);
        if (written) result.spreadingFactor = static_cast<int>(*written);
        ok = ok && written;
    }
    if (const Node* chatterNode = (*found)["chatter"]) {
        const auto written = chatter(*chatterNode, what + ": chatter");
        if (written) result.chatter = *written;
        ok = ok && written;
    }
    if (const Node* every = (*found)["advert-every"]) {
        const auto written =
            duration(*every, what + ": advert-every", meshLimits::minAdvertEveryMs, meshLimits::maxAdvertEveryMs);
        if (written) result.advertEveryMs = *written;
        ok = ok && written;
    }
    if (!ok) return std::nullopt;
    return result;
}

// A channel name as people type it ("Public"), kept as the device shows it ("#Public").
std::optional<std::string> MeshReader::channelField(const Node& value, const std::string& what) {
    const auto written = text(value, what);
    if (!written) return std::nullopt;
    if (written->empty() || written->size() > maxChannelNameBytes) {
        error(value, what + ": a channel name has 1 to " + std::to_string(maxChannelNameBytes) + " bytes");
        return std::nullopt;
    }
    return channelName(*written);
}

// {every: 5min, channel: Public, text: "..."}: a message of the node's own at that interval.
std::optional<mesh::NodeSetup::Chatter> MeshReader::chatter(const Node& value, const std::string& what) {
    const auto found = fields(value, what, {"every", "channel", "text"}, {"every", "channel", "text"});
    if (!found) return std::nullopt;
    const auto every =
        duration(*(*found)["every"], what + ": every", meshLimits::minChatterEveryMs, meshLimits::maxChatterEveryMs);
    const auto channel = channelField(*(*found)["channel"], what + ": channel");
    const Node& textNode = *(*found)["text"];
    auto message = text(textNode, what + ": text");
    if (message && (message->empty() || message->size() > mesh::maxPacketTextBytes)) {
        error(textNode, what + ": text has 1 to " + std::to_string(mesh::maxPacketTextBytes) + " bytes (one packet)");
        message.reset();
    }
    if (!every || !channel || !message) return std::nullopt;
    return mesh::NodeSetup::Chatter{*every, *channel, *message};
}

std::optional<uint32_t> MeshReader::nodeNamed(const Node& value, const std::string& what,
                                              const std::vector<mesh::NodeSetup>& nodes) {
    const std::vector<std::string> names = namesOf(nodes);
    if (value.kind == Kind::Scalar) {
        const auto found = std::find(names.begin(), names.end(), value.text);
        if (found != names.end()) return static_cast<uint32_t>(found - names.begin());
    }
    error(value, what + " needs a node of the mesh (" + joined(names) + ")" + got(value, names));
    return std::nullopt;
}

std::optional<mesh::LinkSetup> MeshReader::link(const Node& value, const std::string& what,
                                                const std::vector<mesh::NodeSetup>& nodes) {
    const auto found = fields(value, what, {"between", "mode", "loss"}, {"between"});
    if (!found) return std::nullopt;
    const Node& between = *(*found)["between"];
    if (between.kind != Kind::Sequence || between.items.size() != 2) {
        error(between, what + ": between needs two node names, e.g. [Anna, Hill]");
        return std::nullopt;
    }
    const auto a = nodeNamed(between.items[0], what + ": between", nodes);
    const auto b = nodeNamed(between.items[1], what + ": between", nodes);
    if (!a || !b) return std::nullopt;
    if (*a == *b) {
        error(between.items[1], what + ": a link joins two different nodes");
        return std::nullopt;
    }
    mesh::LinkSetup result{*a, *b, {}};
    bool ok = true;
    if (const Node* mode = (*found)["mode"]) {
        const auto written = word(*mode, what + ": mode", linkModes);
        if (written) result.rule.mode = *linkModeNamed(*written);
        ok = ok && written;
    }
    if (const Node* loss = (*found)["loss"]) {
        const auto written = share(*loss, what + ": loss");
        if (written) result.rule.lossPpm = *written;
        ok = ok && written;
    }
    if (!ok) return std::nullopt;
    return result;
}

const std::vector<mesh::NodeSetup>* MeshReader::nodesFor(const std::string& step, const Node& value) {
    if (!setup_ && !sectionGiven_) error(value, step + " needs a mesh: section in the file");
    return setup_ ? &setup_->nodes : nullptr;
}

namespace {

std::optional<StepAction> readOn(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto node = nodes ? reader.nodeNamed(value, step, *nodes) : std::nullopt;
    if (!node) return std::nullopt;
    if ((*nodes)[*node].kind != mesh::NodeKind::Device) {
        reader.error(value, step + ": " + quoted(value.text) + " is not a device; the steps act on devices only");
        return std::nullopt;
    }
    return OnNode{*node};
}

std::optional<StepAction> readExpectRadio(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    if (!nodes) return std::nullopt;
    const auto found = reader.fields(value, step, {"sent", "lost", "collisions", "dropped", "heard-by", "sent-by"});
    if (!found) return std::nullopt;
    ExpectRadio result;
    bool ok = true;
    for (const auto& [key, field] : found->inOrder) {
        using What = RadioCount::What;
        if (key == "heard-by" || key == "sent-by") {
            const What what = key == "heard-by" ? What::HeardBy : What::SentBy;
            if (field->kind != Kind::Map || field->entries.empty()) {
                reader.error(*field, step + ": " + key + " needs a map of node names and counts, e.g. {Hill: 2}");
                ok = false;
                continue;
            }
            for (const auto& [name, count] : field->entries) {
                const auto node = reader.nodeNamed(name, step + ": " + key, *nodes);
                const auto expected = reader.integer(count, step + ": " + key + ": " + name.text, 0, UINT32_MAX);
                if (node && expected) result.counts.push_back({what, *node, uint64_t(*expected), key + " " + name.text});
                ok = ok && node && expected;
            }
            continue;
        }
        const What what = key == "sent"   ? What::Sent
                          : key == "lost" ? What::Lost
                          : key == "dropped" ? What::Dropped
                                             : What::Collisions;
        const auto expected = reader.integer(*field, step + ": " + key, 0, UINT32_MAX);
        if (expected) result.counts.push_back({what, 0, uint64_t(*expected), key});
        ok = ok && expected;
    }
    if (ok && result.counts.empty()) {
        reader.error(value, step + " needs at least one of sent, lost, collisions, dropped, heard-by, sent-by");
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<StepAction> readMove(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    if (!nodes) return std::nullopt;
    const auto found = reader.fields(value, step, {"node", "to"}, {"node", "to"});
    if (!found) return std::nullopt;
    const auto node = reader.nodeNamed(*(*found)["node"], step + ": node", *nodes);
    const auto to = reader.position(*(*found)["to"], step + ": to");
    if (!node || !to) return std::nullopt;
    return MoveNode{*node, *to};
}

std::optional<StepAction> readLink(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto written = nodes ? reader.link(value, step, *nodes) : std::nullopt;
    if (!written) return std::nullopt;
    return LinkChange{written->a, written->b, written->rule};
}

// switch-off and switch-on
std::optional<StepAction> readSwitch(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto node = nodes ? reader.nodeNamed(value, step, *nodes) : std::nullopt;
    if (!node) return std::nullopt;
    return SwitchNode{*node, step == "switch-on"};
}

const StepRow<MeshReader> rows[] = {
    {"on", readOn},
    {"expect-radio", readExpectRadio},
    {"move", readMove},
    {"link", readLink},
    {"switch-off", readSwitch},
    {"switch-on", readSwitch},
};

}  // namespace

std::span<const StepRow<MeshReader>> meshStepRows() { return rows; }

}  // namespace scenario
