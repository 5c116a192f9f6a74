#include "desktop/single/EpochInput.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

std::optional<uint32_t> parseEpoch(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1Char('-'))) return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    // The whole text must be the number: an embedded NUL or any trailing character rejects it.
    if (end == begin || end != begin + bytes.size() || errno == ERANGE) return std::nullopt;
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return uint32_t(value);
}
