#include "console/cells.h"

#include "console/display.h"
#include "console/edition.h"
#include "platform/conout.h"

namespace {

constexpr word CGA_STATUS_PORT = 0x3DA;
constexpr unsigned HORIZONTAL_RETRACE = 0x01;
constexpr unsigned VERTICAL_RETRACE = 0x08;

void wait_for_status(unsigned bit, bool set) {
    while (static_cast<bool>(port_in(CGA_STATUS_PORT) & bit) != set) {
    }
}

// A CGA shows snow when its memory is written while it draws. One cell fits into a horizontal
// retrace; for more, the display is switched off.
void before_cell_write() {
    if (snow_suppressed()) {
        wait_for_status(HORIZONTAL_RETRACE, false);
        wait_for_status(HORIZONTAL_RETRACE, true);
    }
}

template <class Write> void bulk_write(Write write) {
    if (snow_suppressed()) {
        wait_for_status(VERTICAL_RETRACE, true);
        port_out(CGA_MODE_PORT, cga_mode_off);
    }
    write();
    if (snow_suppressed())
        port_out(CGA_MODE_PORT, cga_mode_on);
}

} // namespace

void write_cell(char character, unsigned attribute) {
    if (direct_video()) {
        before_cell_write();
        video_put(cur_cell(), make_cell(character, attribute));
    } else {
        // A byte of a comment or file name must not be able to steer the console.
        con_putc(con_is_command(character) ? '?' : character);
    }
    cur_offset += 2;
    if (cells_left() <= 0)
        scroll_one_row();
}

bool break_line(char code) {
    if (code != '\n' && code != CODE_WRAP && code != CODE_FRESH_LINE)
        return false;
    if (code != CODE_FRESH_LINE || cur_cell() % scr_cols != 0)
        newline();
    if (code == CODE_WRAP)
        move_or_blank(wrap_indent);
    return true;
}

unsigned switch_highlight(bool on) {
    if (!direct_video())
        set_color(on ? COLOR_HILITE : COLOR_NORMAL);
    return on ? hilite_attr : cur_attr;
}

void fill_blank(int count) {
    bulk_write([&] { video_fill(cur_cell(), count, blank_cell); });
}

void recolor(int count, unsigned attribute) {
    for (int i = 0; direct_video() && i < std::max(count, 1); ++i) {
        before_cell_write();
        video_set_attribute(cur_cell() + i, attribute);
    }
}

void scroll_cells(int top) {
    bulk_write([&] { video_scroll(top, blank_cell); });
}
