#include "runner/AirtimeReport.h"

#include <algorithm>
#include <cstdio>

#include "runner/Markup.h"

namespace runner {

namespace {

constexpr size_t mostWarnedNodes = 10;  // a city over its limit stays readable on the console

std::string percent(uint64_t ppm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", static_cast<double>(ppm) / 10000.0);
    return text;
}

// "10 %", "0.1 %": a limit as the regulations write it.
std::string limitText(uint64_t ppm) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %%", static_cast<double>(ppm) / 10000.0);
    return text;
}

}  // namespace

std::optional<RecordedAirtime> recordedAirtime(const scenario::MeshOutcome& mesh) {
    const mesh::DutyCycle& duty = mesh.dutyCycle;
    if (!duty.counts()) return std::nullopt;
    const uint64_t hourMicros = mesh::dutyCycleWindowMicros;
    const uint64_t hours = std::max<uint64_t>(1, (mesh.endMs * 1000 + hourMicros - 1) / hourMicros);
    RecordedAirtime airtime{duty.limitPpm(), duty.enforces(), {}};
    for (size_t node = 0; node < mesh.names.size(); ++node) {
        const auto& byHour = duty.airtimeByHour()[node];
        std::vector<uint64_t>& shares = airtime.ppmByHour.emplace_back();
        for (uint64_t hour = 0; hour < hours; ++hour) {
            const auto found = byHour.find(hour);
            shares.push_back((found == byHour.end() ? 0 : found->second) * 1000000 / hourMicros);
        }
    }
    return airtime;
}

std::string airtimeTable(const std::vector<std::string>& names, const RecordedAirtime& airtime) {
    const size_t hours = airtime.ppmByHour.empty() ? 0 : airtime.ppmByHour.front().size();
    std::string html = "<h4>Air time per hour (duty cycle " + limitText(airtime.limitPpm) + ", " +
                       (airtime.enforced ? "enforced" : "warned") + ")</h4>\n<table class=\"airtime\"><tr><th>Node</th>";
    for (size_t hour = 0; hour < hours; ++hour) html += "<th>hour " + std::to_string(hour + 1) + "</th>";
    html += "</tr>\n";
    for (size_t node = 0; node < names.size() && node < airtime.ppmByHour.size(); ++node) {
        html += "<tr><td>" + escapeMarkup(names[node]) + "</td>";
        for (const uint64_t ppm : airtime.ppmByHour[node])
            html += std::string("<td") + (ppm > airtime.limitPpm ? " class=\"over\"" : "") + ">" + percent(ppm) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string dutyCycleWarnings(const scenario::MeshOutcome& mesh) {
    std::string lines;
    const auto& over = mesh.dutyCycle.overLimit();
    size_t named = 0;
    const auto overall =
        static_cast<size_t>(std::count_if(over.begin(), over.end(), [](const auto& o) { return o.has_value(); }));
    for (size_t node = 0; node < over.size(); ++node) {
        if (!over[node]) continue;
        if (named++ == mostWarnedNodes) {
            return lines + "     and " + std::to_string(overall - mostWarnedNodes) +
                   " more nodes over the limit (the report's air time table shows each)\n";
        }
        char text[200];
        std::snprintf(text, sizeof text, " went over the %s duty cycle at %.1f s (%s of an hour at most)\n",
                      limitText(mesh.dutyCycle.limitPpm()).c_str(), static_cast<double>(over[node]->firstAtMicros) / 1e6,
                      percent(over[node]->peakPpm).c_str());
        lines += "     " + mesh.names[node] + text;
    }
    return lines;
}

}  // namespace runner
