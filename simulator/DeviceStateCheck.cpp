#include "simulator/DeviceStateCheck.h"

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "device/display/PageGFX.h"
#include "device/hal/DeviceRecords.h"
#include "device/keylock/KeyLock.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"

namespace device_state_check {

namespace {

// Collects the first unsound field; later checks are skipped once one is found.
class Checker {
public:
    // A flag is read as its byte: a bool that holds another value is no bool at all.
    void flag(const char* name, const bool& value) {
        uint8_t byte;
        std::memcpy(&byte, &value, 1);
        if (byte > 1) fail(name, byte, "0 or 1");
    }
    template <typename Number>
        requires(!std::is_same_v<Number, bool>)
    void flag(const char* name, Number value) {
        if (value > 1) fail(name, static_cast<int64_t>(value), "0 or 1");
    }
    void below(const char* name, int64_t value, int64_t limit) { within(name, value, 0, limit - 1); }
    void within(const char* name, int64_t value, int64_t low, int64_t high) {
        if (value < low || value > high) fail(name, value, std::to_string(low) + " to " + std::to_string(high));
    }
    template <size_t N>
    void text(const char* name, const char (&bytes)[N]) {
        if (!found_.empty() || std::memchr(bytes, 0, N)) return;
        found_ = std::string(name) + " has no end within its " + std::to_string(N) + " bytes";
    }
    std::string result() const { return found_; }

private:
    std::string found_;
    void fail(const char* name, int64_t value, const std::string& range) {
        if (found_.empty()) found_ = std::string(name) + " is " + std::to_string(value) + ", not " + range;
    }
};

// Where a flag the drawing keeps to itself sits in it: found by setting it both ways on two scratch
// drawings and seeing which byte differs (the flag has no other way in).
template <typename Set>
size_t flagPlace(Set set) {
    static uint8_t pixels[pageBufferBytes] = {};
    // In zeroed memory, so that no padding byte differs between the two.
    alignas(PageGFX) uint8_t first[sizeof(PageGFX)] = {};
    alignas(PageGFX) uint8_t second[sizeof(PageGFX)] = {};
    PageGFX* off = new (first) PageGFX(pixels);
    PageGFX* on = new (second) PageGFX(pixels);
    set(*off, false);
    set(*on, true);
    size_t place = 0;
    while (place < sizeof(PageGFX) && first[place] == second[place]) ++place;
    off->~PageGFX();
    on->~PageGFX();
    return place;
}

void checkDrawingFlags(Checker& c, const PageGFX& gfx) {
    static const size_t wrap = flagPlace([](PageGFX& g, bool v) { g.setTextWrap(v); });
    static const size_t cp437 = flagPlace([](PageGFX& g, bool v) { g.cp437(v); });
    const auto* bytes = reinterpret_cast<const uint8_t*>(&gfx);
    if (wrap < sizeof(PageGFX)) c.flag("the drawing's text wrap", bytes[wrap]);
    if (cp437 < sizeof(PageGFX)) c.flag("the drawing's code page", bytes[cp437]);
}

void checkScreens(Checker& c, const Simulator::Impl& impl) {
    checkDrawingFlags(c, impl.display.gfx);
    c.within("the panel's width", impl.display.gfx.width(), 128, 128);
    c.within("the panel's height", impl.display.gfx.height(), 64, 64);
    c.within("the text size", impl.display.textSize, 1, 8);
    c.within("the drawing's text size", impl.display.gfx.textSize(), 1, 8);
    c.flag("the panel's power", impl.display.on);
    c.text("the node name", impl.nodePrefs.nodeName);
    c.flag("the Luxembourg time", impl.nodePrefs.luxembourgTime);
    c.flag("the animations", impl.nodePrefs.animations);
    c.text("the popup text", impl.task.popupText);
    for (const uint8_t setting : {impl.task.bleConnected,
                                  impl.task.bleEnabled, impl.task.gpsEnabled, impl.task.muted, impl.task.homeRequested}) {
        c.flag("a device setting", setting);
    }
    c.below("the home page", impl.home.pageIndex, HomeScreen::pageCount);
    c.below("the menu cursor", impl.home.menuCursor, HomeScreen::menuRows);
    c.flag("the menu's being open", impl.home.menuOpen);
    c.flag("an advert's being heard", impl.home.advertHeard);
    for (const RecentAdvert& advert : impl.home.recentAdverts) c.text("an advert's name", advert.name);
    c.flag("the splash's being started", impl.splash.started);
    c.within("the unread previews", impl.preview.unreadCount, 0, MsgPreviewScreen::ringSize);
    c.below("the newest preview", impl.preview.head, MsgPreviewScreen::ringSize);
    for (const PreviewEntry& entry : impl.preview.entries) {
        c.text("a preview's origin", entry.origin);
        c.text("a preview's text", entry.text);
    }
    for (const uint8_t level : {impl.lowBattery, impl.charging, impl.menuSeen, impl.menuStable, impl.menuInput}) {
        c.flag("a MENU or battery level", level);
    }
}

void checkMessaging(Checker& c) {
    const auto& tx = kibbus::quickTx;
    c.within("the Quick TX state", tx.state, kibbus::TxState::Idle, kibbus::TxState::Contacts);
    c.below("the newest reception", tx.receivedHead, kibbus::rxRingSize);
    c.within("the receptions kept", tx.receivedCount, 0, kibbus::rxRingSize);
    c.within("the reception viewed", tx.view, 0, kibbus::rxRingSize);
    c.below("the Quick TX channel", tx.channel, kibbus::txChannelCount);
    c.within("the Quick TX preset", tx.preset, 0, 255);
    c.flag("the reply wait", tx.awaitingReply);
    c.text("the text sent", tx.sendText);
    c.text("the Quick TX channel name", tx.channelName);
    for (const kibbus::RxSlot& slot : tx.received) {
        c.text("a reception's channel", slot.rxChannel);
        c.text("a reception's sender", slot.rxSender);
        c.text("a reception's text", slot.rxText);
        c.flag("a reception's authentication", slot.senderAuthenticated);
        c.flag("a reception's being cut", slot.truncated);
    }
    for (const auto& slot : messageMesh.channelSlots) c.text("a channel slot", slot);
    c.text("the prepared channel", messageMesh.preparedName);
    c.text("the last text sent", messageMesh.sentText);
    c.text("the last channel sent on", messageMesh.sentChannel);
    c.within("the prepared channel's slot", messageMesh.preparedIndex, -1, MeshMessages::channelCount - 1);
    c.flag("the failing of sends", messageMesh.failSends);
    c.flag("the radio's being off", messageMesh.radioOff);
    c.within("the inbox's messages", messages.count, 0, MessageInbox::slotCount);
    c.below("the inbox's next slot", messages.next, MessageInbox::slotCount);
    for (const MessageInbox::Slot& slot : messages.slots) {
        c.text("an inbox sender", slot.sender);
        c.text("an inbox text", slot.text);
    }
}

void checkWorld(Checker& c) {
    const kibbus::KeyLock& lock = kibbus::keyLock();
    c.within("the key lock's phase", lock.phase, kibbus::KeyLock::Unlocked, kibbus::KeyLock::Open);
    c.within("the MENU clicks", lock.clicks, 0, 3);
    c.within("the MENU clicks pending", lock.pending, 0, 3);
    c.flag("the MENU press", lock.pressSeen);
    c.flag("the GNSS fix", sensors.fix);
    c.within("the status kind", kuv.kind, 0, 8);
    c.flag("the status's low battery", kuv.lowBattery);
    c.flag("the status's charging", kuv.charging);
    c.flag("the battery level", kuvBatteryMv);
    c.flag("the charging", chargeStatus);
}

}  // namespace

std::string unsoundField(const Simulator::Impl& impl) {
    Checker c;
    checkScreens(c, impl);
    checkMessaging(c);
    checkWorld(c);
    return c.result();
}

}  // namespace device_state_check
