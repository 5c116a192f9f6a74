// The page's way into the device: one WebLab behind plain C functions that the JavaScript side
// calls through the WebAssembly exports. Names of keys, events and pages come from the shared
// table, so the page never keeps a second list of them.
#include "simulator/EventTitles.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"
#include "web/WebLab.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<WebLab> lab;
std::string text;  // the last string handed to JavaScript; valid until the next call

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string result;
    for (const std::string& line : lines) {
        if (!result.empty()) result += '\n';
        result += line;
    }
    return result;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void varnel_start() { lab = std::make_unique<WebLab>(); }

// One tick of the page's clock; the page renders at its refresh rate.
EMSCRIPTEN_KEEPALIVE void varnel_tick(uint32_t ms) { lab->simulator().advance(ms); }
EMSCRIPTEN_KEEPALIVE void varnel_render() { lab->simulator().render(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* varnel_frame() { return lab->simulator().buffer(); }

EMSCRIPTEN_KEEPALIVE void varnel_advance(uint32_t ms) { lab->advance(ms); }
EMSCRIPTEN_KEEPALIVE void varnel_menu(int clicks) { lab->menu(clicks); }
// These return 0 for a name outside the table; the page then names the valid ones.
EMSCRIPTEN_KEEPALIVE int varnel_key(const char* name) { return lab->key(name); }
EMSCRIPTEN_KEEPALIVE int varnel_event(const char* name) { return lab->event(name); }
EMSCRIPTEN_KEEPALIVE int varnel_page(const char* nameOrNumber) { return lab->page(nameOrNumber); }
EMSCRIPTEN_KEEPALIVE void varnel_reset() { lab->reset(); }
EMSCRIPTEN_KEEPALIVE void varnel_splash() { lab->splash(); }
EMSCRIPTEN_KEEPALIVE void varnel_preview() { lab->preview(); }

EMSCRIPTEN_KEEPALIVE int varnel_page_index() { return lab->simulator().pageIndex(); }
EMSCRIPTEN_KEEPALIVE const char* varnel_status() { return hand(lab->simulator().status()); }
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
