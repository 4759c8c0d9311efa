// Archives in the forms that no tool at hand writes. Their members have a size of 2600 and hold
// three bytes.
#pragma once

#include "tests/support/bytes.h"
#include "tests/support/catalog.h"

constexpr word DATE = dos_date(1994, 10, 10);
constexpr word TIME = dos_time(12, 30, 44);
// A string object, because appending the literal "\0" would add nothing.
inline const std::string END_BYTE(1, '\0');

// A header of 29 bytes and then the data. The date stands before the time here, unlike in
// hyp_member() and lzh_member().
inline std::string arc_member(const std::string& name) {
    return "\x1A\x08" + filled(name, 13) + u32(3) + u16(DATE) + u16(TIME) + "cc" + u32(2600) +
           "xyz";
}
inline const std::string ARC_END = "\x1A" + END_BYTE;

// Takes 51 bytes whatever the arguments, since the name is padded or cut to 13. An empty name
// gives the entry that closes the chain.
inline std::string zoo_entry(const std::string& name, unsigned next, bool deleted = false,
                             unsigned comment_at = 0, unsigned comment_length = 0) {
    return u32(0xFDC4A7DC) + "\2\1" + u32(next) + u32(name.empty() ? 0 : 1) + u16(DATE) +
           u16(TIME) + "cc" + u32(2600) + u32(3) + "\1\1" + static_cast<char>(deleted) + END_BYTE +
           u32(comment_at) + u16(comment_length) + filled(name, 13);
}

// The offsets are counted by hand: the header with its text fills 51 bytes, so entries start at
// 51, 102, 153 and 204. "Whole" at 42 is the archive's comment and "note" at 47 that of
// readme.txt. A change in length moves them all.
inline std::string zoo_archive() {
    return filled("ZOO 2.10 Archive.\x1A", 20) + u32(0xFDC4A7DC) + u32(51) + u32(-51) + "\2\1\1" +
           u32(42) + u16(5) + "\3" + "Wholenote" + zoo_entry("readme.txt", 102, false, 47, 4) +
           zoo_entry("gone", 153, true) + zoo_entry("tool.exe", 204) + zoo_entry("", 0);
}

// Status, an 11-byte name and two words make 16 bytes, leaving 16 for rest. Members start at
// sector 2, behind the directory.
inline std::string lbr_entry(const std::string& name, unsigned sectors, const std::string& rest,
                             char status = 0) {
    const bool is_directory = name[0] == ' ' || name[0] == '*';
    return filled(status + name + u16(is_directory ? 0 : 2) + u16(sectors) + rest, 32);
}

inline std::string lbr_stamp(int day, char padding = 0) {
    return "cc" + u16(day) + "dd" + u16(TIME) + "tt" + padding;
}

// The directory is two sectors of 128 bytes, so it holds its own entry and seven others; filled()
// would cut off more.
inline std::string lbr_library(const std::string& entries, const std::string& own = "           ") {
    return filled(lbr_entry(own, 2, "") + entries, 256, '\xFF') + std::string(2600, 'x');
}

inline std::string hyp_member(const std::string& method, const std::string& name) {
    return "\x1A" + method + "%" + u32(3) + u32(2600) + u16(TIME) + u16(DATE) + "cccca" +
           static_cast<char>(name.size()) + name + "xyz";
}

// Each is its type and its data.
inline std::string lzh_extended(const std::vector<std::string>& headers) {
    std::string bytes;
    // The size counts its own two bytes: a header of 3 bytes is announced as 5.
    for (const std::string& header : headers)
        bytes += u16(header.size() + 2) + header;
    return bytes + u16(0);
}

inline std::string lzh_member(char level, const std::string& path, const std::string& tail,
                              const std::string& extended = "") {
    // The packed size includes the extended headers that lie between header and data.
    const std::string header = "-lh5-" + u32(3 + extended.size()) + u32(2600) + u16(TIME) +
                               u16(DATE) + ' ' + level + static_cast<char>(path.size()) + path +
                               "cc" + tail;
    // The parentheses matter: a char plus a literal would be pointer arithmetic.
    return static_cast<char>(header.size()) + ("-" + header) + extended + "xyz";
}

inline std::string lzh_level_1(const std::string& path, const std::vector<std::string>& headers) {
    // The first size word belongs to the base header, the remainder is counted as packed data.
    // Without headers only the closing zero word is left, and it goes into the base header.
    const std::string extended = lzh_extended(headers);
    return lzh_member(1, path, "U" + extended.substr(0, 2), extended.substr(2));
}

inline std::string lzh_level_2(const std::vector<std::string>& headers,
                               unsigned seconds = 781792244) {
    // Here the first word counts the whole header, itself included, and the packed size is the
    // data alone. The default seconds are DATE and TIME in UTC.
    const std::string header =
        "-lh5-" + u32(3) + u32(2600) + u32(seconds) + " \2ccU" + lzh_extended(headers);
    return u16(header.size() + 2) + header + "xyz";
}
