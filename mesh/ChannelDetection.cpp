#include "mesh/ChannelDetection.h"

#include "mesh/Airtime.h"

namespace mesh {

namespace {

constexpr uint64_t cadExtraChips = 32;

}  // namespace

uint64_t cadMicros(const RadioSettings& radio) {
    const uint64_t listening = ((uint64_t{1} << radio.spreadingFactor) + cadExtraChips) * 1000 /
                               static_cast<uint64_t>(radio.bandwidthKhz);
    return listening + symbolMicros(radio);
}

CadTiming cadTiming(const RadioSettings& radio, const ChannelRules& rules) {
    const uint64_t scan = cadMicros(radio);
    const uint64_t blind = rules.blindMilliSymbols ? symbolMicros(radio) * *rules.blindMilliSymbols / 1000 : scan;
    return {scan, blind, scan};
}

}  // namespace mesh
