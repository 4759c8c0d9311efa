// The emulated text screen: its cells, its cursor, and the video BIOS and ports around it.
// Whatever is asked of it, nothing lands outside the screen.
#pragma once

#include "platform/host.h"

#include <span>

constexpr screen_size DEFAULT_SCREEN{25, 80};
constexpr screen_size LARGEST_SCREEN{128, 255};

// The attribute in the high byte, the character in the low one.
using screen_cell = word;

constexpr screen_cell make_cell(unsigned char character, unsigned attribute) {
    return static_cast<screen_cell>(attribute << 8 | character);
}

// Between the ANSI and the PC order of the eight colours; it is its own inverse.
constexpr unsigned char ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct screen_position {
    int row = 0;
    int col = 0;
    bool operator==(const screen_position&) const = default;
};

screen_size video_size();
// A new size keeps what fits of the screen, from its top left corner.
void video_resize(screen_size size);
std::span<const screen_cell> video_row(int row);

// Cells are numbered row after row from 0.
void video_put(int index, screen_cell cell);
void video_set_attribute(int index, unsigned attribute);
void video_fill(int index, int count, screen_cell cell);
// Moves the rows below `top` up by one and fills the last.
void video_scroll(int top, screen_cell blank);

// The hardware cursor, which DOS console output shares.
screen_position video_cursor();
void video_set_cursor(screen_position position);

enum class video_adapter { unknown, mda, cga, mcga, ega, vga };
inline video_adapter installed_adapter = video_adapter::vga;

struct bios_registers {
    word ax = 0;
    word bx = 0;
};

// Answers the mode and adapter calls; others come back unchanged.
bios_registers bios_video(bios_registers call);

// Writes are ignored; the status ports show a retrace on every other read.
unsigned port_in(word port);
void port_out(word port, unsigned value);
