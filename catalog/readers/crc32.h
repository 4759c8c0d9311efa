// The CRC-32 that guards ARJ headers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Filled by crc32_init, which must run first: until then all entries are zero and crc32_of gives
// wrong sums.
inline std::array<std::uint32_t, 256> crc32_table;

inline void crc32_init() {
    for (std::uint32_t byte = 0; byte < crc32_table.size(); ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = value >> 1 ^ (value & 1 ? 0xEDB88320 : 0);
        crc32_table[byte] = value;
    }
}

// Starting from all ones and inverting at the end gives 0 for empty input.
inline std::uint32_t crc32_of(std::string_view bytes) {
    std::uint32_t crc = UINT32_MAX;
    for (const unsigned char byte : bytes)
        crc = crc >> 8 ^ crc32_table[(crc ^ byte) & 0xFF];
    return ~crc;
}
