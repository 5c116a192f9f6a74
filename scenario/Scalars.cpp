#include "scenario/Scalars.h"

namespace scenario {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most 18 of them (so the value fits a signed 64-bit number).
std::optional<int64_t> digits(const std::string& text, size_t from, size_t to) {
    if (from >= to || to - from > 18) return std::nullopt;
    int64_t value = 0;
    for (size_t i = from; i < to; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct Unit {
    const char* suffix;
    uint64_t ms;
};

// Longest suffix first, so "min" is not read as a number ending in "n".
constexpr Unit units[] = {{"min", 60000}, {"ms", 1}, {"h", 3600000}, {"s", 1000}};

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool leapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t daysInMonth(int64_t year, int64_t month) {
    constexpr int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::optional<uint32_t> parseDuration(const std::string& text) {
    for (const Unit& unit : units) {
        if (!endsWith(text, unit.suffix)) continue;
        const auto count = digits(text, 0, text.size() - std::char_traits<char>::length(unit.suffix));
        if (!count) return std::nullopt;
        const uint64_t ms = static_cast<uint64_t>(*count) * unit.ms;
        if (static_cast<uint64_t>(*count) > UINT32_MAX || ms > UINT32_MAX) return std::nullopt;
        return static_cast<uint32_t>(ms);
    }
    return std::nullopt;
}

std::string formatDuration(uint64_t ms) {
    if (ms != 0 && ms % 3600000 == 0) return std::to_string(ms / 3600000) + "h";
    if (ms != 0 && ms % 60000 == 0) return std::to_string(ms / 60000) + "min";
    if (ms != 0 && ms % 1000 == 0) return std::to_string(ms / 1000) + "s";
    return std::to_string(ms) + "ms";
}

std::optional<int64_t> parseInteger(const std::string& text, int64_t low, int64_t high) {
    const bool negative = !text.empty() && text[0] == '-';
    const auto magnitude = digits(text, negative ? 1 : 0, text.size());
    if (!magnitude) return std::nullopt;
    const int64_t value = negative ? -*magnitude : *magnitude;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> parseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<int64_t> parseMilli(const std::string& text, int64_t low, int64_t high) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t point = text.find('.');
    const auto whole = digits(text, negative ? 1 : 0, point == std::string::npos ? text.size() : point);
    if (!whole || *whole > 1000000000) return std::nullopt;
    int64_t fraction = 0;
    if (point != std::string::npos) {
        const size_t decimals = text.size() - point - 1;
        const auto written = digits(text, point + 1, text.size());
        if (!written || decimals > 3) return std::nullopt;
        fraction = *written;
        for (size_t i = decimals; i < 3; ++i) fraction *= 10;
    }
    const int64_t magnitude = *whole * 1000 + fraction;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<uint32_t> parseUtc(const std::string& text) {
    if (const auto seconds = parseInteger(text, 0, UINT32_MAX)) return static_cast<uint32_t>(*seconds);
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4), month = digits(text, 5, 7), day = digits(text, 8, 10);
    const auto hour = digits(text, 11, 13), minute = digits(text, 14, 16), second = digits(text, 17, 19);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const int64_t seconds = daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
    if (seconds < 0 || seconds > int64_t{UINT32_MAX}) return std::nullopt;
    return static_cast<uint32_t>(seconds);
}

}  // namespace scenario
