#include "desktop/mesh/NodeReadout.h"

#include <cstdio>

namespace {

// "10 %", "0,1 %", "1,23 %": with the decimal comma, as the window writes numbers.
std::string percentText(uint32_t ppm, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f %%", decimals, static_cast<double>(ppm) / 10000.0);
    std::string result = text;
    for (char& c : result) c = c == '.' ? ',' : c;
    return result;
}

std::string limitText(uint32_t ppm) { return percentText(ppm, ppm % 10000 == 0 ? 0 : 1); }

}  // namespace

std::string channelReadout(const mesh::Mesh& mesh, uint32_t node) {
    const mesh::NodeSetup& setup = mesh.node(node);
    std::string text;
    if (setup.advertEveryMs > 0 || setup.chatter) {
        const mesh::Traffic& traffic = mesh.trafficOf(node);
        if (traffic.pattern == mesh::TrafficPattern::Poisson) text += " \u00b7 Poisson";
        else if (traffic.jitterPpm > 0) text += " \u00b7 Jitter " + limitText(traffic.jitterPpm);
    }
    const mesh::DutyCycle& duty = mesh.dutyCycle();
    if (duty.counts()) {
        const uint32_t share = duty.lastHourPpm(node, mesh.nowMs() * 1000);
        text += " \u00b7 Sendezeit " + percentText(share, 2) + " der letzten Stunde (Grenze " + limitText(duty.limitPpm()) + ")";
    }
    return text;
}
