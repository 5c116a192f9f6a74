#pragma once

#include <QSettings>

#include <optional>

// The four settings kept between runs, in the per-user store of one named suite.
class Preferences {
public:
    static constexpr const char* suiteName = "lu.varnel.simulator.demo.preferences";
    static constexpr const char* timezoneLux = "timezoneLux";
    static constexpr const char* soundEnabled = "soundEnabled";
    static constexpr const char* animations = "animations";
    static constexpr const char* pet = "pet";

    Preferences();

    // The stored boolean, or nothing when the key is absent or holds anything but a boolean.
    std::optional<bool> boolean(const char* key) const;
    void setBoolean(const char* key, bool value);
    void setInteger(const char* key, int value);

private:
    QSettings store_;
};
