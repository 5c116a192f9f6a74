/*
 * Runs the device: advance() moves time and lets the key lock, Quick TX and the current screen act
 * on it, key() and menuLevel() bring input, and render() draws the screen or the lock into the
 * pixels buffer() returns. Screens, settings and display live in Impl, while the clocks, messages,
 * key lock and Quick TX are process-wide, so constructing a Simulator resets them for the whole
 * process. advance() does not call render() itself, so a front end has to draw after it. Several
 * setters and screen changes are refused while the lock is busy.
 */
#include "simulator/Simulator.h"

#include <cstdio>
#include <cstring>

#include "device/hal/Brand.h"
#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/keylock/KeyLock.h"
#include "device/keylock/LockScreen.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
#include "simulator/Pets.h"
#include "simulator/SimulatorImpl.h"

namespace {

constexpr uint32_t menuLevelDebounceMs = 25;
constexpr uint32_t soundPopupMs = 900;
constexpr char soundPopupPrefix[] = "SOUND ";

kibbus::KeyLock& lock() { return kibbus::keyLock(); }

bool unlocked() { return lock().phase == kibbus::KeyLock::Unlocked; }

// The host's switch to the home screen; a popup still due goes with the screen it belonged to.
void switchHome(Simulator::Impl& s) {
    s.currentScreen = &s.home;
    s.task.popupUntil = 0;
    s.task.popupText[0] = '\0';  // gone for good, whatever the clock reads later
}

// Screens never switch themselves: they raise homeRequested and the host follows when the keys are free.
void honourHomeRequest(Simulator::Impl& s) {
    // The request stays raised until it is followed, so one made while the lock is busy is
    // honoured by a later advance().
    if (!s.task.homeRequested) return;
    switchHome(s);
    s.task.homeRequested = 0;
}

// Every process-wide record of the device back to its start state, the mascot stamped at simMillis.
void resetDeviceWorld() {
    kibbus::resetDeviceRecords(simMillis);
    resetMeshMessages();
    lock().clear();
    kibbus::resetQuickTx();
}

}  // namespace

// The screens are given addresses of this object's own members and currentScreen points into it,
// so an Impl must stay where it was built. A reset therefore makes a new one instead of copying.
Simulator::Impl::Impl()
    : home(&task, &rtc_clock, &sensors, &nodePrefs),
      splash(&task),
      preview(&task, &rtc_clock),
      currentScreen(&home) {}

