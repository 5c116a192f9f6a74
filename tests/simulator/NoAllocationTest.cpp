/*
 * Replaces the global operator new with a counting one and checks that advancing and rendering the
 * simulator never raise the count on the screens listed. Each case gets a new simulator, is
 * brought to its screen and then stepped 40 times. The replacement holds for the whole test
 * program, not just for this test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "simulator/Simulator.h"
#include "tests/simulator/SimulatorDriving.h"

namespace {

size_t allocations = 0;

}  // namespace

// Counts every allocation of this test program, so a step can be checked for allocating nothing.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc may return null for size 0, but operator new must not, so one byte is requested
    // instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete must be replaced to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(SimulatorAllocations, AdvanceAndRenderAllocateNothingOnAnyScreen) {
    struct Case {
        const char* name;
        void (*reach)(Simulator&);
    };
    const Case cases[] = {
        {"home page", [](Simulator&) {}},
        {"every page in turn", [](Simulator& sim) { sim.goToPage(1); }},
        {"splash", [](Simulator& sim) { sim.showSplash(); }},
        {"preview", [](Simulator& sim) { sim.showPreview(); }},
        {"lock screen", [](Simulator& sim) { driving::tripleMenu(sim); }},
        {"sound popup", [](Simulator& sim) { driving::doubleMenu(sim); }},
        {"quick tx wait",
         [](Simulator& sim) {
             driving::openTx(sim, 2, 0);
             sim.key(driving::keyEnter);
         }},
        {"quick tx inbox",
         [](Simulator& sim) {
             sim.event(Simulator::LongReplyPart1);
             sim.goToPage(driving::messagesPage);
             sim.key(driving::keyEnter);
             sim.key(driving::keyDown);
             sim.key(driving::keyEnter);
         }},
        {"menu level held", [](Simulator& sim) { sim.menuLevel(true); }},
    };
    for (const Case& c : cases) {
        Simulator sim;
        sim.event(Simulator::GpsMoving);
        sim.event(Simulator::NoiseQuiet);
        c.reach(sim);
        size_t counted = 0;
        for (int step = 0; step < 40; ++step) {
            // The count is read right around the two calls, so allocations by setup, key presses
            // or the test framework don't enter the sum.
            const size_t before = allocations;
            sim.advance(97);
            sim.render();
            counted += allocations - before;
            // The key comes after the measurement. Page 0 gets none, so the walk that starts at
            // page 1 ends once it reaches page 0.
            if (sim.pageIndex() != 0 && !sim.locked()) sim.key(driving::keyRight);  // walks through the pages
        }
        EXPECT_EQ(counted, 0u) << c.name;
    }
}
