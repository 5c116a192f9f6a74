#include "web/WebLab.h"

#include "simulator/Names.h"
#include "simulator/Simulator.h"

namespace {

constexpr uint32_t stepMs = 16;
constexpr uint32_t menuHoldMs = 60;
constexpr uint32_t menuGapMs = 60;
constexpr uint32_t clickWindowCloseMs = 1300;

}  // namespace

WebLab::WebLab() : sim_(std::make_unique<Simulator>()) {
    sim_->seed();
    sim_->showSplash();
}

WebLab::~WebLab() = default;

void WebLab::advanceInSteps(uint32_t ms) {
    while (ms > 0) {
        const uint32_t step = ms < stepMs ? ms : stepMs;
        sim_->advance(step);
        ms -= step;
    }
}

void WebLab::advance(uint32_t ms) {
    advanceInSteps(ms);
    sim_->render();
}

void WebLab::menu(int clicks) {
    for (int i = 0; i < clicks; ++i) {
        sim_->menuLevel(true);
        advanceInSteps(menuHoldMs);
        sim_->menuLevel(false);
        advanceInSteps(menuGapMs);
    }
    advanceInSteps(clickWindowCloseMs);
    sim_->render();
}

bool WebLab::key(std::string_view name) {
    const std::optional<uint8_t> code = names::keyCode(name);
    if (!code) return false;
    sim_->key(*code);  // renders
    return true;
}

bool WebLab::event(std::string_view name) {
    const std::optional<Simulator::Event> event = names::eventNamed(name);
    if (!event) return false;
    sim_->event(*event);
    sim_->render();
    return true;
}

bool WebLab::page(std::string_view nameOrNumber) {
    const std::optional<int> page = names::pageNamed(nameOrNumber);
    if (!page) return false;
    sim_->goToPage(*page);
    sim_->render();
    return true;
}

void WebLab::reset() { sim_->resetPreservingSettings(); }  // renders

void WebLab::splash() {
    sim_->showSplash();
    sim_->render();
}

void WebLab::preview() {
    sim_->showPreview();
    sim_->render();
}
