#include "scenario/read/MeshReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

// The fields every node allows, and those each kind adds (and needs); name, kind and at are always needed.
const std::vector<std::string> everyNodeFields = {"name", "kind", "at", "power", "sf", "advert-every", "traffic", "jitter"};
struct NodeKindFields {
    mesh::NodeKind kind;
    std::vector<std::string> more, required;
};
const NodeKindFields nodeKindFields[] = {
    {mesh::NodeKind::Device, {"channels"}, {}},
    {mesh::NodeKind::Relay, {"chatter"}, {}},
    {mesh::NodeKind::Bot, {"channel", "answers", "delay", "miss", "chatter"}, {"channel", "answers"}},
};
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
        fields(value, "mesh",
               {"seed", "radio", "hop-limit", "loss", "listen-before-talk", "interference", "preamble-grace", "traffic",
                "jitter", "channel-detection", "cad-blind-symbols", "contention-window", "region", "duty-cycle",
                "flooding", "shadowing", "nodes", "links"},
               {"nodes"});
    if (!found) return std::nullopt;
    mesh::MeshSetup setup;
    bool ok = settings(*found, setup);
    const Node& nodeList = *(*found)["nodes"];
    if (nodeList.kind != Kind::Sequence || nodeList.items.empty() || nodeList.items.size() > meshLimits::maxNodes) {
        error(nodeList, "mesh: nodes needs a list of 1 to " + std::to_string(meshLimits::maxNodes) + " nodes; got " +
                            (nodeList.kind == Kind::Sequence ? std::to_string(nodeList.items.size()) : kindName(nodeList.kind)));
        return std::nullopt;
    }
    ok = nodes(nodeList, setup.nodes) && ok;
    if (ok && std::none_of(setup.nodes.begin(), setup.nodes.end(),
                           [](const mesh::NodeSetup& n) { return n.kind == mesh::NodeKind::Device; })) {
        error(nodeList, "mesh: nodes needs at least one device for the steps to act on");
        ok = false;
    }
    if (const Node* linkList = (*found)["links"]; linkList && ok) {
        if (linkList->kind != Kind::Sequence) {
            error(*linkList, std::string("mesh: links needs a list; got ") + kindName(linkList->kind));
            return std::nullopt;
        }
        ok = links(*linkList, setup);
    }
    if (!ok) return std::nullopt;
    setup_ = setup;
    return setup;
}

// The section's fields beside its nodes and links.
bool MeshReader::settings(const Fields& found, mesh::MeshSetup& setup) {
    bool ok = take(found["seed"], setup.seed, [&](const Node& n) { return integer(n, "mesh: seed", 0, maxSeed); });
    ok &= take(found["radio"], setup.radio, [&](const Node& n) { return radio(n); });
    ok &= take(found["hop-limit"], setup.hopLimit,
               [&](const Node& n) { return integer(n, "mesh: hop-limit", 0, meshLimits::maxHopLimit); });
    ok &= take(found["loss"], setup.lossPpm, [&](const Node& n) { return share(n, "mesh: loss"); });
    ok &= take(found["listen-before-talk"], setup.listenBeforeTalk,
               [&](const Node& n) { return flag(n, "mesh: listen-before-talk"); });
    ok &= take(found["interference"], setup.channel.interference,
               [&](const Node& n) { return choice(n, "mesh: interference", interferenceWords); });
    ok &= take(found["preamble-grace"], setup.channel.preambleGraceSymbols, [&](const Node& n) {
        return integer(n, "mesh: preamble-grace (symbols)", 0, setup.radio.preambleSymbols);
    });
    ok &= take(found["channel-detection"], setup.channel.detection,
               [&](const Node& n) { return choice(n, "mesh: channel-detection", detectionWords); });
    ok &= take(found["cad-blind-symbols"], setup.channel.blindMilliSymbols, [&](const Node& n) {
        const auto milliSymbols = milli(n, "mesh: cad-blind-symbols", 0, meshLimits::maxCadBlindSymbols * 1000);
        return milliSymbols ? std::optional(static_cast<uint32_t>(*milliSymbols)) : std::nullopt;
    });
    ok &= take(found["contention-window"], setup.channel.contentionSlots, [&](const Node& n) {
        return integer(n, "mesh: contention-window (slots)", 1, meshLimits::maxContentionSlots);
    });
    ok &= take(found["traffic"], setup.traffic.pattern,
               [&](const Node& n) { return choice(n, "mesh: traffic", trafficWords); });
    ok &= dutyCycle(found, setup);
    ok &= take(found["shadowing"], setup.channel.shadowingSigmaCentiDb, [&](const Node& n) -> std::optional<uint32_t> {
        const auto shadowing = fields(n, "mesh: shadowing", {"sigma"}, {"sigma"});
        if (!shadowing) return std::nullopt;
        const auto milliDb =
            milli(*(*shadowing)["sigma"], "mesh: shadowing: sigma (dB)", 0, meshLimits::maxShadowingSigmaDb * 1000);
        if (!milliDb) return std::nullopt;
        return static_cast<uint32_t>(*milliDb / 10);
    });
    ok &= take(found["flooding"], setup.flooding,
               [&](const Node& n) { return choice(n, "mesh: flooding", floodingWords); });
    ok &= take(found["jitter"], setup.traffic.jitterPpm, [&](const Node& n) { return share(n, "mesh: jitter"); });
    return ok;
}

