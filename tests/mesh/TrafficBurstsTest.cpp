// The report's closer timelines: which stretches of traffic get one, and how the timeline's axis
// reads over the whole run and over a stretch.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "mesh/RadioLogText.h"
#include "mesh/TrafficBursts.h"

namespace {

constexpr uint64_t ms = 1000;

// Transmissions of 40 ms (a short packet at SF7) from node 0, starting at the given milliseconds.
mesh::RadioLog sendsAt(const std::vector<uint64_t>& startsMs, uint64_t airtimeMs = 40) {
    mesh::RadioLog log;
    for (const uint64_t start : startsMs) {
        mesh::Transmission t;
        t.packet.id = {0, static_cast<uint32_t>(log.transmissions.size() + 1)};
        t.startMicros = start * ms;
        t.endMicros = (start + airtimeMs) * ms;
        log.transmissions.push_back(t);
    }
    return log;
}

std::vector<uint64_t> every(uint64_t fromMs, uint64_t stepMs, uint64_t toMs) {
    std::vector<uint64_t> starts;
    for (uint64_t at = fromMs; at <= toMs; at += stepMs) starts.push_back(at);
    return starts;
}

std::vector<uint64_t> joined(std::vector<uint64_t> a, const std::vector<uint64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TrafficBursts, AStretchGetsACloserTimelineWhereTheWholeRunDrawsItTooThin) {
    struct Case {
        const char* what;
        mesh::RadioLog log;
        uint64_t runMs;
        std::vector<mesh::TimeSpan> expected;
    };
    const Case cases[] = {
        {"3 s of traffic in 65 s", sendsAt(every(31'200, 200, 34'000)), 65'000, {{30'916 * ms, 34'324 * ms}}},
        {"two stretches far apart", sendsAt(joined(every(5'000, 500, 6'000), every(50'000, 500, 51'000))), 65'000,
         {{4'896 * ms, 6'144 * ms}, {49'896 * ms, 51'144 * ms}}},
        {"a short run: its bars are wide already", sendsAt(every(1'000, 200, 1'600)), 3'000, {}},
        {"slow packets are wide already", sendsAt(every(31'200, 2'000, 34'000), 800), 65'000, {}},
        {"traffic all along: no closer look", sendsAt(every(0, 2'000, 64'000)), 65'000, {}},
        {"no traffic", sendsAt({}), 65'000, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh::closerLooks(mesh::timelinePicture(c.log, {"Anna"}, c.runMs), mesh::timelinePlotPixels), c.expected)
            << c.what;
    }
}

// The axis of a timeline as it stands in the SVG: each label with its x.
std::vector<std::pair<double, std::string>> axisLabels(const std::string& svg) {
    std::vector<std::pair<double, std::string>> labels;
    const std::regex tick("<text class=\"tick\" x=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator(); ++it) {
        labels.emplace_back(std::stod((*it)[1]), (*it)[2]);
    }
    return labels;
}

// Round values over the whole run and over a stretch, every label whole inside the picture (some
// 6.5 px a character at its size), and a stretch's timeline holds just its own traffic.
TEST(TrafficBursts, TimelineAxesReadRoundAndWhole) {
    const mesh::RadioLog log = sendsAt(joined({2'000}, every(31'200, 200, 34'000)));
    const std::vector<std::string> names = {"Anna"};
    struct Case {
        std::string svg;
        std::vector<std::string> labels;
        size_t bars;
    };
    const Case cases[] = {
        {mesh::radioTimelineSvg(log, names, 65'000), {"0 s", "10 s", "20 s", "30 s", "40 s", "50 s", "60 s"}, 16},
        {mesh::radioTimelineSvg(log, names, mesh::TimeSpan{30'900 * ms, 34'300 * ms}),
         {"31.0 s", "31.5 s", "32.0 s", "32.5 s", "33.0 s", "33.5 s", "34.0 s"}, 15},
        {mesh::radioTimelineSvg(log, names, mesh::TimeSpan{0, 60'000 * ms}),
         {"0 s", "10 s", "20 s", "30 s", "40 s", "50 s", "60 s"}, 16},
    };
    for (const Case& c : cases) {
        const std::smatch width = [&] {
            std::smatch m;
            std::regex_search(c.svg, m, std::regex("width=\"([0-9]+)\""));
            return m;
        }();
        const double svgWidth = std::stod(width[1]);
        std::vector<std::string> shown;
        for (const auto& [x, label] : axisLabels(c.svg)) {
            shown.push_back(label);
            const double half = 6.5 * static_cast<double>(label.size()) / 2;
            EXPECT_GE(x - half, 0) << label;
            EXPECT_LE(x + half, svgWidth) << label;
        }
        EXPECT_EQ(shown, c.labels);
        size_t bars = 0;
        for (size_t at = c.svg.find("class=\"tx\""); at != std::string::npos; at = c.svg.find("class=\"tx\"", at + 1)) ++bars;
        EXPECT_EQ(bars, c.bars);
    }
}

}  // namespace
