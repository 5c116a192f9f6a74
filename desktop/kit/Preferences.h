#pragma once

#include <QSettings>

#include <optional>

// The settings kept between runs, in the per-user store of one named suite: the device's four and
// the view aids of the window.
class Preferences {
public:
    static constexpr const char* suiteName = "lu.varnel.simulator.demo.preferences";
    static constexpr const char* timezoneLux = "timezoneLux";
    static constexpr const char* soundEnabled = "soundEnabled";
    static constexpr const char* animations = "animations";
    static constexpr const char* pet = "pet";

    static constexpr const char* pageBands = "pageBands";
    static constexpr const char* changedPages = "changedPages";
    static constexpr const char* panelColour = "panelColour";
    static constexpr const char* glow = "glow";
    static constexpr const char* physicalSize = "physicalSize";
    static constexpr const char* language = "language";  // the window's: 0 German, 1 English

    Preferences();

    // The stored boolean, or nothing when the key is absent or holds anything but a boolean.
    std::optional<bool> boolean(const char* key) const;
    // The stored whole number, or nothing when the key is absent or holds anything but one.
    std::optional<int> integer(const char* key) const;
    void setBoolean(const char* key, bool value);
    void setInteger(const char* key, int value);

private:
    QSettings store_;
};