Simulator::Simulator() {
    // The clock must be set before resetDeviceWorld(), which stamps the mascot's record with
    // simMillis.
    simMillis = kibbus::kStartMillis;
    rtc_clock = kibbus::kStartUtc;
    resetDeviceWorld();
    impl = std::make_unique<Impl>();
    render();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only has to
// declare it.
Simulator::~Simulator() = default;

// ---- Core loop ------------------------------------------------------------------------------

void Simulator::advance(uint32_t ms) {
    Impl& s = *impl;
    kibbus::advanceClocks(ms, s.carryMs);
    const uint32_t now = simMillis;

    // A MENU level counts once it has been stable for the debounce time; only a rise is a press.
    const uint8_t raw = s.menuInput;
    if (raw != s.menuSeen) {
        s.menuSeen = raw;
        // The time noted is the one after the clock has moved. A single advance(100) following
        // menuLevel(true) therefore only notices the change, and a further call at least 25 ms
        // later counts it.
        s.menuSeenAt = now;
    }
    if (raw != s.menuStable && now - s.menuSeenAt >= menuLevelDebounceMs) {
        s.menuStable = raw;
        if (raw == 1) lock().menuPress(now);
    }

    lock().update(now);

    // A finished click window acts only while unlocked; otherwise its action is dropped.
    const uint8_t action = lock().pending;
    // Cleared before it is acted on, so one click window cannot act twice.
    lock().pending = 0;
    if (unlocked()) {
        if (action == 1) {
            // A single click reaches the screen as the back key only now, once its window has
            // closed; two clicks toggle the sound instead.
            s.currentScreen->handleInput(keyBack);
        } else if (action == 2) {
            s.task.muted = s.task.muted ? 0 : 1;
            std::snprintf(s.task.popupText, sizeof s.task.popupText, "%s", s.task.muted ? "SOUND OFF" : "SOUND ON");
            s.task.popupUntil = now + soundPopupMs;
        }
    }

    // Not tied to the lock: Quick TX keeps being polled while the keys are locked.
    kibbus::quickTx.poll(messageMesh, now);

    if (unlocked()) s.currentScreen->poll();
    if (!locked()) honourHomeRequest(s);
}

void Simulator::key(uint8_t code) {
    Impl& s = *impl;
    const uint32_t now = simMillis;
    // The lock is brought up to the present first, since the decision below depends on whether it
    // is still busy.
    lock().update(now);
    if (code == static_cast<uint8_t>(keyBack)) {
        // Back is only counted as a click here, locked or not, because clicks also have to reach
        // the lock to open it. The screen gets it later from advance().
        lock().menuPress(now);
    } else if (code != 0 && !locked()) {
        s.currentScreen->handleInput(static_cast<char>(code));
        // A home request raised by this key is followed at once, so the drawing below already
        // shows the home screen.
        honourHomeRequest(s);
    }
    render();
}

void Simulator::render() {
    Impl& s = *impl;
    s.display.startFrame(0);
    if (unlocked()) {
        s.currentScreen->render(s.display);
    } else {
        kibbus::renderClassicLock(s.display, lock(), brand::appName, simMillis);
    }

    // Time since the popup began, as an unsigned difference like every timer: the counter's wrap
    // does not cut the popup short.
    const uint32_t shownFor = simMillis - (s.task.popupUntil - soundPopupMs);
    // Time alone would not do: with popupUntil 0 the difference is simMillis + 900, which drops
    // below 900 shortly before the counter wraps. Cleared text keeps the popup away then.
    const bool popupDue =
        std::strncmp(s.task.popupText, soundPopupPrefix, sizeof soundPopupPrefix - 1) == 0 && shownFor < soundPopupMs;
    if (!locked() && popupDue) {
        // The box is filled with colour 0 first, so the screen drawn beneath does not show through
        // the popup's text.
        s.display.setColor(0);
        s.display.fillRect(2, 21, 124, 21);
        s.display.setColor(1);
        s.display.drawRect(2, 21, 124, 21);
        s.display.drawTextCentered(64, 27, s.task.popupText);
    }
    s.display.endFrame();
}

// The pixels belong to the current Impl, so the pointer must be fetched again after
// resetPreservingSettings().
const uint8_t* Simulator::buffer() const { return impl->display.pixels; }

uint32_t Simulator::textOverflows() const { return impl->display.textOverflowCount; }

bool Simulator::booting() const { return impl->currentScreen == &impl->splash; }
bool Simulator::previewShown() const { return impl->currentScreen == &impl->preview; }

void Simulator::showHome() {
    if (locked()) return;
    switchHome(*impl);
}

std::string Simulator::status() const {
    return std::string("SIMULATION | ") + brand::appName + " | Demo data only";
}

// ---- Time -----------------------------------------------------------------------------------

void Simulator::setUtc(uint32_t utc) {
    rtc_clock = utc;
    impl->carryMs = 0;
    render();
}

uint32_t Simulator::utc() const { return rtc_clock; }

int64_t Simulator::local() const { return kibbus::localSeconds(rtc_clock, luxembourg()); }

bool Simulator::luxembourg() const { return impl->nodePrefs.luxembourgTime == 1; }

void Simulator::setLuxembourg(bool on) {
    if (locked()) return;
    impl->nodePrefs.luxembourgTime = on ? 1 : 0;
    render();
}

// ---- MENU key and key lock ------------------------------------------------------------------

void Simulator::menuLevel(bool pressed) { impl->menuInput = pressed ? 1 : 0; }

bool Simulator::locked() const { return lock().busy(); }

int Simulator::lockPhase() const { return lock().phase; }
int Simulator::menuClicks() const { return lock().clicks; }

// ---- Screens and pages ----------------------------------------------------------------------

void Simulator::showSplash() {
    if (locked()) return;
    // A new SplashScreen replaces the old one, so nothing is left over from an earlier showing.
    impl->splash = SplashScreen(&impl->task);
    impl->currentScreen = &impl->splash;
    render();
}

void Simulator::showPreview() {
    if (locked()) return;
    impl->preview.addEntry(MsgPreviewScreen::demoSender, MsgPreviewScreen::demoText);
    impl->currentScreen = &impl->preview;
}

int Simulator::previewCount() const { return messages.count; }

int Simulator::pageIndex() const { return impl->home.pageIndex; }

int Simulator::pageCount() { return HomeScreen::pageCount; }

const char* Simulator::pageName(int page) { return HomeScreen::pageName(page); }

void Simulator::goToPage(int page) {
    // A page out of range or a busy lock changes nothing and draws nothing.
    if (page < 0 || page >= HomeScreen::pageCount || locked()) return;
    Impl& s = *impl;
    // Quick TX, the message view and the page menu are all reset, so the page opens the same way
    // whatever was open before.
    kibbus::quickTx.close();
    switchHome(s);
    messages.resetView();
    s.home.pageIndex = static_cast<uint8_t>(page);
    s.home.menuOpen = false;
    render();
}

int Simulator::quickPage() const { return kibbus::quickTx.state; }

// ---- Settings -------------------------------------------------------------------------------

bool Simulator::soundEnabled() const { return impl->task.muted == 0; }

void Simulator::setSoundEnabled(bool on) {
    // While the lock is busy the setting stays as it is, but the display is still drawn.
    if (!locked()) impl->task.muted = on ? 0 : 1;
    render();
}

bool Simulator::animations() const { return impl->nodePrefs.animations != 0; }

void Simulator::setAnimations(bool on) {
    if (locked()) return;
    impl->nodePrefs.animations = on ? 1 : 0;
    render();
}

// ---- Brand and pets -------------------------------------------------------------------------

bool Simulator::cleanBrandMode() const { return brand::cleanBrandMode; }
bool Simulator::classicUi() { return brand::classicUi; }
bool Simulator::fixedBrand() { return brand::fixedBrand; }
const char* Simulator::appName() { return brand::appName; }
const char* Simulator::appSlug() { return brand::appSlug; }
bool Simulator::kibbuUi() { return brand::kibbuUi; }
int Simulator::kibbuCount() { return kibbus_pets::count; }

// Indices are checked here because the tables take a byte and would wrap 256 onto 0.
const char* Simulator::kibbuName(int i) {
    return i >= 0 && i < kibbus_pets::count ? kibbus_pets::name(static_cast<uint8_t>(i)) : "Unknown";
}

const char* Simulator::kibbuDescription(int i) {
    return i >= 0 && i < kibbus_pets::count ? kibbus_pets::description(static_cast<uint8_t>(i)) : "Unknown";
}

// The pet is fixed at index 0, so selectKibbu() ignores its argument.
int Simulator::kibbu() const { return 0; }

void Simulator::selectKibbu(int) {}

// ---- Reset ----------------------------------------------------------------------------------

void Simulator::resetPreservingSettings() {
    // The settings are copied first because the Impl holding them is destroyed below; the UTC time
    // is likewise carried across the reset.
    const NodePrefs keptPrefs = impl->nodePrefs;
    const uint8_t keptMuted = impl->task.muted;
    const uint32_t keptUtc = rtc_clock;

    // Set before resetDeviceWorld() for the same reason as in the constructor, but here time
    // starts at 0.
    simMillis = 0;
    resetDeviceWorld();
    impl = std::make_unique<Impl>();

    impl->nodePrefs = keptPrefs;
    impl->task.muted = keptMuted;
    rtc_clock = keptUtc;
    // A reset comes up on the splash screen, whereas a newly constructed Simulator starts on home.
    impl->currentScreen = &impl->splash;
    render();
}