// The region, and its duty cycle: warn by default once a region is given, so that nothing changes
// on the air unasked; the mesh's channel must lie wholly in one of the region's sub-bands.
bool MeshReader::dutyCycle(const Fields& found, mesh::MeshSetup& setup) {
    bool ok = take(found["region"], setup.dutyCycle.region,
                   [&](const Node& n) { return choice(n, "mesh: region", regionWords); });
    if (ok && setup.dutyCycle.region != mesh::Region::None) setup.dutyCycle.mode = mesh::DutyCycleMode::Warn;
    ok &= take(found["duty-cycle"], setup.dutyCycle.mode,
               [&](const Node& n) { return choice(n, "mesh: duty-cycle", dutyCycleWords); });
    if (!ok) return false;
    if (setup.dutyCycle.mode != mesh::DutyCycleMode::Off && setup.dutyCycle.region == mesh::Region::None) {
        error(*found["duty-cycle"], "mesh: duty-cycle needs a region whose limits it keeps, e.g. region: eu868");
        return false;
    }
    if (setup.dutyCycle.region != mesh::Region::None &&
        !mesh::subBandOf(setup.dutyCycle.region, setup.radio.frequencyMhz, setup.radio.bandwidthKhz)) {
        char channel[64];
        std::snprintf(channel, sizeof channel, "%.3f MHz, %d kHz wide", setup.radio.frequencyMhz, setup.radio.bandwidthKhz);
        error(*found["region"], std::string("mesh: region eu868 has no sub-band that holds the channel at ") + channel +
                                    "; its sub-bands are 863-865, 865-868, 868-868.6, 868.7-869.2, 869.4-869.65 and "
                                    "869.7-870 MHz");
        return false;
    }
    return true;
}

bool MeshReader::nodes(const Node& list, std::vector<mesh::NodeSetup>& into) {
    TakenNames taken;
    size_t devices = 0;
    bool ok = true;
    for (const Node& item : list.items) {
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
        into.push_back(std::move(*written));
    }
    return ok;
}

