#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The one object every driver (window, self-test, benchmarks) goes through.
// Device state lives in process-wide statics as on the device, so only one
// Simulator is meaningful at a time; building one puts the world into its initial state.
class Simulator {
public:
    struct Impl;

    enum Event : int {
        StatusIdle = 0,
        RxPacket = 1,
        TxPacket = 2,
        NewMessage = 3,
        BleConnected = 4,
        BleDisconnected = 5,
        BatteryLow = 6,
        ChargingOn = 7,
        RadioError = 8,
        QuietFiveMinutes = 9,
        NormalizeStatus = 10,
        GpsMoving = 11,
        GpsStationary = 12,
        GpsStale = 13,
        GpsNoFix = 14,
        LongReplyPart1 = 15,
        LongReplyPart2 = 16,
        PublicMissing = 17,
        RestoreChannels = 18,
        TxFailureOn = 19,
        TxFailureOff = 20,
        NoiseQuiet = 21,
        NoiseHigh = 22,
        NoiseUnknown = 23,
    };

    // Puts the device world into its start state and renders the first frame (the home page).
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Core loop
    // Moves simulated time on by ms: clocks, MENU debounce, key lock, Quick TX and the screen's own
    // timers; does not render.
    void advance(uint32_t ms);
    // One device key code, then a render; Back (27) is the MENU key, other keys are ignored while
    // locked, and 0 only renders.
    void key(uint8_t code);
    // Draws the current screen (or the lock view) and a due sound pop-up into buffer().
    void render();
    // The last rendered frame: 1024 bytes, 8 pages of 128 columns, bit 0 the top row of a page.
    const uint8_t* buffer() const;
    // How many printed texts reached past the screen's edge in the last rendered frame.
    uint32_t textOverflows() const;
    // True while the boot splash is the current screen.
    bool booting() const;
    // True while the message preview is the current screen.
    bool previewShown() const;
    // Makes the home screen current without rendering; ignored while locked.
    void showHome();
    // The window's status line.
    std::string status() const;

    // Time
    // Sets the universal time in seconds, drops the carried milliseconds, then renders.
    void setUtc(uint32_t utc);
    // Universal time in seconds.
    uint32_t utc() const;
    // The time shown on the device: utc() in Europe/Luxembourg or in UTC, as the setting says.
    int64_t local() const;
    // True when the device shows Europe/Luxembourg time rather than UTC.
    bool luxembourg() const;
    // Chooses Europe/Luxembourg (on) or UTC, then renders; ignored while locked.
    void setLuxembourg(bool on);

    // MENU key and key lock
    // The MENU key's raw level; advance() debounces it and counts each stable rise as a press.
    void menuLevel(bool pressed);
    // True while the key lock is in any phase other than unlocked.
    bool locked() const;
    // The key lock's phase as its number (KeyLock::Phase).
    int lockPhase() const;
    // Clicks in the open MENU click window, 0 when none is open; while one is, the device
    // ignores the joystick and Enter.
    int menuClicks() const;

    // Screens and pages
    // Restarts the boot splash and renders; ignored while locked.
    void showSplash();
    // Stores the demo message and shows the message preview without rendering; ignored while locked.
    void showPreview();
    // How many messages the inbox holds.
    int previewCount() const;
    // The home screen's current page, 0 to pageCount() - 1.
    int pageIndex() const;
    // Number of home pages.
    static int pageCount();
    // Name of a home page; "Unknown" for any other number.
    static const char* pageName(int page);
    // Closes Quick TX and the menu, shows home page `page` and renders; ignored while locked or
    // for a number that is not a page.
    void goToPage(int page);
    // The Quick TX view's state as its number (0: closed, then menu, channels, presets, ...).
    int quickPage() const;

    // Settings
    // True unless the buzzer is muted.
    bool soundEnabled() const;
    // Mutes or unmutes the buzzer (not while locked), then renders.
    void setSoundEnabled(bool on);
    // True when the home page's brand animation plays.
    bool animations() const;
    // Turns the brand animation on or off, then renders; ignored while locked.
    void setAnimations(bool on);

