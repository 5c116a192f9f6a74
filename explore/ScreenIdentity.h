#pragma once

#include <cstdint>
#include <string>

#include "frame/Frame.h"

class Simulator;

// What makes two moments of the device one screen of the atlas: the facade's answers about what
// is shown, and the frame without the parts that only tick with the clock. So the atlas is
// finite, and the same on every run.
namespace explore {

struct Queries {
    enum Screen { Home = 0, Splash = 1, Preview = 2 };
    int screen = Home;
    int page = 0;
    int lockPhase = 0;   // 0 Unlocked, 1 Closing, 2 Locked, 3 Opening, 4 Open
    int menuClicks = 0;  // clicks in an open MENU click window
    int quickTx = 0;     // the Quick TX state, 0..14
    int inbox = 0;       // messages in the inbox
    bool sound = false, luxembourg = false, animations = false;
    bool operator==(const Queries&) const = default;
};

Queries queriesOf(const Simulator& device);

// "splash", "preview", "lock-closing", "timezone", "messages-qtx-channels": a file name's part,
// from the queries.
std::string screenName(const Queries& queries);
// The Quick TX state's name ("Idle", "Menu", ... "Contacts"); "" for a number without one.
const char* quickTxStateName(int state);
const char* lockPhaseName(int phase);

struct Identity {
    Queries queries;
    frame::Frame shown{};     // the frame as the identity sees it: clock-only parts dark
    std::string key;          // queries and shown frame as bytes: equal keys, one screen
};

// The identity of the device's last rendered frame. The clock's parts are found by moving the
// universal time on and looking which pixels follow it (the ages of messages and adverts): the box
// from their first column to the panel's right edge, over their rows, is left out. The animations
// (the boot splash, the lock closing and opening) are left out whole: their screen is their
// queries. While the lock screen shows, only the lock's queries count: it shows nothing of the
// screen behind it or of the settings. Leaves the device's clock moved: the caller restores the device before going on.
Identity identify(Simulator& device);

// 16 hex digits that stand for a key in files and pages (FNV-1a, 64 bits).
std::string keyDigest(const std::string& key);

}  // namespace explore
