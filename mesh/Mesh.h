#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "mesh/Air.h"
#include "mesh/MeshSetup.h"
#include "mesh/RecentPackets.h"
#include "mesh/Random.h"
#include "simulator/NodeSimulators.h"

// Devices, relays and bots on one simulated channel and one virtual clock. A device is a complete
// Simulator and is reached through its facade only: its sends are seen as simulatedSends rising,
// packets arrive as receiveSimulated with the evidence the radio gives.
namespace mesh {

class Mesh {
public:
    explicit Mesh(const MeshSetup& setup);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::size_t size() const { return nodes_.size(); }
    const NodeSetup& node(std::size_t index) const { return nodes_[index].setup; }
    std::optional<std::size_t> nodeNamed(const std::string& name) const;
    uint64_t nowMs() const { return nowMs_; }

    // A device's Simulator, brought up to the mesh's time; only for device nodes.
    Simulator& device(std::size_t node);

    // Moves the whole mesh on by ms. The focused device advances by exactly ms in one call (unless
    // it has already moved itself, as scripted MENU clicks do) and gets what reached it meanwhile at
    // the end; every other device advances only when a packet reaches it, in one step to its arrival.
    void advance(uint32_t ms, std::optional<std::size_t> focused, bool focusedMovedItself = false);

    void move(std::size_t node, Position to) { air_.move(static_cast<uint32_t>(node), to); }
    void setLink(std::size_t a, std::size_t b, LinkRule rule);
    // An off node's radio is silent and deaf: what it would send is dropped, nothing reaches it. A
    // device's screen goes on running; only its radio is off.
    void switchNode(std::size_t node, bool on) { air_.switchNode(static_cast<uint32_t>(node), on); }
    // Where the nodes stand and who hears whom, for the maps of the window and the page.
    const Air& air() const { return air_; }

    const RadioLog& log() const { return air_.log(); }
    // For a front end that writes the log as it grows and lets go of what it wrote.
    RadioLog& log() { return air_.log(); }
    const RadioSettings& radio() const { return air_.radio(); }
    const DutyCycle& dutyCycle() const { return duty_; }
    // How a node's own adverts and chatter are spread in time: the mesh's, or its own.
    const Traffic& trafficOf(std::size_t node) const { return nodes_[node].traffic; }
    // Managed flooding: forwards called off because another node's rebroadcast came first.
    uint64_t cancelledForwards() const { return cancelledForwards_; }

private:
    struct Node {
        NodeSetup setup;
        std::optional<std::size_t> simulator;  // devices only
        uint64_t deviceMs = 0;                 // how far the device's own clock has been advanced
        uint32_t sendsSeen = 0;                // of the device's counters: what the mesh has taken up
        uint32_t advertsSeen = 0;
        uint32_t discoveriesSeen = 0;
        uint32_t refusalsSeen = 0;
        uint32_t nextNumber = 1;
        std::optional<PacketId> lastQuery;     // the device's latest channel message
        uint64_t busyUntilMicros = 0;
        std::size_t queued = 0;                // packets waiting in its radio queue
        RecentPackets seen;                    // packets heard or sent lately, for dropping the copies
        Traffic traffic;                       // of its adverts and chatter
        uint32_t dutyQueued = 0;               // its sends waiting for the duty cycle
        std::vector<PacketId> waitingForwards; // managed flooding: forwards not yet on the air
    };

    // Periodic: a node's own advert or chatter is due; it goes out, and comes again everyMs later.
    enum class EventKind { Start, End, Periodic };
    struct Event {
        uint64_t atMicros;
        uint64_t order;  // ties keep the order they were made in
        EventKind kind;
        uint32_t node;   // Start: the sender; Periodic: the node whose packet is due
        uint32_t transmission;  // End: index in the log
        Packet packet;   // Start: what goes on the air; Periodic: what to send, before it is numbered
        uint32_t everyMs = 0;  // Periodic
        bool scanned = false;  // Start with channel activity detection: its scan ends now
        bool dutyQueued = false;  // Start: waiting for the node's duty cycle
        bool operator>(const Event& other) const {
            return atMicros != other.atMicros ? atMicros > other.atMicros : order > other.order;
        }
    };
    // What a device's radio hands it: a transmission it sent or one it received intact (fresh: the
    // first copy it got), by its number in the log, which keeps it at least until the note is read.
    struct RadioNote {
        uint32_t node;
        uint32_t transmission;
        bool sent;
        bool fresh;
    };

    std::vector<Node> nodes_;
    NodeSimulators simulators_;
    Air air_;
    Random random_;
    Random backoff_;  // listen-before-talk waits and periodic advert offsets, apart from the forwards
    Random traffic_;  // jittered and Poisson intervals, so that exact ones draw nothing and stay as they were
    uint32_t hopLimit_;
    bool listenBeforeTalk_;
    ChannelRules channel_;
    DutyCycle duty_;
    Flooding flooding_;
    uint64_t cancelledForwards_ = 0;
    uint64_t nowMs_ = 0;
    uint64_t order_ = 0;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    std::vector<RadioNote> focusedNotes_;

    Simulator& use(std::size_t node);
    void every(uint32_t node, uint32_t everyMs, Packet packet);
    void originate(uint32_t node, Packet packet, uint64_t atMicros);
    void schedule(uint32_t node, Packet packet, uint64_t atMicros);
    void drop(uint32_t node, uint64_t atMicros, DropReason reason, PacketKind kind, std::optional<Packet> packet);
    void start(Event& event, std::optional<std::size_t> focused);
    bool waitsForTheChannel(Event& event);
    bool waitsForTheDutyCycle(Event& event);
    void later(Event& event, uint64_t atMicros);
    void end(const Event& event, std::optional<std::size_t> focused);
    void heard(uint32_t node, const Packet& packet, const Reception& reception);
    bool calledOff(const Event& event);
    bool firstTime(Node& node, PacketId id);
    void catchUp(std::size_t node, uint64_t toMs);
    void tell(const RadioNote& note, uint64_t atMicros, std::optional<std::size_t> focused);
    void deliver(const RadioNote& note);
    void noticeSends(uint32_t node);
};

}  // namespace mesh
