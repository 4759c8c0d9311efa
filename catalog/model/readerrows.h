// Which kinds of file are looked into. The switches stand apart from the readers, so that the
// configuration file can be read by a program that has none.
#pragma once

#include "platform/host.h"

#include <array>

enum reader_setting : word { READ_NOTHING, READ_ALL, READ_COMMENTS_ONLY };

// The order of the rows is also that of their settings in the configuration file.
enum arc_row {
    ROW_ARC,
    ROW_ARK,
    ROW_LBR,
    ROW_LZH,
    ROW_LZS,
    ROW_PAK,
    ROW_PKA,
    ROW_ZIP,
    ROW_ZOO,
    ROW_ARJ,
    ROW_GIF,
    ROW_SDN,
    ROW_BMP,
    ROW_PCX,
    ROW_TIF,
    ROW_HYP,
    ROW_JPG,
    ARC_ROWS
};
enum sfx_row { SFX_ARJ, SFX_LZH, SFX_ZIP, SFX_ROWS };

template <std::size_t ROWS> constexpr std::array<word, ROWS> all_read() {
    std::array<word, ROWS> switches{};
    switches.fill(READ_ALL);
    return switches;
}

inline std::array<word, ARC_ROWS> arc_switches = all_read<ARC_ROWS>();
inline std::array<word, SFX_ROWS> sfx_switches = all_read<SFX_ROWS>();
