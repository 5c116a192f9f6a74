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

    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Core loop
    void advance(uint32_t ms);
    void key(uint8_t code);
    void render();
    const uint8_t* buffer() const;
    uint32_t textOverflows() const;
    bool booting() const;
    bool previewShown() const;
    void showHome();
    std::string status() const;

    // Time
    void setUtc(uint32_t utc);
    uint32_t utc() const;
    int64_t local() const;
    bool luxembourg() const;
    void setLuxembourg(bool on);

    // MENU key and key lock
    void menuLevel(bool pressed);
    bool locked() const;
    int lockPhase() const;
    // Clicks in the open MENU click window, 0 when none is open; while one is, the device
    // ignores the joystick and Enter.
    int menuClicks() const;

    // Screens and pages
    void showSplash();
    void showPreview();
    int previewCount() const;
    int pageIndex() const;
    static int pageCount();
    static const char* pageName(int page);
    void goToPage(int page);
    int quickPage() const;

    // Settings
    bool soundEnabled() const;
    void setSoundEnabled(bool on);
    bool animations() const;
    void setAnimations(bool on);

    // Simulated world
    void seed();
    void event(Event e);
    void setSimNoise(int dbm);
    void setSimMotion(bool fix, int64_t courseMilliDeg, int64_t speedMilliKnots, uint32_t ageMs);
    void receiveSimulated(const char* channel, const char* sender, const char* text,
                          bool senderAuthenticated, bool transportMatched, bool queryMatched);
    void setSimChannel(uint32_t slot, const char* name);
    void setSimTxFailure(bool fail);
    void stressText();
    const char* state() const;
    uint32_t rxCount() const;
    uint32_t simulatedSends() const;
    std::string lastSimulatedText() const;
    std::string lastSimulatedChannel() const;

    // Brand and pets (constants of this build)
    bool cleanBrandMode() const;
    static bool classicUi();
    static bool fixedBrand();
    static const char* appName();
    static const char* appSlug();
    static bool kibbuUi();
    static int kibbuCount();
    static const char* kibbuName(int i);
    static const char* kibbuDescription(int i);
    int kibbu() const;
    void selectKibbu(int i);

    // The RESET key: a normal reset that keeps the settings.
    void resetPreservingSettings();

private:
    std::unique_ptr<Impl> impl;
};
