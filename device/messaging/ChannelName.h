#pragma once

namespace kibbus {

// Channel names match ignoring one leading '#' on each side and ASCII letter case; null matches nothing.
constexpr bool sameChannelName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    if (*a == '#') ++a;
    if (*b == '#') ++b;
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (fold(*a) != fold(*b)) return false;
    }
    return *a == *b;
}

}  // namespace kibbus
