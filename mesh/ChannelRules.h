#pragma once

#include <cstdint>
#include <optional>

// How the shared channel treats overlapping packets and listening nodes, beyond the airtime and the
// path loss. Every rule has an off position that is the channel as it was before the rule existed.
namespace mesh {

// Pairwise: a packet survives when it is the capture margin above each overlapping packet on its
// own. Sum: above the sum, in milliwatts, of all packets on the air with it at the worst moment.
enum class InterferenceRule { Pairwise, Sum };

// Ideal: a node about to send hears any packet on the air at once. Cad: it runs the modem's channel
// activity detection, which sees a packet only after it has been on the air for a blind window.
enum class ChannelDetection { Ideal, Cad };

struct ChannelRules {
    InterferenceRule interference = InterferenceRule::Pairwise;
    // An interferer that ends within this many of the wanted packet's first preamble symbols does
    // not destroy it (the receiver locks on later in the preamble); 0: every overlap counts.
    int preambleGraceSymbols = 0;
    ChannelDetection detection = ChannelDetection::Ideal;
    // Cad: how long a packet must have been on the air before the detection sees it, in thousandths
    // of a symbol (none: the modem's CAD duration), and the contention window in CAD slots.
    std::optional<uint32_t> blindMilliSymbols;
    uint32_t contentionSlots = 8;
    // Log-normal shadowing: the standard deviation of each link's offset, in hundredths of a dB; 0: none.
    uint32_t shadowingSigmaCentiDb = 0;
};

}  // namespace mesh
