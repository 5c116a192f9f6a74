#include "mesh/Mesh.h"

#include <algorithm>
#include <cctype>

#include "device/messaging/ChannelName.h"
#include "mesh/Airtime.h"
#include "mesh/ChannelDetection.h"

namespace mesh {

namespace {

constexpr uint64_t microsPerMs = 1000;
// A forward waits a seeded time of up to this many airtimes of its packet, so that neighbours
// that heard the same packet seldom answer at once.
constexpr uint64_t forwardSpreadAirtimes = 3;
// The channel's own loss draws come from a stream of their own, so forwards do not shift them.
constexpr uint64_t lossStream = 0x6C6F7373;
constexpr uint64_t backoffStream = 0x77616974;
constexpr uint64_t trafficStream = 0x74726166;
constexpr uint32_t deviceChannelSlots = 8;

uint64_t ceilMs(uint64_t micros) { return (micros + microsPerMs - 1) / microsPerMs; }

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
    : air_(setup.radio, positionsOf(setup), setup.lossPpm, setup.seed ^ lossStream, setup.channel),
      random_(setup.seed),
      backoff_(setup.seed ^ backoffStream),
      traffic_(setup.seed ^ trafficStream),
      hopLimit_(setup.hopLimit),
      listenBeforeTalk_(setup.listenBeforeTalk),
      channel_(setup.channel),
      flooding_(setup.flooding) {
    if (const auto band = subBandOf(setup.dutyCycle.region, setup.radio.frequencyMhz, setup.radio.bandwidthKhz);
        band && setup.dutyCycle.mode != DutyCycleMode::Off) {
        duty_ = DutyCycle(setup.nodes.size(), band->limitPpm, setup.dutyCycle.mode);
    }
    for (const NodeSetup& nodeSetup : setup.nodes) {
        const auto index = static_cast<uint32_t>(nodes_.size());
        RadioSettings own = setup.radio;
        own.powerDbm = nodeSetup.powerDbm.value_or(own.powerDbm);
        own.spreadingFactor = nodeSetup.spreadingFactor.value_or(own.spreadingFactor);
        air_.setRadioOf(index, own);
        Node node;
        node.setup = nodeSetup;
        node.traffic = {nodeSetup.trafficPattern.value_or(setup.traffic.pattern),
                        nodeSetup.jitterPpm.value_or(setup.traffic.jitterPpm)};
        nodes_.push_back(std::move(node));
        if (nodeSetup.kind == NodeKind::Device) {
            nodes_.back().simulator = simulators_.add();
            Simulator& sim = simulators_.use(*nodes_.back().simulator);
            sim.setSimRadio(own.frequencyMhz, own.spreadingFactor, own.bandwidthKhz, own.codingRate, own.powerDbm);
            for (uint32_t slot = 0; slot < deviceChannelSlots; ++slot) {
                sim.setSimChannel(slot, slot < nodeSetup.channels.size() ? nodeSetup.channels[slot].c_str() : "");
            }
            sim.render();
        }
        if (nodeSetup.advertEveryMs > 0) {
            Packet advert;
            advert.kind = PacketKind::Advert;
            every(index, nodeSetup.advertEveryMs, std::move(advert));
        }
        if (nodeSetup.chatter) {
            Packet message;
            message.channel = nodeSetup.chatter->channel;
            message.text = nodeSetup.chatter->text;
            every(index, nodeSetup.chatter->everyMs, std::move(message));
        }
    }
    for (const LinkSetup& link : setup.links) air_.setLink(link.a, link.b, link.rule);
}

// The first one at a seeded moment within the first interval, so that nodes do not all send at once;
// a Poisson node's first one, like each later one, after an exponential wait. The phase is drawn for
// a Poisson node too, so that switching one node's traffic moves no other node's phase.
void Mesh::every(uint32_t node, uint32_t everyMs, Packet packet) {
    const uint64_t everyMicros = uint64_t{everyMs} * microsPerMs;
    const Traffic& traffic = nodes_[node].traffic;
    const uint64_t phase = backoff_.below(everyMicros);
    const uint64_t first =
        traffic.pattern == TrafficPattern::Poisson ? nextIntervalMicros(traffic, everyMicros, traffic_) : phase;
    events_.push(Event{first, order_++, EventKind::Periodic, node, 0, std::move(packet), everyMs});
}

std::optional<std::size_t> Mesh::nodeNamed(const std::string& name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].setup.name == name) return i;
    }
    return std::nullopt;
}

Simulator& Mesh::device(std::size_t node) {
    catchUp(node, nowMs_);
    return use(node);
}

