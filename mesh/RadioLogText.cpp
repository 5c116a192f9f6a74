#include "mesh/RadioLogText.h"

#include "mesh/RadioLogLines.h"
#include "mesh/RadioLogStream.h"
#include "mesh/TimelineTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mesh {

namespace {

std::string xmlText(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '&': result += "&amp;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

constexpr int labelWidth = 90;
constexpr int plotWidth = timelinePlotPixels;
constexpr int rightRoom = 30;  // half the widest axis label, so that the last one is not cut
constexpr int rowHeight = 26;
constexpr int axisHeight = 22;
constexpr int tickDistance = 80;

std::string decimal(double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%.1f", value);
    return number;
}

// Where a moment and a node's row stand in the picture of the span shown.
struct TimelinePlot {
    uint64_t from;
    uint64_t to;

    double x(uint64_t micros) const {
        const uint64_t within = std::clamp(micros, from, to);
        return labelWidth + static_cast<double>(within - from) * plotWidth / static_cast<double>(to - from);
    }
    bool shows(uint64_t start, uint64_t end) const { return end >= from && start <= to; }
    static int rowTop(uint32_t node) { return axisHeight + rowHeight * static_cast<int>(node); }
};

std::string axis(const TimelinePlot& plot, int height) {
    std::string svg;
    for (const TimelineTick& tick : timelineTicks(plot.from, plot.to, plotWidth / tickDistance + 1)) {
        const std::string at = decimal(plot.x(tick.micros));
        svg += "<line x1=\"" + at + "\" y1=\"" + std::to_string(axisHeight - 4) + "\" x2=\"" + at + "\" y2=\"" +
               std::to_string(height) + "\" stroke=\"#ddd\"/><text class=\"tick\" x=\"" + at +
               "\" y=\"12\" text-anchor=\"middle\" fill=\"#666\">" + tick.label + "</text>";
    }
    return svg;
}

// What a long run let go, as one shaded cell per node and span: darker for more traffic.
std::string summaryCells(const TimelineSummary& summary, const std::vector<std::string>& names, const TimelinePlot& plot) {
    std::string svg;
    char text[200];
    for (const auto& [key, cell] : summary.cells) {
        const auto [span, node] = key;
        const uint64_t from = span * summary.spanMicros;
        if (!plot.shows(from, from + summary.spanMicros)) continue;
        const uint32_t all = cell.sent + cell.forwarded + cell.received + cell.failed;
        const double shade = std::min(1.0, 0.15 + 0.2 * std::log10(1.0 + all));
        std::snprintf(text, sizeof text, "<rect class=\"span\" x=\"%.1f\" y=\"%d\" width=\"%.1f\" height=\"18\" "
                      "fill=\"#2a6fdb\" fill-opacity=\"%.2f\"><title>", plot.x(from), TimelinePlot::rowTop(node) + 2,
                      std::max(1.0, plot.x(from + summary.spanMicros) - plot.x(from)), shade);
        svg += text;
        std::snprintf(text, sizeof text, ": %u sent, %u forwarded, %u received, %u failed from %.0f s to %.0f s", cell.sent,
                      cell.forwarded, cell.received, cell.failed, static_cast<double>(from) / 1e6,
                      static_cast<double>(from + summary.spanMicros) / 1e6);
        svg += xmlText(names[node]) + text + "</title></rect>";
    }
    return svg;
}

std::string transmissionBars(const TimelinePicture& picture, const TimelinePlot& plot) {
    const std::vector<std::string>& names = picture.names;
    std::string svg;
    for (const ShownTransmission& t : picture.sent) {
        if (!plot.shows(t.startMicros, t.endMicros)) continue;
        const double left = plot.x(t.startMicros);
        const double width = std::max(1.0, plot.x(t.endMicros) - left);
        svg += "<rect class=\"tx\" x=\"" + decimal(left) + "\" y=\"" + std::to_string(TimelinePlot::rowTop(t.node) + 4) +
               "\" width=\"" + decimal(width) + "\" height=\"12\" fill=\"" + (t.hops == 0 ? "#2a6fdb" : "#8fb3ee") +
               "\"><title>" + xmlText(names[t.node] + " sends " + names[t.origin] + " #" + std::to_string(t.number) +
                                      " (hop " + std::to_string(t.hops) + ") " + t.content) +
               "</title></rect>";
    }
    return svg;
}

std::string receptionMarks(const TimelinePicture& picture, const TimelinePlot& plot) {
    const std::vector<std::string>& names = picture.names;
    std::string svg;
    for (const ShownReception& r : picture.heard) {
        if (!plot.shows(r.atMicros, r.atMicros)) continue;
        const char* colour = r.outcome == Outcome::Received ? (r.fresh ? "#1a9b3c" : "#999")
                             : r.outcome == Outcome::Collision ? "#d22"
                             : r.outcome == Outcome::HalfDuplex ? "#e88a00"
                                                                : "#8a2be2";
        const std::string what = r.outcome == Outcome::Received && !r.fresh ? std::string("duplicate")
                                                                            : std::string(outcomeName(r.outcome));
        svg += "<path class=\"rx\" d=\"M" + decimal(plot.x(r.atMicros)) + " " +
               std::to_string(TimelinePlot::rowTop(r.node) + 18) + "l-4 6h8z\" fill=\"" + colour + "\"><title>" +
               xmlText(names[r.node] + ": " + what + " from " + names[r.from] + ", " + dbmText(r.power) + " dBm") +
               "</title></path>";
    }
    return svg;
}

}  // namespace

std::string radioLogJsonLines(const RadioLog& log, const std::vector<std::string>& names) {
    std::string lines;
    RadioLogStream(names, [&](const std::string& line) { lines += line; }).finish(log);
    return lines;
}

std::string radioTimelineSvg(const RadioLog& log, const std::vector<std::string>& names, uint64_t endMs) {
    return radioTimelineSvg(timelinePicture(log, names, endMs));
}

std::string radioTimelineSvg(const RadioLog& log, const std::vector<std::string>& names, TimeSpan shown) {
    return radioTimelineSvg(timelinePicture(log, names, 0), shown);
}

std::string radioTimelineSvg(const TimelinePicture& picture) { return radioTimelineSvg(picture, {0, picture.runMicros}); }

std::string radioTimelineSvg(const TimelinePicture& picture, TimeSpan shown) {
    const std::vector<std::string>& names = picture.names;
    const int height = axisHeight + rowHeight * static_cast<int>(names.size()) + 4;
    const TimelinePlot plot{shown.fromMicros, std::max(shown.toMicros, shown.fromMicros + 1)};
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"timeline\" width=\"" +
                      std::to_string(labelWidth + plotWidth + rightRoom) + "\" height=\"" + std::to_string(height) +
                      "\" font-family=\"sans-serif\" font-size=\"11\">";
    svg += axis(plot, height);
    svg += summaryCells(picture.summary, names, plot);
    for (uint32_t node = 0; node < names.size(); ++node) {
        svg += "<text x=\"4\" y=\"" + std::to_string(TimelinePlot::rowTop(node) + 16) + "\">" + xmlText(names[node]) +
               "</text>";
    }
    svg += transmissionBars(picture, plot);
    svg += receptionMarks(picture, plot);
    return svg + "</svg>";
}

}  // namespace mesh
