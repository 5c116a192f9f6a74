/*
 * Images the home pages, then the GPS course and noise displays under chosen sensor values. Values
 * are set on the Simulator and stay until replaced, so each image shows whatever was set last, and
 * reordering the steps would change the pictures.
 */
#include "selftest/Scenarios.h"

#include "selftest/Expect.h"
#include "selftest/Fixture.h"
#include "selftest/Steps.h"
#include "simulator/Simulator.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace selftest {

namespace {

// One simulated GPS state and the fixture it produces; the row without a fix carries -1 for course
// and speed.
struct MotionCase {
    const char* fixture;
    bool fix;
    int64_t courseMilliDeg;
    int64_t speedMilliKnots;
    uint32_t ageMs;
};

// The second and third rows each change one value of the first: speed drops to 0, or age rises to
// 9000 ms. A differing picture can thus be put down to that value.
constexpr MotionCase motionCases[] = {
    {"gps-course-moving", true, 90000, 4000, 0},
    {"gps-course-stationary", true, 90000, 0, 0},
    {"gps-course-stale", true, 90000, 4000, 9000},
    {"gps-course-no-fix", false, -1, -1, 0},
};

constexpr int noiseValues[] = {0, -117, -92, 1, -200};

}  // namespace

void homePagesAndGpsCourse(SelfTestRun& run) {
    Simulator simulator;

    run.beginGroup("One fixture per home page");
    for (int i = 0; i < Simulator::pageCount(); ++i) {
        simulator.goToPage(i);
        image(simulator, "kibbus2-menu-" + std::to_string(i), run);
    }

    run.beginGroup("GPS course fixtures");
    const auto setMotion = [&simulator](const MotionCase& motion) {
        simulator.setSimMotion(motion.fix, motion.courseMilliDeg, motion.speedMilliKnots, motion.ageMs);
    };
    setMotion(motionCases[0]);
    simulator.goToPage(page("GPS Course"));
    image(simulator, motionCases[0].fixture, run);
    // Starts at 1 because row 0 was imaged when the page was opened; the page stays open while the
    // values change beneath it.
    for (size_t i = 1; i < std::size(motionCases); ++i) {
        setMotion(motionCases[i]);
        image(simulator, motionCases[i].fixture, run);
    }
}

void noiseFixtures(SelfTestRun& run) {
    run.beginGroup("Noise fixtures");
    Simulator simulator;
    simulator.goToPage(page("Live Radio / GPS"));
    for (int noise : noiseValues) {
        simulator.setSimNoise(noise);
        // The sign stays in the name, so -117 gives noise--117.
        image(simulator, "noise-" + std::to_string(noise), run);
        expect(simulator.simulatedSends() == 0, "Noise display is read-only and never sends");
    }
    // The last noise value, -200, is still set when this page is drawn.
    simulator.goToPage(page("Radio"));
    image(simulator, "noise-radio-unknown", run);
}

}  // namespace selftest
