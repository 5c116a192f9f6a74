#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/Air.h"
#include "mesh/ChannelRules.h"
#include "mesh/DutyCycle.h"
#include "mesh/ManagedFlooding.h"
#include "mesh/Traffic.h"
#include "mesh/RadioSettings.h"

// A mesh as a file describes it: the radio, the nodes and the rules for some links.
namespace mesh {

enum class NodeKind { Device, Relay, Bot };

struct BotAnswer {
    std::string command;  // matched against a received text, ignoring case and surrounding spaces
    std::string reply;
};

struct NodeSetup {
    std::string name;
    NodeKind kind = NodeKind::Device;
    Position at;
    std::vector<std::string> channels;  // a device's channel slots, in order ("#Public")
    // A bot's channel, answers, their delay and the share of commands it leaves unanswered.
    std::string channel;
    std::vector<BotAnswer> answers;
    uint32_t delayMs = 0;
    uint32_t missPpm = 0;
    // The node's own radio where it differs from the mesh's.
    std::optional<int> powerDbm;
    std::optional<int> spreadingFactor;
    uint32_t advertEveryMs = 0;  // adverts of its own at this interval; 0: none
    // A relay's or bot's own channel message at an interval, as the mesh's other users send them.
    struct Chatter {
        uint32_t everyMs = 0;
        std::string channel;  // "#Public"
        std::string text;
    };
    std::optional<Chatter> chatter;
    // How its adverts and chatter are spread in time, where it differs from the mesh's.
    std::optional<TrafficPattern> trafficPattern;
    std::optional<uint32_t> jitterPpm;
};

struct LinkSetup {
    uint32_t a = 0;
    uint32_t b = 0;
    LinkRule rule;
};

struct MeshSetup {
    uint64_t seed = 1;
    RadioSettings radio;
    uint32_t hopLimit = 3;
    uint32_t lossPpm = 0;  // extra loss on every link without a rate of its own
    bool listenBeforeTalk = true;  // a node that hears the channel busy waits before it sends
    ChannelRules channel;          // interference and preamble rules; the defaults are the plain channel
    Traffic traffic;               // how the nodes' adverts and chatter are spread in time
    DutyCycleSetup dutyCycle;      // the region's limit on each node's air time
    Flooding flooding = Flooding::Naive;
    std::vector<NodeSetup> nodes;
    std::vector<LinkSetup> links;
};

// Bounds that keep a mesh run short and finite (docs/mesh.md lists them).
namespace mesh_limits {
constexpr std::size_t maxNodes = 4096;
constexpr std::size_t maxDevices = 1024;
constexpr std::size_t maxDeviceChannels = 8;
constexpr std::size_t maxBotAnswers = 32;
constexpr uint32_t maxHopLimit = 8;
constexpr double maxCoordinateMetres = 1000000;
constexpr uint32_t maxBotDelayMs = 10u * 60 * 1000;
// Packets waiting in one node's radio queue, as a firmware's holds; a send beyond it is refused
// and logged as dropped for that node, whatever the rest of the mesh has waiting.
constexpr std::size_t radioQueuePackets = 32;
constexpr uint32_t minAdvertEveryMs = 60u * 1000;
constexpr uint32_t maxAdvertEveryMs = 24u * 60 * 60 * 1000;
constexpr uint32_t minChatterEveryMs = 10u * 1000;
constexpr uint32_t maxChatterEveryMs = maxAdvertEveryMs;
constexpr int64_t maxCadBlindSymbols = 16;
constexpr int64_t maxShadowingSigmaDb = 20;
// Sends of one node waiting for its duty cycle; one beyond is dropped ("duty cycle").
constexpr uint32_t maxDutyCycleQueue = 16;
constexpr int64_t maxContentionSlots = 64;
}  // namespace mesh_limits

}  // namespace mesh
