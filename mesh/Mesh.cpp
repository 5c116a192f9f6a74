#include "mesh/Mesh.h"

#include <cctype>

#include "device/messaging/ChannelName.h"
#include "mesh/Airtime.h"

namespace mesh {

namespace {

constexpr uint64_t microsPerMs = 1000;
// A forward waits a seeded time of up to this many airtimes of its packet, so that neighbours
// that heard the same packet seldom answer at once.
constexpr uint64_t forwardSpreadAirtimes = 3;
// The channel's own loss draws come from a stream of their own, so forwards do not shift them.
constexpr uint64_t lossStream = 0x6C6F7373;
constexpr uint32_t deviceChannelSlots = 8;

uint64_t ceilMs(uint64_t micros) { return (micros + microsPerMs - 1) / microsPerMs; }

uint64_t key(PacketId id) { return uint64_t{id.origin} << 32 | id.number; }

std::string trimmedLower(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string result = text.substr(begin, end - begin);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::vector<Position> positionsOf(const MeshSetup& setup) {
    std::vector<Position> positions;
    for (const NodeSetup& node : setup.nodes) positions.push_back(node.at);
    return positions;
}

}  // namespace

Mesh::Mesh(const MeshSetup& setup)
    : air_(setup.radio, positionsOf(setup), setup.lossPpm, setup.seed ^ lossStream),
      random_(setup.seed),
      hopLimit_(setup.hopLimit) {
    const RadioSettings& radio = setup.radio;
    for (const NodeSetup& nodeSetup : setup.nodes) {
        Node node;
        node.setup = nodeSetup;
        if (nodeSetup.kind == NodeKind::Device) {
            node.simulator = simulators_.add();
            Simulator& sim = simulators_.use(*node.simulator);
            sim.setSimRadio(radio.frequencyMhz, radio.spreadingFactor, radio.bandwidthKhz, radio.codingRate,
                            radio.powerDbm);
            for (uint32_t slot = 0; slot < deviceChannelSlots; ++slot) {
                sim.setSimChannel(slot, slot < nodeSetup.channels.size() ? nodeSetup.channels[slot].c_str() : "");
            }
            sim.render();
        }
        nodes_.push_back(std::move(node));
    }
    for (const LinkSetup& link : setup.links) air_.setLink(link.a, link.b, link.rule);
}

std::optional<std::size_t> Mesh::nodeNamed(const std::string& name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].setup.name == name) return i;
    }
    return std::nullopt;
}

Simulator& Mesh::device(std::size_t node) {
    catchUp(node, nowMs_);
    return simulators_.use(*nodes_[node].simulator);
}

void Mesh::setLink(std::size_t a, std::size_t b, LinkRule rule) {
    air_.setLink(static_cast<uint32_t>(a), static_cast<uint32_t>(b), rule);
}

void Mesh::advance(uint32_t ms, std::optional<std::size_t> focused, bool focusedMovedItself) {
    const uint64_t target = nowMs_ + ms;
    while (!events_.empty() && events_.top().atMicros <= target * microsPerMs) {
        Event event = events_.top();
        events_.pop();
        if (event.kind == EventKind::Start) {
            start(event);
        } else {
            end(event, focused);
        }
    }
    nowMs_ = target;
    if (!focused) return;
    if (focusedMovedItself) {
        nodes_[*focused].deviceMs = target;
        noticeSends(static_cast<uint32_t>(*focused));
    } else {
        catchUp(*focused, target);
    }
    for (const Delivery& delivery : focusedDeliveries_) deliver(delivery.node, delivery.packet);
    focusedDeliveries_.clear();
}

void Mesh::schedule(uint32_t node, Packet packet, uint64_t atMicros) {
    if (startsWaiting_ >= mesh_limits::maxPacketsInFlight) {
        ++air_.log().dropped;
        return;
    }
    ++startsWaiting_;
    events_.push(Event{atMicros, order_++, EventKind::Start, node, 0, std::move(packet)});
}

void Mesh::start(Event& event) {
    Node& node = nodes_[event.node];
    // Half duplex: one packet at a time; the next waits for the end of the one on the air.
    if (event.atMicros < node.busyUntilMicros) {
        event.atMicros = node.busyUntilMicros;
        event.order = order_++;
        events_.push(std::move(event));
        return;
    }
    --startsWaiting_;
    if (!air_.isOn(event.node)) return;
    const uint32_t transmission = air_.transmit(event.node, event.packet, event.atMicros);
    node.busyUntilMicros = air_.log().transmissions[transmission].endMicros;
    events_.push(Event{node.busyUntilMicros, order_++, EventKind::End, event.node, transmission, {}});
}

