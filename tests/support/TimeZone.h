#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Runs f with the process's TZ set to zone, then puts TZ back as it was; f's result.
template <typename F>
auto inTimeZone(const char* zone, F f) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", zone, 1);
    tzset();
    auto result = f();
    if (before) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    return result;
}
