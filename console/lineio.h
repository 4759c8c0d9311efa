// Lines and numbers in the programs' own files: lines end in one line feed, numbers are
// little-endian.
#pragma once

#include "platform/stream.h"

// Reads at most `len` bytes; a line that has not ended by then loses the last of them and goes on
// in the next call. `strip` clears the high bit of each byte. Null when the file ends first.
char* get_line(char* buffer, std::size_t len, dos_stream& stream, bool strip = false);
// 0, or -1 when a write fails.
int put_line(std::string_view text, dos_stream& stream);

// Seeks, keeping the stream's buffer on a short relative move. 0 on success.
int fseek_fast(dos_stream& stream, std::int64_t offset, int origin);

inline word le16(const char* bytes) {
    return static_cast<word>(static_cast<unsigned char>(bytes[0]) |
                             static_cast<unsigned char>(bytes[1]) << 8);
}

inline std::uint32_t le32(const char* bytes) {
    return le16(bytes) | std::uint32_t{le16(bytes + 2)} << 16;
}

inline void append_le16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value);
    bytes += static_cast<char>(value >> 8);
}

inline void append_le32(std::string& bytes, std::uint32_t value) {
    append_le16(bytes, value);
    append_le16(bytes, value >> 16);
}

// False, leaving the value alone, when the file ends first.
bool get_word(dos_stream& stream, word& value);
bool put_word(dos_stream& stream, word value);