// The device's statics in place, with its radio as the mesh has it: a RESET on the device switches
// its radio on again, so the mesh says it each time.
Simulator& Mesh::use(std::size_t node) {
    Simulator& sim = simulators_.use(*nodes_[node].simulator);
    sim.setSimRadioOff(!air_.isOn(static_cast<uint32_t>(node)));
    return sim;
}

void Mesh::setLink(std::size_t a, std::size_t b, LinkRule rule) {
    air_.setLink(static_cast<uint32_t>(a), static_cast<uint32_t>(b), rule);
}

void Mesh::advance(uint32_t ms, std::optional<std::size_t> focused, bool focusedMovedItself) {
    const uint64_t target = nowMs_ + ms;
    while (!events_.empty() && events_.top().atMicros <= target * microsPerMs) {
        Event event = events_.top();
        events_.pop();
        switch (event.kind) {
        case EventKind::Start: start(event, focused); break;
        case EventKind::End: end(event, focused); break;
        case EventKind::Periodic:
            originate(event.node, event.packet, event.atMicros);
            event.atMicros +=
                nextIntervalMicros(nodes_[event.node].traffic, uint64_t{event.everyMs} * microsPerMs, traffic_);
            event.order = order_++;
            events_.push(std::move(event));
            break;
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
    for (const RadioNote& note : focusedNotes_) deliver(note);
    focusedNotes_.clear();
}

// A packet of the node's own: numbered, known to it already, sent under its name.
void Mesh::originate(uint32_t index, Packet packet, uint64_t atMicros) {
    Node& node = nodes_[index];
    packet.id = {index, node.nextNumber++};
    packet.sender = node.setup.name;
    firstTime(node, packet.id);
    schedule(index, std::move(packet), atMicros);
}

void Mesh::schedule(uint32_t node, Packet packet, uint64_t atMicros) {
    if (nodes_[node].queued >= mesh_limits::radioQueuePackets) {
        std::erase(nodes_[node].waitingForwards, packet.id);
        drop(node, atMicros, DropReason::InFlight, packet.kind, std::move(packet));
        return;
    }
    ++nodes_[node].queued;
    events_.push(Event{atMicros, order_++, EventKind::Start, node, 0, std::move(packet)});
}

void Mesh::drop(uint32_t node, uint64_t atMicros, DropReason reason, PacketKind kind, std::optional<Packet> packet) {
    RadioLog& log = air_.log();
    log.drops.push_back({node, atMicros, reason, kind, std::move(packet)});
    log.dropped.count(reason);
}

void Mesh::start(Event& event, std::optional<std::size_t> focused) {
    Node& node = nodes_[event.node];
    if (flooding_ == Flooding::Managed && calledOff(event)) return;
    // Half duplex: one packet at a time; the next waits for the end of the one on the air.
    if (event.atMicros < node.busyUntilMicros) {
        event.scanned = false;
        later(event, node.busyUntilMicros);
        return;
    }
    if (air_.isOn(event.node) && duty_.enforces() && waitsForTheDutyCycle(event)) return;
    if (air_.isOn(event.node) && listenBeforeTalk_ && waitsForTheChannel(event)) return;
    --node.queued;
    if (event.dutyQueued) --node.dutyQueued;  // its radio went off while it waited
    if (flooding_ == Flooding::Managed) std::erase(node.waitingForwards, event.packet.id);
    if (!air_.isOn(event.node)) {
        drop(event.node, event.atMicros, DropReason::RadioOff, event.packet.kind, std::move(event.packet));
        return;
    }
    const uint32_t transmission = air_.transmit(event.node, event.packet, event.atMicros);
    node.busyUntilMicros = air_.log().transmissions[transmission].endMicros;
    duty_.sent(event.node, event.atMicros, node.busyUntilMicros);
    events_.push(Event{node.busyUntilMicros, order_++, EventKind::End, event.node, transmission, {}});
    tell({event.node, transmission, true, false}, event.atMicros, focused);
}

// Managed flooding: a forward whose packet another node rebroadcast meanwhile is not sent; one that
// goes out leaves the node's waiting list.
bool Mesh::calledOff(const Event& event) {
    Node& node = nodes_[event.node];
    if (event.packet.id.origin == event.node || event.packet.hops == 0) return false;
    const auto waiting = std::find(node.waitingForwards.begin(), node.waitingForwards.end(), event.packet.id);
    if (waiting != node.waitingForwards.end()) return false;
    --node.queued;
    if (event.dutyQueued) --node.dutyQueued;
    ++cancelledForwards_;
    return true;
}

// Listen before talk; true when the send was put off. Ideal: a node that hears the channel busy
// waits until it is free, then a seeded back-off of up to one airtime, so that the waiting nodes
// seldom start together. Cad: the node scans first and sees only packets past the blind window; on
// a busy channel it backs off a seeded number of slots of the contention window and scans again.
bool Mesh::waitsForTheChannel(Event& event) {
    const RadioSettings& radio = air_.radioOf(event.node);
    if (channel_.detection == ChannelDetection::Ideal) {
        const auto freeAt = air_.busyUntil(event.node, event.atMicros);
        if (freeAt) later(event, *freeAt + backoff_.below(airtimeMicros(radio, event.packet.payloadBytes())));
        return freeAt.has_value();
    }
    const CadTiming cad = cadTiming(radio, channel_);
    if (!event.scanned) {
        event.scanned = true;
        later(event, event.atMicros + cad.scanMicros);
        return true;
    }
    if (!air_.detects(event.node, event.atMicros - cad.scanMicros, event.atMicros, cad.blindMicros)) return false;
    event.scanned = false;
    later(event, event.atMicros + cad.slotMicros * (1 + backoff_.below(channel_.contentionSlots)));
    return true;
}

// An enforced duty cycle: a send that would take the node over its share of the last hour waits
// until enough of that hour's air time has left the window; while the node's queue of such sends is
// full, a new one is dropped.
bool Mesh::waitsForTheDutyCycle(Event& event) {
    Node& node = nodes_[event.node];
    const uint64_t airtime = airtimeMicros(air_.radioOf(event.node), event.packet.payloadBytes());
    const uint64_t at = duty_.earliestStart(event.node, event.atMicros, airtime);
    if (at == event.atMicros) {
        if (event.dutyQueued) --node.dutyQueued;
        event.dutyQueued = false;
        return false;
    }
    if (!event.dutyQueued) {
        if (node.dutyQueued >= mesh_limits::maxDutyCycleQueue || at == UINT64_MAX) {
            --node.queued;
            std::erase(node.waitingForwards, event.packet.id);
            drop(event.node, event.atMicros, DropReason::DutyCycle, event.packet.kind, std::move(event.packet));
            return true;
        }
        event.dutyQueued = true;
        ++node.dutyQueued;
    }
    event.scanned = false;
    later(event, at);
    return true;
}

void Mesh::later(Event& event, uint64_t atMicros) {
    event.atMicros = atMicros;
    event.order = order_++;
    events_.push(std::move(event));
}

void Mesh::end(const Event& event, std::optional<std::size_t> focused) {
    const std::size_t first = air_.log().receptions.size();
    air_.settle(event.transmission);
    for (std::size_t i = first; i < air_.log().receptions.size(); ++i) {
        Reception& reception = air_.log().receptions[i];
        const Packet& packet = air_.log().transmissions[reception.transmission].packet;
        Node& node = nodes_[reception.node];
        if (reception.outcome != Outcome::Received) {
            reception.fresh = !node.seen.contains(packet.id);
            continue;
        }
        reception.fresh = firstTime(node, packet.id);
        if (reception.fresh) heard(reception.node, packet, reception);
        if (!reception.fresh) std::erase(node.waitingForwards, packet.id);  // someone else forwarded it
        tell({reception.node, reception.transmission, false, reception.fresh}, reception.atMicros, focused);
    }
}

bool Mesh::firstTime(Node& node, PacketId id) { return node.seen.remember(id); }

// What a node does with a packet it heard for the first time: forward it, and as a bot answer a
// command, as a relay answer a discovery request. Devices get their packets through tell().
void Mesh::heard(uint32_t index, const Packet& packet, const Reception& reception) {
    Node& node = nodes_[index];
    const uint64_t atMicros = reception.atMicros;
    if (!packet.direct && packet.hops < hopLimit_) {
        Packet forward = packet;
        forward.hops += 1;
        const uint64_t airtime = airtimeMicros(air_.radioOf(index), forward.payloadBytes());
        uint64_t delay = 0;
        if (flooding_ == Flooding::Managed) {
            delay = managedForwardDelayMicros(reception.snrCentiDb, airtime, random_);
            node.waitingForwards.push_back(packet.id);
        } else {
            delay = random_.below(forwardSpreadAirtimes * airtime);
        }
        schedule(index, std::move(forward), atMicros + delay);
    }
    if (packet.kind == PacketKind::Discovery && node.setup.kind == NodeKind::Relay) {
        Packet advert;
        advert.kind = PacketKind::Advert;
        advert.direct = true;
        const uint64_t spread = forwardSpreadAirtimes * airtimeMicros(air_.radioOf(index), packetHeaderBytes);
        originate(index, std::move(advert), atMicros + random_.below(spread));
        return;
    }
    if (packet.kind != PacketKind::Message || node.setup.kind != NodeKind::Bot) return;
    if (!kibbus::sameChannelName(packet.channel.c_str(), node.setup.channel.c_str())) return;
    const std::string command = trimmedLower(packet.text);
    for (const BotAnswer& answer : node.setup.answers) {
        if (trimmedLower(answer.command) != command) continue;
        if (node.setup.missPpm > 0 && random_.chance(node.setup.missPpm)) return;
        Packet reply;
        reply.channel = packet.channel;
        reply.text = answer.reply;
        reply.answers = packet.id;
        originate(index, std::move(reply), atMicros + uint64_t{node.setup.delayMs} * microsPerMs);
        return;
    }
}

void Mesh::catchUp(std::size_t index, uint64_t toMs) {
    Node& node = nodes_[index];
    if (!node.simulator || toMs <= node.deviceMs) return;
    use(index).advance(static_cast<uint32_t>(toMs - node.deviceMs));
    node.deviceMs = toMs;
    noticeSends(static_cast<uint32_t>(index));
}

// A device hears of its radio at the packet's time; the device the steps act on moves itself in
// ticks, so it is told at the end of the current one.
void Mesh::tell(const RadioNote& note, uint64_t atMicros, std::optional<std::size_t> focused) {
    if (!nodes_[note.node].simulator) return;
    if (focused && *focused == note.node) {
        focusedNotes_.push_back(note);
        return;
    }
    catchUp(note.node, ceilMs(atMicros));
    deliver(note);
}

// Every packet counts on the device's radio. A first copy of an advert enters its Recent adverts;
// a first copy of a message reaches its UI only when the device has a slot of that channel: the
// radio vouches for the transport, knowing the channel for the sender, and the answer names the
// query or not. Nothing is drawn here: a device's frame is drawn when someone looks at it (a step,
// the window, the page).
void Mesh::deliver(const RadioNote& note) {
    Node& node = nodes_[note.node];
    Simulator& sim = use(note.node);
    const Packet& packet = air_.log().transmissions[note.transmission].packet;
    if (note.sent) {
        sim.applyEvent(Simulator::TxPacket);
        return;
    }
    if (note.fresh && packet.kind == PacketKind::Advert) {
        sim.receiveAdvert(packet.sender.c_str());
        return;
    }
    bool known = false;
    if (note.fresh && packet.kind == PacketKind::Message) {
        for (uint32_t slot = 0; slot < deviceChannelSlots && !known; ++slot) {
            known = kibbus::sameChannelName(packet.channel.c_str(), sim.simChannel(slot).c_str());
        }
    }
    if (!known) {
        sim.applyEvent(Simulator::RxPacket);
        return;
    }
    const bool answersQuery = packet.answers && node.lastQuery && *packet.answers == *node.lastQuery;
    sim.takeReception(packet.channel.c_str(), packet.sender.c_str(), packet.text.c_str(), true, true, answersQuery);
}

// The device's counters rose: each new advert, discovery request and message goes on the air
// (several messages in one look share the last text, as the device keeps only that); each message
// its switched-off radio refused is logged as dropped.
void Mesh::noticeSends(uint32_t index) {
    Node& node = nodes_[index];
    Simulator& sim = use(index);
    const uint32_t sends = sim.simulatedSends();
    const uint32_t adverts = sim.simulatedAdverts();
    const uint32_t discoveries = sim.simulatedDiscoveries();
    const uint32_t refusals = sim.refusedSends();
    if (sends < node.sendsSeen || adverts < node.advertsSeen || discoveries < node.discoveriesSeen ||
        refusals < node.refusalsSeen) {
        node.sendsSeen = node.advertsSeen = node.discoveriesSeen = node.refusalsSeen = 0;  // a RESET starts over
    }
    const uint64_t at = node.deviceMs * microsPerMs;
    for (; node.advertsSeen < adverts; ++node.advertsSeen, ++node.sendsSeen) {
        Packet advert;
        advert.kind = PacketKind::Advert;
        originate(index, std::move(advert), at);
    }
    for (; node.discoveriesSeen < discoveries; ++node.discoveriesSeen, ++node.sendsSeen) {
        Packet request;
        request.kind = PacketKind::Discovery;
        request.direct = true;
        originate(index, std::move(request), at);
    }
    for (; node.sendsSeen < sends; ++node.sendsSeen) {
        Packet message;
        message.channel = sim.lastSimulatedChannel();
        message.text = sim.lastSimulatedText();
        originate(index, std::move(message), at);
        node.lastQuery = PacketId{index, node.nextNumber - 1};
    }
    for (; node.refusalsSeen < refusals; ++node.refusalsSeen) drop(index, at, DropReason::RadioOff, PacketKind::Message, {});
}

}  // namespace mesh
