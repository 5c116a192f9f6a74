#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "explore/ScreenIdentity.h"
#include "frame/Frame.h"
#include "scenario/Scenario.h"

// Breadth-first over the moves from every moment found, each moment's device restored from its
// saved state rather than played again: the atlas of the screens the device reaches. A screen is
// what ScreenIdentity says; a screen's path is the shortest one found, and replaying it from the
// start gives exactly the screen's frame.
namespace explore {

// Device moves tried after one of the lab's moves (a test event, a send failure, a setting, a
// reception): the longest way the device needs to show such a change is a failed send's, seven
// moves from the home page.
constexpr int setupDepth = 8;

struct ExploreOptions {
    int depth = 40;              // moves from the start at most
    double budgetSeconds = 60;   // wall time, checked between levels (moves from the start)
    // Processes that explore each level's moments together; the atlas is the same at any number.
    unsigned jobs = 1;
    // Explore from the moment this scenario ends instead of from a fresh device (a lone device's).
    const scenario::Scenario* start = nullptr;
};

struct Screen {
    Identity identity;
    frame::Frame frame{};       // as the device drew it
    uint32_t overflows = 0;     // texts that left the panel in that frame
    int parent = -1;            // the screen it was first reached from, -1 for the start
    std::string move;           // and the move that reached it
    std::vector<std::string> path;  // the moves from the start, in order
    int depth = 0;
    bool expanded = false;      // the moves were tried from it
    // Filled in once the exploration ended:
    bool deadEnd = false;       // expanded, and home cannot be reached from it without RESET
    std::vector<int> twins;     // screens with the same frame but other queries
};

struct Transition {
    int from = 0;
    std::string move;
    int to = 0;
};

struct Atlas {
    std::vector<Screen> screens;           // in the order found: 0 is the start
    std::vector<Transition> transitions;   // each different one once, in the order first found
    int depth = 0;                         // the limit it ran with
    bool closed = false;                   // every screen found was expanded: nothing more to find
    bool budgetEnded = false;              // the wall-time budget stopped it (the atlas is partial)
    uint64_t movesTried = 0;               // moves played from a restored state
    // The pictures the start scenario's snapshot steps took, by name.
    std::vector<std::pair<std::string, frame::Frame>> startPictures;
    double seconds = 0;

    std::vector<std::string> path(int i) const { return screens[i].path; }
};

// Fills in every screen's deadEnd and twins from the screens and transitions found.
void markFindings(Atlas& atlas);

// Throws std::runtime_error naming the step when the start scenario fails before its end, or
// when a process of jobs fails.
Atlas exploreDevice(const ExploreOptions& options);

}  // namespace explore
