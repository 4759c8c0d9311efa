/*
 * Keeps the text screen in memory as one vector, row after row, with its size and cursor beside
 * it. The vector holds rows times cols cells and the cursor lies inside them, which a resize has
 * to preserve. Cell writes outside the screen are dropped or cut; row and cursor positions are
 * clamped. BIOS calls answer from the size and the installed adapter.
 */
#include "platform/video.h"

#include <algorithm>
#include <vector>

namespace {

constexpr screen_cell POWER_ON_BLANK = make_cell(' ', 0x07);

screen_size size = DEFAULT_SCREEN;
std::vector<screen_cell> cells(size.rows* size.cols, POWER_ON_BLANK);
screen_position cursor;

int cell_count() {
    return size.rows * size.cols;
}

void clear() {
    cells.assign(cell_count(), POWER_ON_BLANK);
    cursor = {};
}

bool adapter_is(std::initializer_list<video_adapter> kinds) {
    return std::ranges::count(kinds, installed_adapter) > 0;
}

} // namespace

screen_size video_size() {
    return size;
}

void video_resize(screen_size wanted) {
    if (wanted.rows < 1 || wanted.rows > LARGEST_SCREEN.rows || wanted.cols < 1 ||
        wanted.cols > LARGEST_SCREEN.cols)
        wanted = DEFAULT_SCREEN;
    if (wanted == size)
        return;
    std::vector<screen_cell> kept(wanted.rows * wanted.cols, POWER_ON_BLANK);
    const int cols = std::min(size.cols, wanted.cols);
    // Row by row, since a row starts at a different index once the width changes: row 2 moves from
    // 160 to 264 when 80 columns become 132.
    for (int row = 0; row < std::min(size.rows, wanted.rows); ++row)
        std::copy_n(cells.begin() + row * size.cols, cols, kept.begin() + row * wanted.cols);
    size = wanted;
    cells = std::move(kept);
    video_set_cursor(cursor);
}

std::span<const screen_cell> video_row(int row) {
    return std::span(cells).subspan(std::clamp(row, 0, size.rows - 1) * size.cols, size.cols);
}

void video_put(int index, screen_cell cell) {
    if (index >= 0 && index < cell_count())
        cells[index] = cell;
}

void video_set_attribute(int index, unsigned attribute) {
    if (index >= 0 && index < cell_count())
        cells[index] = make_cell(cells[index] & 0xFF, attribute);
}

// The part outside is cut off, not moved: index -5 with count 10 fills cells 0 to 4. A negative
// count fills nothing.
void video_fill(int index, int count, screen_cell cell) {
    const int first = std::clamp(index, 0, cell_count());
    const int last = std::clamp(index + count, first, cell_count());
    std::fill(cells.begin() + first, cells.begin() + last, cell);
}

void video_scroll(int top, screen_cell blank) {
    const auto first = cells.begin() + std::clamp(top, 0, size.rows - 1) * size.cols;
    // The copy returns the start of the last row, which the fill then blanks; with top on the last
    // row nothing is copied.
    std::fill(std::copy(first + size.cols, cells.end(), first), cells.end(), blank);
}

screen_position video_cursor() {
    return cursor;
}

void video_set_cursor(screen_position position) {
    cursor = {std::clamp(position.row, 0, size.rows - 1),
              std::clamp(position.col, 0, size.cols - 1)};
}

// Mode 3 with 80 columns is returned as 0x5003; the limit of 255 columns keeps the width within
// the high byte.
bios_registers bios_video(bios_registers call) {
    using enum video_adapter;
    const int function = call.ax >> 8;
    const int bl = call.bx & 0xFF;
    if (function == 0x00) // set mode
        clear();
    else if (function == 0x0F) // get mode
        call.ax = static_cast<word>(size.cols << 8 | (adapter_is({mda})       ? 7
                                                      : adapter_is({unknown}) ? 0
                                                                              : 3));
    else if (function == 0x12 && bl == 0x10 && adapter_is({ega, vga})) // colour, 256 KB
        call.bx = 0x0003;
    else if (function == 0x12 && bl == 0x36 && adapter_is({vga})) // refresh control
        call.ax = 0x1212;
    else if (call.ax == 0x1A00 && adapter_is({mcga, vga})) // display combination
        call = {0x1A1A, static_cast<word>(adapter_is({vga}) ? 0x08 : 0x0C)};
    return call;
}

unsigned port_in(word) {
    static unsigned status = 0;
    // Alternates 0x09 and 0, so a program waiting for either state gets out of its loop.
    return status ^= 0x09;
}

void port_out(word, unsigned) {}
