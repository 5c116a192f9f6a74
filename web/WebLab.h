#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class Simulator;

// The device as the web page drives it: the window's launch, and the page's calls by name, each
// ending with a rendered frame. Compiled into the page and into the native program that checks
// the page's frames, so both run exactly this.
class WebLab {
public:
    WebLab();  // a new device, the seeded world, the boot splash
    ~WebLab();

    Simulator& simulator() { return *sim_; }

    // Simulated time in 60 Hz frame steps, as the running page hands it over.
    void advance(uint32_t ms);
    // clicks physical MENU presses with the device's timing; the click window is then let close.
    void menu(int clicks);
    // False for a name outside the shared table (nothing happens then).
    bool key(std::string_view name);
    bool event(std::string_view name);
    bool page(std::string_view nameOrNumber);
    void reset();
    void splash();
    void preview();

private:
    void advanceInSteps(uint32_t ms);

    std::unique_ptr<Simulator> sim_;
};
