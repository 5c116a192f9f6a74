#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Recomputes the checksum of every whole chunk after the 8-byte signature, so that mutated chunk
// contents reach the decoder instead of all stopping at the checksum test.
inline void repairChunkChecksums(std::string& file) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    const auto byteAt = [&file](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[i])); };
    size_t position = 8;
    while (position + 12 <= file.size()) {
        const uint32_t length = byteAt(position) << 24 | byteAt(position + 1) << 16 | byteAt(position + 2) << 8 |
                                byteAt(position + 3);
        if (length > file.size() - position - 12) return;
        // The checksum covers the chunk type and its data.
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = position + 4; i < position + 8 + length; ++i) crc = table[(crc ^ byteAt(i)) & 0xFF] ^ (crc >> 8);
        crc ^= 0xFFFFFFFFu;
        const size_t at = position + 8 + length;
        for (int k = 0; k < 4; ++k) file[at + k] = static_cast<char>(crc >> (24 - 8 * k));
        position = at + 4;
    }
}
