#include "scenario/Action.h"

#include "simulator/ScriptedInput.h"

namespace scenario {

namespace {

void apply(Simulator& device, const Keys& keys) {
    for (uint8_t code : keys.codes) device.key(code);
}

void apply(Simulator& device, const MenuClicks& menu) { scripted::menuClicks(device, menu.clicks); }

void apply(Simulator& device, const MenuLevel& level) { device.menuLevel(level.pressed); }

void apply(Simulator& device, const Event& event) { device.event(event.event); }

void apply(Simulator& device, const Receive& receive) {
    device.receiveSimulated(receive.channel.c_str(), receive.from.c_str(), receive.text.c_str(), receive.authenticated,
                            receive.transport, receive.query);
}

void apply(Simulator& device, const Channel& channel) { device.setSimChannel(channel.slot, channel.name.c_str()); }

void apply(Simulator& device, const Noise& noise) { device.setSimNoise(noise.dbm); }

void apply(Simulator& device, const Motion& motion) {
    device.setSimMotion(motion.fix, motion.courseMilliDeg, motion.speedMilliKnots, motion.ageMs);
}

void apply(Simulator& device, const TxFailure& failure) { device.setSimTxFailure(failure.fail); }

void apply(Simulator& device, const Page& page) { device.goToPage(page.index); }

void apply(Simulator& device, Command command) {
    switch (command) {
    case Command::Home: device.showHome(); break;
    case Command::Splash: device.showSplash(); break;
    case Command::Preview: device.showPreview(); break;
    case Command::Reset: device.resetPreservingSettings(); break;
    case Command::DemoMessage: device.seed(); break;
    case Command::StressText: device.stressText(); break;
    }
}

void apply(Simulator& device, const Settings& settings) {
    if (settings.utc) device.setUtc(*settings.utc);
    if (settings.luxembourg) device.setLuxembourg(*settings.luxembourg);
    if (settings.sound) device.setSoundEnabled(*settings.sound);
    if (settings.animations) device.setAnimations(*settings.animations);
}

}  // namespace

void perform(Simulator& device, const Action& action) {
    std::visit([&](const auto& alternative) { apply(device, alternative); }, action);
}

}  // namespace scenario
