#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/Simulator.h"
#include "tests/simulator/SimulatorDriving.h"

namespace {

struct Condition {
    std::string name;
    void (*apply)(Simulator&, int event);
    int event;
};

std::vector<Condition> conditions() {
    std::vector<Condition> all = {
        {"fresh", [](Simulator&, int) {}, 0},
        {"stress text", [](Simulator& sim, int) { sim.stressText(); }, 0},
    };
    for (int e = Simulator::StatusIdle; e <= Simulator::NoiseUnknown; ++e) {
        all.push_back({"event " + std::to_string(e),
                       [](Simulator& sim, int event) { sim.event(static_cast<Simulator::Event>(event)); }, e});
    }
    return all;
}

}  // namespace

// Every page, the preview, the receive views and the lock screen are laid out to fit the panel,
// whatever the longest texts and the test events put into the records.
TEST(LayoutFit, NoTextLeavesThePanelOnAnyScreen) {
    for (const Condition& c : conditions()) {
        Simulator sim;
        c.apply(sim, c.event);
        for (int page = 0; page < sim.pageCount(); ++page) {
            sim.goToPage(page);
            EXPECT_EQ(sim.textOverflows(), 0u) << c.name << ", page " << sim.pageName(page);
        }

        sim.goToPage(driving::messagesPage);
        sim.key(driving::keyEnter);
        sim.key(driving::keyDown);
        sim.key(driving::keyEnter);  // Quick TX inbox on the newest reception
        for (int step = 0; step < 8; ++step) {
            sim.key(driving::keyDown);
            EXPECT_EQ(sim.textOverflows(), 0u) << c.name << ", inbox scrolled " << step + 1;
        }
        sim.key(driving::keyRight);
        EXPECT_EQ(sim.textOverflows(), 0u) << c.name << ", older reception";

        sim.goToPage(0);
        sim.showPreview();
        sim.render();
        EXPECT_EQ(sim.textOverflows(), 0u) << c.name << ", preview";

        driving::tripleMenu(sim);
        EXPECT_EQ(sim.textOverflows(), 0u) << c.name << ", lock screen";
    }
}
