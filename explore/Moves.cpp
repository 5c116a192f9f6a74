#include "explore/Moves.h"

#include "scenario/Scalars.h"
#include "scenario/write/ActionText.h"
#include "simulator/Names.h"

namespace explore {

namespace {

using scenario::Action;

Move deviceMove(Action action) { return {scenario::stepText(action), std::move(action), Move::Kind::Device}; }
Move setupMove(Action action) { return {scenario::stepText(action), std::move(action), Move::Kind::Setup}; }
Move reception(Action action) { return {scenario::stepText(action), std::move(action), Move::Kind::Reception}; }

scenario::Keys keys(std::initializer_list<names::Key> list) {
    scenario::Keys result;
    for (names::Key key : list) result.codes.push_back(names::code(key));
    return result;
}

// A sender that the device treats as a stranger's: the flags alone say what the reception proves.
constexpr const char* replyChannel = "#Varnel";
constexpr const char* replySender = "DEMO BOT";
constexpr const char* replyText = "OK 21C";

// Times the device's own timers run out after, each just past its limit; together they reach
// every phase the timers move through. Shorter waits change nothing a screen shows but the
// animations, which the screen's identity leaves out.
constexpr uint32_t waitsMs[] = {
    300,    // key lock: Opening turns into Open
    450,    // key lock: Closing turns into Locked (and Open, 400 ms, into Unlocked)
    700,    // Quick TX: an accepted send on a reply channel starts waiting for the answer
    900,    // the sound pop-up's life (the page arrival pop-up's 800 ms with it)
    2500,   // the boot splash hands over to the home screen
    8001,   // a GPS sample is stale, and a discovery (5 s) is over
    30000,  // Quick TX: the reply window closes (NO REPLY RECEIVED)
};

std::vector<Move> allMoves() {
    using names::Key;
    std::vector<Move> list;
    for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter}) list.push_back(deviceMove(keys({key})));
    for (int clicks = 1; clicks <= 3; ++clicks) list.push_back(deviceMove(scenario::MenuClicks{clicks}));
    // Three MENU keys at the key spacing: the lock's animation shows (MENU clicks end after their window).
    list.push_back(deviceMove(keys({Key::Menu, Key::Menu, Key::Menu})));
    list.push_back(deviceMove(scenario::Command::Reset));
    for (uint32_t ms : waitsMs)
        list.push_back({"wait: " + scenario::formatDuration(ms), scenario::Wait{ms}, Move::Kind::Device});

    for (int e = 0; e <= Simulator::NoiseUnknown; ++e)
        list.push_back(setupMove(scenario::Event{static_cast<Simulator::Event>(e)}));
    for (int flags = 0; flags < 8; ++flags) {
        list.push_back(reception(scenario::Receive{replyChannel, replySender, replyText, (flags & 4) != 0,
                                                   (flags & 2) != 0, (flags & 1) != 0}));
    }
    list.push_back(setupMove(scenario::TxFailure{true}));
    list.push_back(setupMove(scenario::TxFailure{false}));
    for (bool on : {true, false}) {
        list.push_back(setupMove(scenario::Settings{.sound = on}));
        list.push_back(setupMove(scenario::Settings{.luxembourg = on}));
        list.push_back(setupMove(scenario::Settings{.animations = on}));
    }
    list.push_back(setupMove(scenario::Command::Preview));
    return list;
}

}  // namespace

const std::vector<Move>& moves() {
    static const std::vector<Move> list = allMoves();
    return list;
}

std::optional<Move> replyTo(const Simulator& device) {
    const std::string channel = device.lastSimulatedChannel();
    if (channel.empty() || channel == replyChannel) return std::nullopt;
    return reception(scenario::Receive{channel, replySender, replyText, true, true, true});
}

bool isReset(const Move& move) {
    const auto* action = std::get_if<scenario::Action>(&move.step);
    const auto* command = action ? std::get_if<scenario::Command>(action) : nullptr;
    return command && *command == scenario::Command::Reset;
}

}  // namespace explore
