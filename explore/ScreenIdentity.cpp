#include "explore/ScreenIdentity.h"

#include "simulator/Simulator.h"

#include <cstdio>
#include <cstring>

namespace explore {

namespace {

constexpr const char* quickTxStates[] = {"Idle",    "Menu",        "Channels", "Presets",  "Preview",
                                         "Requested", "Accepted",  "Failed",   "NoChannel", "Unconfirmed",
                                         "Waiting", "Verified",    "NoReply",  "Inbox",    "Contacts"};
constexpr const char* lockPhases[] = {"unlocked", "closing", "locked", "opening", "open"};

// Far enough that every age the device shows reads differently (seconds become hours).
constexpr uint32_t clockProbeSeconds = 1000003;

std::string slug(const char* text) {
    std::string result;
    for (const char* c = text; *c; ++c) {
        const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
        const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
        if (keep) result += lower;
        else if (!result.empty() && result.back() != '-') result += '-';
    }
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result;
}

void darken(frame::Frame& shown, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) shown[frame::byteIndex(x, y)] &= static_cast<uint8_t>(~frame::bitMask(y));
}

// The lock screen shows over the splash too: then the lock's phase decides.
bool animated(const Queries& queries) {
    if (queries.lockPhase != 0) return queries.lockPhase == 1 || queries.lockPhase == 3;
    return queries.screen == Queries::Splash;
}

}  // namespace

Queries queriesOf(const Simulator& device) {
    Queries q;
    q.screen = device.booting() ? Queries::Splash : device.previewShown() ? Queries::Preview : Queries::Home;
    q.page = device.pageIndex();
    q.lockPhase = device.lockPhase();
    q.menuClicks = device.menuClicks();
    q.quickTx = device.quickPage();
    q.inbox = device.previewCount();
    q.sound = device.soundEnabled();
    q.luxembourg = device.luxembourg();
    q.animations = device.animations();
    return q;
}

const char* quickTxStateName(int state) {
    return state >= 0 && state < int(std::size(quickTxStates)) ? quickTxStates[state] : "";
}

const char* lockPhaseName(int phase) { return phase >= 0 && phase < int(std::size(lockPhases)) ? lockPhases[phase] : ""; }

std::string screenName(const Queries& q) {
    if (q.lockPhase != 0) return std::string("lock-") + lockPhaseName(q.lockPhase);
    if (q.screen == Queries::Splash) return "splash";
    if (q.screen == Queries::Preview) return "preview";
    std::string name = slug(Simulator::pageName(q.page));
    if (q.quickTx != 0) name += "-qtx-" + slug(quickTxStateName(q.quickTx));
    return name;
}

Identity identify(Simulator& device) {
    Identity identity;
    identity.queries = queriesOf(device);
    if (!animated(identity.queries)) {
        identity.shown = frame::copyOf(device.buffer());
        device.setUtc(device.utc() + clockProbeSeconds);  // renders
        const frame::Difference clock = frame::difference(identity.shown.data(), device.buffer());
        if (clock.pixels() > 0) darken(identity.shown, clock.left, clock.top, frame::width - 1, clock.bottom);
    }
    // The settings and the inbox count where the device shows them (the muted sign, the Timezone
    // page, the brand animation, the receive view): in the frame. The lock screen shows nothing of
    // the screen behind it.
    Queries q = identity.queries;
    if (q.lockPhase != 0) q = Queries{.lockPhase = q.lockPhase, .menuClicks = q.menuClicks};
    for (int value : {q.screen, q.page, q.lockPhase, q.menuClicks, q.quickTx})
        identity.key += static_cast<char>(value);  // every one fits a byte
    identity.key.append(reinterpret_cast<const char*>(identity.shown.data()), identity.shown.size());
    return identity;
}

std::string keyDigest(const std::string& key) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a's offset basis
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace explore