void Mesh::end(const Event& event, std::optional<std::size_t> focused) {
    const std::size_t first = air_.log().receptions.size();
    air_.settle(event.transmission);
    for (std::size_t i = first; i < air_.log().receptions.size(); ++i) {
        Reception& reception = air_.log().receptions[i];
        if (reception.outcome != Outcome::Received) continue;
        const Packet& packet = air_.log().transmissions[reception.transmission].packet;
        reception.fresh = firstTime(nodes_[reception.node], packet.id);
        if (reception.fresh) heard(reception.node, packet, reception.atMicros, focused);
    }
}

bool Mesh::firstTime(Node& node, PacketId id) { return node.seen.insert(key(id)).second; }

void Mesh::heard(uint32_t index, const Packet& packet, uint64_t atMicros, std::optional<std::size_t> focused) {
    Node& node = nodes_[index];
    if (packet.hops < hopLimit_) {
        Packet forward = packet;
        forward.hops += 1;
        const uint64_t spread = forwardSpreadAirtimes * airtimeMicros(air_.radio(), forward.payloadBytes());
        schedule(index, std::move(forward), atMicros + random_.below(spread));
    }
    if (packet.advert()) return;
    switch (node.setup.kind) {
    case NodeKind::Device:
        if (focused && *focused == index) {
            focusedDeliveries_.push_back({index, packet});
        } else {
            catchUp(index, ceilMs(atMicros));
            deliver(index, packet);
        }
        return;
    case NodeKind::Bot: {
        if (!kibbus::sameChannelName(packet.channel.c_str(), node.setup.channel.c_str())) return;
        const std::string command = trimmedLower(packet.text);
        for (const BotAnswer& answer : node.setup.answers) {
            if (trimmedLower(answer.command) != command) continue;
            if (node.setup.missPpm > 0 && random_.chance(node.setup.missPpm)) return;
            Packet reply;
            reply.id = {index, node.nextNumber++};
            reply.channel = packet.channel;
            reply.sender = node.setup.name;
            reply.text = answer.reply;
            reply.answers = packet.id;
            firstTime(node, reply.id);
            schedule(index, std::move(reply), atMicros + uint64_t{node.setup.delayMs} * microsPerMs);
            return;
        }
        return;
    }
    case NodeKind::Relay:
        return;
    }
}

void Mesh::catchUp(std::size_t index, uint64_t toMs) {
    Node& node = nodes_[index];
    if (!node.simulator || toMs <= node.deviceMs) return;
    simulators_.use(*node.simulator).advance(static_cast<uint32_t>(toMs - node.deviceMs));
    node.deviceMs = toMs;
    noticeSends(static_cast<uint32_t>(index));
}

// Only a device that has a slot of the packet's channel reads it; the radio vouches for the
// transport, knowing the channel for the sender, and the answer names the query or not.
void Mesh::deliver(uint32_t index, const Packet& packet) {
    Node& node = nodes_[index];
    Simulator& sim = simulators_.use(*node.simulator);
    bool known = false;
    for (uint32_t slot = 0; slot < deviceChannelSlots && !known; ++slot) {
        known = kibbus::sameChannelName(packet.channel.c_str(), sim.simChannel(slot).c_str());
    }
    if (!known) return;
    const bool answersQuery = packet.answers && node.lastQuery && *packet.answers == *node.lastQuery;
    sim.receiveSimulated(packet.channel.c_str(), packet.sender.c_str(), packet.text.c_str(), true, true,
                         answersQuery);
}

void Mesh::noticeSends(uint32_t index) {
    Node& node = nodes_[index];
    Simulator& sim = simulators_.use(*node.simulator);
    const uint32_t sends = sim.simulatedSends();
    if (sends < node.sendsSeen) node.sendsSeen = 0;  // a RESET starts the device's count over
    while (node.sendsSeen != sends) {
        ++node.sendsSeen;
        Packet packet;
        packet.id = {index, node.nextNumber++};
        packet.sender = node.setup.name;
        packet.text = sim.lastSimulatedText();
        if (!packet.text.empty()) {
            packet.channel = sim.lastSimulatedChannel();
            node.lastQuery = packet.id;
        }
        firstTime(node, packet.id);
        schedule(index, std::move(packet), node.deviceMs * microsPerMs);
    }
}

}  // namespace mesh
