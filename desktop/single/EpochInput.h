#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The UTC second count typed into the epoch field: an unsigned decimal number from 0 to
// 4294967295, optionally after leading white space or a plus sign, with nothing after it.
// Any minus sign rejects the text (the C conversion would wrap "-1" to a huge value and
// "-18446744073709551615" to 1).
std::optional<uint32_t> parseEpoch(const QString& text);

// Status text shown when parseEpoch rejects the field.
inline const QString epochError = QStringLiteral("SIMULATION: UTC-Epoch muss zwischen 0 und 4294967295 liegen.");