bool MeshReader::links(const Node& list, mesh::MeshSetup& setup) {
    bool ok = true;
    std::vector<int> linkLines;
    for (const Node& item : list.items) {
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
    return ok;
}

std::optional<mesh::RadioSettings> MeshReader::radio(const Node& value) {
    const std::string what = "mesh: radio";
    const auto found = fields(value, what, {"frequency", "sf", "bandwidth", "coding-rate", "power"});
    if (!found) return std::nullopt;
    namespace radio = mesh::radio_limits;
    mesh::RadioSettings result;
    bool ok = take((*found)["frequency"], result.frequencyMhz, [&](const Node& n) {
        const auto khz = milli(n, what + ": frequency (MHz)", radio::minFrequencyKhz, radio::maxFrequencyKhz);
        return khz ? std::optional<double>(static_cast<double>(*khz) / 1000.0) : std::nullopt;
    });
    const auto whole = [&](const char* key, int64_t low, int64_t high) {
        return [&, key, low, high](const Node& n) { return integer(n, what + ": " + key, low, high); };
    };
    ok &= take((*found)["sf"], result.spreadingFactor, whole("sf", radio::minSpreadingFactor, radio::maxSpreadingFactor));
    ok &= take((*found)["coding-rate"], result.codingRate, whole("coding-rate", radio::minCodingRate, radio::maxCodingRate));
    ok &= take((*found)["power"], result.powerDbm, whole("power", radio::minPowerDbm, radio::maxPowerDbm));
    ok &= take((*found)["bandwidth"], result.bandwidthKhz, [&](const Node& n) {
        const auto written = word(n, what + ": bandwidth (kHz)", {"125", "250", "500"});
        return written ? std::optional<int>(std::stoi(*written)) : std::nullopt;
    });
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
    const NodeKindFields& kindFields = *std::find_if(std::begin(nodeKindFields), std::end(nodeKindFields),
                                                     [&](const NodeKindFields& row) { return row.kind == result.kind; });
    std::vector<std::string> allowed = everyNodeFields;
    allowed.insert(allowed.end(), kindFields.more.begin(), kindFields.more.end());
    std::vector<std::string> required = {"name", "kind", "at"};
    required.insert(required.end(), kindFields.required.begin(), kindFields.required.end());
    const auto found = fields(value, "a " + *kind + " node", allowed, required);
    if (!found) return std::nullopt;
    const auto name = nodeName(*(*found)["name"], taken);
    if (!name) return std::nullopt;
    result.name = *name;
    if (!nodeFields(*found, "node " + *name, result)) return std::nullopt;
    return result;
}

std::optional<std::string> MeshReader::nodeName(const Node& value, const TakenNames& taken) {
    const auto name = text(value, "node name");
    if (!name) return std::nullopt;
    if (!nodeNameAllowed(*name)) {
        error(value, "node name " + quoted(*name) + " needs 1 to " + std::to_string(maxNodeNameBytes) +
                         " printable ASCII characters, without spaces at either end");
        return std::nullopt;
    }
    if (const auto same = taken.find(lowerCase(*name)); same != taken.end()) {
        const auto& [earlier, line] = same->second;
        if (earlier == *name) {
            error(value, "node name " + quoted(*name) + " is already taken by the node on line " + std::to_string(line));
        } else {
            // on: and the other steps match names exactly; two that differ only in case would mislead.
            error(value, "node name " + quoted(*name) + " differs only in letter case from " + quoted(earlier) +
                             " on line " + std::to_string(line) + "; give the nodes names that differ in more than case");
        }
        return std::nullopt;
    }
    return name;
}

// The node's fields after its name, each read when given; a channel list or answer map of the wrong
// shape ends the node's reading at once.
bool MeshReader::nodeFields(const Fields& found, const std::string& what, mesh::NodeSetup& result) {
    namespace radio = mesh::radio_limits;
    bool ok = take(found["at"], result.at, [&](const Node& n) { return position(n, what + ": at"); });
    if (const Node* channels = found["channels"]) {
        if (channels->kind != Kind::Sequence || channels->items.size() > meshLimits::maxDeviceChannels) {
            error(*channels, what + ": channels needs a list of up to " + std::to_string(meshLimits::maxDeviceChannels) +
                                 " channel names");
            return false;
        }
        for (const Node& item : channels->items) {
            const auto channel = channelField(item, what + ": channel");
            if (channel) result.channels.push_back(*channel);
            ok &= channel.has_value();
        }
    }
    ok &= take(found["channel"], result.channel, [&](const Node& n) { return channelField(n, what + ": channel"); });
    if (const Node* answers = found["answers"]) {
        if (answers->kind != Kind::Map || answers->entries.empty() || answers->entries.size() > meshLimits::maxBotAnswers) {
            error(*answers, what + ": answers needs a map of 1 to " + std::to_string(meshLimits::maxBotAnswers) +
                                " commands and their replies, e.g. {meteo: \"21 C, dry\"}");
            return false;
        }
        ok &= botAnswers(*answers, what, result.answers);
    }
    ok &= take(found["delay"], result.delayMs,
               [&](const Node& n) { return duration(n, what + ": delay", 0, meshLimits::maxBotDelayMs); });
    ok &= take(found["miss"], result.missPpm, [&](const Node& n) { return share(n, what + ": miss"); });
    ok &= take(found["power"], result.powerDbm,
               [&](const Node& n) { return integer(n, what + ": power (dBm)", radio::minPowerDbm, radio::maxPowerDbm); });
    ok &= take(found["sf"], result.spreadingFactor, [&](const Node& n) {
        return integer(n, what + ": sf", radio::minSpreadingFactor, radio::maxSpreadingFactor);
    });
    ok &= take(found["chatter"], result.chatter, [&](const Node& n) { return chatter(n, what + ": chatter"); });
    ok &= take(found["traffic"], result.trafficPattern,
               [&](const Node& n) { return choice(n, what + ": traffic", trafficWords); });
    ok &= take(found["jitter"], result.jitterPpm, [&](const Node& n) { return share(n, what + ": jitter"); });
    ok &= take(found["advert-every"], result.advertEveryMs, [&](const Node& n) {
        return duration(n, what + ": advert-every", meshLimits::minAdvertEveryMs, meshLimits::maxAdvertEveryMs);
    });
    return ok;
}

// A bot's commands and their replies, each reply one packet.
bool MeshReader::botAnswers(const Node& map, const std::string& what, std::vector<mesh::BotAnswer>& into) {
    bool ok = true;
    for (const auto& [command, reply] : map.entries) {
        const auto commandText = text(command, what + ": command");
        const auto replyText = text(reply, what + ": reply");
        if (replyText && replyText->size() > mesh::maxPacketTextBytes) {
            error(reply, what + ": a reply has at most " + std::to_string(mesh::maxPacketTextBytes) +
                             " bytes (one packet)");
            ok = false;
        } else if (commandText && replyText) {
            into.push_back({*commandText, *replyText});
        }
        ok = ok && commandText && replyText;
    }
    return ok;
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
    bool ok = take((*found)["mode"], result.rule.mode, [&](const Node& n) {
        const auto written = word(n, what + ": mode", linkModes);
        return written ? linkModeNamed(*written) : std::nullopt;
    });
    ok &= take((*found)["loss"], result.rule.lossPpm, [&](const Node& n) { return share(n, what + ": loss"); });
    if (!ok) return std::nullopt;
    return result;
}

const std::vector<mesh::NodeSetup>* MeshReader::nodesFor(const std::string& step, const Node& value) {
    if (!setup_ && !sectionGiven_) error(value, step + " needs a mesh: section in the file");
    return setup_ ? &setup_->nodes : nullptr;
}

}  // namespace scenario
