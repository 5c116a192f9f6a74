#include "scenario/write/MeshText.h"

#include <cmath>

#include "scenario/write/ActionText.h"
#include "scenario/MeshWords.h"
#include "scenario/Scalars.h"

namespace scenario {

namespace {

std::string thousandths(double value) { return decimalText(static_cast<int64_t>(std::llround(value * 1000))); }

std::string share(uint32_t ppm) { return decimalText(ppm / 1000); }

std::string position(mesh::Position at) { return "[" + thousandths(at.x) + ", " + thousandths(at.y) + "]"; }

// Channel names are kept as the device shows them ("#Public") and written as people type them.
std::string channelWord(const std::string& channel) {
    return yamlScalar(!channel.empty() && channel.front() == '#' ? channel.substr(1) : channel);
}

std::string nodeText(const mesh::NodeSetup& node) {
    FlowMap map;
    map.add("name", yamlScalar(node.name)).add("kind", wordOf(node.kind)).add("at", position(node.at));
    if (node.kind == mesh::NodeKind::Device) {
        std::string list;
        for (const std::string& channel : node.channels) list += (list.empty() ? "" : ", ") + channelWord(channel);
        map.add("channels", "[" + list + "]");
    }
    if (node.kind == mesh::NodeKind::Bot) {
        FlowMap answers;
        for (const mesh::BotAnswer& answer : node.answers) {
            const std::string command = yamlScalar(answer.command);
            answers.add(command.c_str(), yamlScalar(answer.reply));
        }
        map.add("channel", channelWord(node.channel)).add("answers", answers.text());
        if (node.delayMs > 0) map.add("delay", formatDuration(node.delayMs));
        if (node.missPpm > 0) map.add("miss", share(node.missPpm));
    }
    if (node.powerDbm) map.add("power", std::to_string(*node.powerDbm));
    if (node.spreadingFactor) map.add("sf", std::to_string(*node.spreadingFactor));
    if (node.trafficPattern) map.add("traffic", wordIn(trafficWords, *node.trafficPattern));
    if (node.jitterPpm) map.add("jitter", share(*node.jitterPpm));
    if (node.advertEveryMs > 0) map.add("advert-every", formatDuration(node.advertEveryMs));
    if (node.chatter) {
        map.add("chatter", FlowMap()
                               .add("every", formatDuration(node.chatter->everyMs))
                               .add("channel", channelWord(node.chatter->channel))
                               .add("text", yamlScalar(node.chatter->text))
                               .text());
    }
    return map.text();
}

const std::string& nameOf(uint32_t node, const mesh::MeshSetup& setup) { return setup.nodes[node].name; }

}  // namespace

std::string meshSectionText(const mesh::MeshSetup& setup) {
    const mesh::RadioSettings& radio = setup.radio;
    std::string out = "mesh:\n";
    out += "  seed: " + std::to_string(setup.seed) + "\n";
    out += "  hop-limit: " + std::to_string(setup.hopLimit) + "\n";
    if (setup.lossPpm > 0) out += "  loss: " + share(setup.lossPpm) + "\n";
    if (!setup.listenBeforeTalk) out += "  listen-before-talk: false\n";
    if (setup.channel.interference != mesh::InterferenceRule::Pairwise) {
        out += std::string("  interference: ") + wordIn(interferenceWords, setup.channel.interference) + "\n";
    }
    if (setup.channel.detection != mesh::ChannelDetection::Ideal) {
        out += std::string("  channel-detection: ") + wordIn(detectionWords, setup.channel.detection) + "\n";
    }
    if (setup.channel.blindMilliSymbols) {
        out += "  cad-blind-symbols: " + decimalText(*setup.channel.blindMilliSymbols) + "\n";
    }
    if (setup.channel.contentionSlots != mesh::ChannelRules{}.contentionSlots) {
        out += "  contention-window: " + std::to_string(setup.channel.contentionSlots) + "\n";
    }
    if (setup.channel.shadowingSigmaCentiDb > 0) {
        out += "  shadowing: {sigma: " + decimalText(int64_t{setup.channel.shadowingSigmaCentiDb} * 10) + "}\n";
    }
    if (setup.flooding != mesh::Flooding::Naive) {
        out += std::string("  flooding: ") + wordIn(floodingWords, setup.flooding) + "\n";
    }
    if (setup.dutyCycle.region != mesh::Region::None) {
        out += std::string("  region: ") + wordIn(regionWords, setup.dutyCycle.region) + "\n";
        out += std::string("  duty-cycle: ") + wordIn(dutyCycleWords, setup.dutyCycle.mode) + "\n";
    }
    if (setup.traffic.pattern != mesh::TrafficPattern::Periodic) {
        out += std::string("  traffic: ") + wordIn(trafficWords, setup.traffic.pattern) + "\n";
    }
    if (setup.traffic.jitterPpm > 0) out += "  jitter: " + share(setup.traffic.jitterPpm) + "\n";
    if (setup.channel.preambleGraceSymbols > 0) {
        out += "  preamble-grace: " + std::to_string(setup.channel.preambleGraceSymbols) + "\n";
    }
    out += "  radio: " +
           FlowMap()
               .add("frequency", thousandths(radio.frequencyMhz))
               .add("sf", std::to_string(radio.spreadingFactor))
               .add("bandwidth", std::to_string(radio.bandwidthKhz))
               .add("coding-rate", std::to_string(radio.codingRate))
               .add("power", std::to_string(radio.powerDbm))
               .text() +
           "\n";
    out += "  nodes:\n";
    for (const mesh::NodeSetup& node : setup.nodes) out += "    - " + nodeText(node) + "\n";
    if (setup.links.empty()) return out;
    out += "  links:\n";
    for (const mesh::LinkSetup& link : setup.links) {
        FlowMap map;
        map.add("between", "[" + yamlScalar(nameOf(link.a, setup)) + ", " + yamlScalar(nameOf(link.b, setup)) + "]")
            .add("mode", wordOf(link.rule.mode));
        if (link.rule.lossPpm) map.add("loss", share(*link.rule.lossPpm));
        out += "    - " + map.text() + "\n";
    }
    return out;
}

std::string meshStepText(const OnNode& on, const mesh::MeshSetup& setup) {
    return "on: " + yamlScalar(nameOf(on.node, setup));
}

std::string meshStepText(const MoveNode& move, const mesh::MeshSetup& setup) {
    return "move: " + FlowMap().add("node", yamlScalar(nameOf(move.node, setup))).add("to", position(move.to)).text();
}

std::string meshStepText(const SwitchNode& change, const mesh::MeshSetup& setup) {
    return std::string(change.on ? "switch-on: " : "switch-off: ") + yamlScalar(nameOf(change.node, setup));
}

}  // namespace scenario
