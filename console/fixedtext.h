#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

// A zero-terminated text of at most N characters, stored in place. A longer text is cut.
template <std::size_t N> class fixed_text {
public:
    static constexpr std::size_t capacity = N;

    constexpr fixed_text() = default;
    constexpr fixed_text(std::string_view text) {
        text = text.substr(0, std::min(text.find('\0'), N));
        std::copy(text.begin(), text.end(), chars_.begin());
    }
    constexpr fixed_text(const char* text) : fixed_text(std::string_view(text)) {}

    constexpr std::string_view view() const { return chars_.data(); }
    constexpr operator std::string_view() const { return view(); }
    constexpr const char* c_str() const { return chars_.data(); }
    // Room for N characters and the terminator.
    constexpr char* data() { return chars_.data(); }
    constexpr bool empty() const { return chars_[0] == '\0'; }

    // Byte by byte.
    int compare(const fixed_text& other) const { return std::strcmp(c_str(), other.c_str()); }
    constexpr bool operator==(std::string_view other) const { return view() == other; }

private:
    std::array<char, N + 1> chars_{};
};
