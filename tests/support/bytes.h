// For files that are built by hand.
#pragma once

#include <string>

// Little-endian.
inline std::string u16(unsigned value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

inline std::string u32(unsigned value) {
    return u16(value) + u16(value >> 16);
}

// The bytes with others in their place from `at` on.
inline std::string patched(std::string bytes, std::size_t at, const std::string& others) {
    return bytes.replace(at, others.size(), others);
}

inline std::string filled(std::string text, std::size_t width, char filling = '\0') {
    text.resize(width, filling);
    return text;
}
