// The page's way into the device: one Simulator behind plain C functions that the JavaScript
// side calls through the WebAssembly exports. Names of keys, events and pages come from the
// shared table, so the page never keeps a second list of them.
#include "simulator/EventTitles.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Time handed over by the API's advance and by scripted MENU clicks moves in steps of one
// 60 Hz frame, as the running page would hand it over.
constexpr uint32_t stepMs = 16;
constexpr uint32_t menuHoldMs = 60;
constexpr uint32_t menuGapMs = 60;
constexpr uint32_t clickWindowCloseMs = 1300;

std::unique_ptr<Simulator> sim;
std::string text;  // the last string handed to JavaScript; valid until the next call

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

std::string joined(const std::vector<std::string>& words) {
    std::string result;
    for (const std::string& word : words) {
        if (!result.empty()) result += '\n';
        result += word;
    }
    return result;
}

void advanceInSteps(uint32_t ms) {
    while (ms > 0) {
        const uint32_t step = ms < stepMs ? ms : stepMs;
        sim->advance(step);
        ms -= step;
    }
}

}  // namespace

extern "C" {

// The window's launch: a new device, the seeded world, the boot splash.
EMSCRIPTEN_KEEPALIVE void varnel_start() {
    sim = std::make_unique<Simulator>();
    sim->seed();
    sim->showSplash();
}

// One tick of the page's clock; the page renders at its refresh rate.
EMSCRIPTEN_KEEPALIVE void varnel_tick(uint32_t ms) { sim->advance(ms); }

EMSCRIPTEN_KEEPALIVE void varnel_render() { sim->render(); }

EMSCRIPTEN_KEEPALIVE const uint8_t* varnel_frame() { return sim->buffer(); }

EMSCRIPTEN_KEEPALIVE void varnel_advance(uint32_t ms) {
    advanceInSteps(ms);
    sim->render();
}

// Returns 0 for a name outside the table; the page then names the valid ones.
EMSCRIPTEN_KEEPALIVE int varnel_key(const char* name) {
    const std::optional<uint8_t> code = names::keyCode(name);
    if (!code) return 0;
    sim->key(*code);
    return 1;
}

// clicks physical MENU presses, then the click window is let close so its action is done.
EMSCRIPTEN_KEEPALIVE void varnel_menu(int clicks) {
    for (int i = 0; i < clicks; ++i) {
        sim->menuLevel(true);
        advanceInSteps(menuHoldMs);
        sim->menuLevel(false);
        advanceInSteps(menuGapMs);
    }
    advanceInSteps(clickWindowCloseMs);
    sim->render();
}

EMSCRIPTEN_KEEPALIVE int varnel_event(const char* name) {
    const std::optional<Simulator::Event> event = names::eventNamed(name);
    if (!event) return 0;
    sim->event(*event);
    sim->render();
    return 1;
}

EMSCRIPTEN_KEEPALIVE int varnel_page(const char* nameOrNumber) {
    const std::optional<int> page = names::pageNamed(nameOrNumber);
    if (!page) return 0;
    sim->goToPage(*page);
    sim->render();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void varnel_reset() { sim->resetPreservingSettings(); }

EMSCRIPTEN_KEEPALIVE void varnel_splash() {
    sim->showSplash();
    sim->render();
}

EMSCRIPTEN_KEEPALIVE void varnel_preview() {
    sim->showPreview();
    sim->render();
}

EMSCRIPTEN_KEEPALIVE int varnel_page_index() { return sim->pageIndex(); }

EMSCRIPTEN_KEEPALIVE const char* varnel_status() { return hand(sim->status()); }

EMSCRIPTEN_KEEPALIVE const char* varnel_app_name() { return Simulator::appName(); }
EMSCRIPTEN_KEEPALIVE const char* varnel_app_slug() { return Simulator::appSlug(); }

// One name a line: keys, events (in the facade's order) and pages (by number).
EMSCRIPTEN_KEEPALIVE const char* varnel_key_names() { return hand(joined(names::keyNames())); }
EMSCRIPTEN_KEEPALIVE const char* varnel_event_names() { return hand(joined(names::eventNames())); }
EMSCRIPTEN_KEEPALIVE const char* varnel_page_names() { return hand(joined(names::pageNames())); }

// The event list as the window shows it: "name<TAB>title" a line, in list order.
EMSCRIPTEN_KEEPALIVE const char* varnel_event_titles() {
    std::vector<std::string> lines;
    for (const EventTitle& entry : eventTitles)
        lines.push_back(std::string(names::eventName(entry.event)) + '\t' + entry.title);
    return hand(joined(lines));
}

}  // extern "C"