    // Simulated world
    // Puts the demo message into the inbox and Quick TX, without rendering.
    void seed();
    // Applies one test event to the simulated world, then renders; unknown numbers only render.
    void event(Event e);
    // The same without rendering, for a radio that feeds many devices: their frames are drawn when
    // someone looks at them.
    void applyEvent(Event e);
    // Sets the radio's noise estimate in dBm (outside -127..-1 reads as not ready), then renders.
    void setSimNoise(int dbm);
    // Sets the GPS fix, course, speed and the sample's age, then renders.
    void setSimMotion(bool fix, int64_t courseMilliDeg, int64_t speedMilliKnots, uint32_t ageMs);
    // Receives a channel message with the reply evidence given, then renders; null texts read as empty.
    void receiveSimulated(const char* channel, const char* sender, const char* text,
                          bool senderAuthenticated, bool transportMatched, bool queryMatched);
    // The same without rendering, as applyEvent.
    void takeReception(const char* channel, const char* sender, const char* text, bool senderAuthenticated,
                       bool transportMatched, bool queryMatched);
    // Names channel slot `slot` (an empty name clears it; a slot out of range is ignored), without rendering.
    void setSimChannel(uint32_t slot, const char* name);
    // The name in channel slot `slot`; empty for an empty slot or one out of range.
    std::string simChannel(uint32_t slot) const;
    // Makes every simulated send fail (or succeed again), without rendering.
    void setSimTxFailure(bool fail);
    // The radio settings the Radio page shows (MHz, spreading factor, kHz, coding rate 5..8 for 4/5..4/8,
    // dBm); kept across RESET like every setting; without rendering.
    void setSimRadio(double frequencyMhz, int spreadingFactor, double bandwidthKhz, int codingRate, int txPowerDbm);
    // Fills the node name and a stored message with the widest letters, then renders.
    void stressText();
    // The mascot's state as a label ("KUV", "RX", "Quiet", "Error", ...).
    const char* state() const;
    // Packets received since the start.
    uint32_t rxCount() const;
    // Sends (adverts, discoveries, Quick TX messages) made since the start.
    uint32_t simulatedSends() const;
    // Of those, the adverts and the discovery requests; the rest are Quick TX messages.
    uint32_t simulatedAdverts() const;
    uint32_t simulatedDiscoveries() const;
    // Quick TX messages refused because the radio was switched off (not counted as sends).
    uint32_t refusedSends() const;
    // Switches the radio off (every Quick TX send fails, as it would on the device) or on again,
    // without rendering. A RESET switches it on.
    void setSimRadioOff(bool off);
    // A received advert: counts the packet and puts the sender at the top of the Recent adverts
    // table (the demo row goes with the first), without rendering.
    void receiveAdvert(const char* name);
    // Text of the last Quick TX send; empty before the first.
    std::string lastSimulatedText() const;
    // Channel of the last Quick TX send; empty before the first.
    std::string lastSimulatedChannel() const;

    // Brand and pets (constants of this build)
    // True when the window shows no other product names (always, in this build).
    bool cleanBrandMode() const;
    // True when the screens use the classic look without pets (always, in this build).
    static bool classicUi();
    // True when the brand cannot be changed at run time.
    static bool fixedBrand();
    // The device's name as shown on its title bar.
    static const char* appName();
    // The device's name as a file-name-safe word.
    static const char* appSlug();
    // True when this build has the pet (Kibbu) interface.
    static bool kibbuUi();
    // Number of pets.
    static int kibbuCount();
    // Name of pet i; "Unknown" for any other number.
    static const char* kibbuName(int i);
    // Description of pet i; "Unknown" for any other number.
    static const char* kibbuDescription(int i);
    // The selected pet; always 0 in this build.
    int kibbu() const;
    // Selects a pet; ignored in this build, which has one.
    void selectKibbu(int i);

    // The RESET key: a normal reset that keeps the settings, the mute and the time, and boots
    // through the splash; renders.
    void resetPreservingSettings();

private:
    friend struct DeviceState;  // copies Impl as bytes
    std::unique_ptr<Impl> impl;
};
