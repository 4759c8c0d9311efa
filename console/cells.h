// What the screen layer's routines are made of. Nothing outside that layer needs these.
#pragma once

#include "console/screen.h"

constexpr word CGA_MODE_PORT = 0x3D8;
constexpr word CGA_COLOR_PORT = 0x3D9;

inline bool direct_video() {
    return scr_type != SCR_DOS;
}

// The output position as the number of its cell.
inline int cur_cell() {
    return cur_offset / 2;
}

inline int cells_left() {
    return scr_rows * scr_cols - cur_cell();
}

// Writes at the output position, by either method, and advances it.
void write_cell(char character, unsigned attribute);
// Obeys a control code that ends a line; false for any other character.
bool break_line(char code);
// Returns the attribute to write with: direct video leaves cur_attr alone.
unsigned switch_highlight(bool on);

// Direct video only; none of them moves the output position.
void fill_blank(int count);
void recolor(int count, unsigned attribute);
void scroll_cells(int top);
