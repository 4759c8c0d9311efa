// The console library of the standard edition and the utilities.
#include "console/edition.h"

#include "console/cells.h"
#include "console/critical.h"
#include "console/keyboard.h"
#include "console/workbuf.h"
#include "platform/conout.h"
#include "platform/input.h"

const std::size_t WORK_BUF_SIZE = 1024;

void prepare_console() {}

// One wait stands for both the multitasker's pause and the DOS time-slice release.
void dv_pause() {
    release_time_slice();
}

void place_crit_handler() {}

int crit_handler(int code) {
    crit_code = captured_code(code);
    return crit_action;
}

word crit_read() {
    return crit_code;
}

void crit_clear() {
    crit_code = 0;
}

bool snow_suppressed() {
    return opt_snow;
}

void cga_ports(unsigned mode, unsigned color) {
    port_out(CGA_COLOR_PORT, color);
    port_out(CGA_MODE_PORT, mode);
}

// The DOS console has scrolled by itself, and the whole screen at that.
void scroll_one_row() {
    if (direct_video())
        scroll_cells(scroll_top);
    if (!direct_video() || scroll_top == 0)
        menu_shown = false;
    cur_offset -= 2 * scr_cols;
}

void scroll_check(int count) {
    if (count >= cells_left()) {
        // Scrolling ahead of time is for direct video only: the DOS console scrolls when the text
        // gets there, and the position follows it then. Nor may it push the position out of the
        // scrolling rows.
        const bool ahead = direct_video() && cur_cell() / scr_cols > scroll_top;
        if (ahead || cells_left() <= 0)
            scroll_one_row();
        else if (!direct_video())
            menu_shown = false;
    }
    set_cursor();
}

void put_blanks(int count, destination to) {
    if (to == TO_LIST || count <= 0)
        return;
    if (direct_video()) {
        fill_blank(count);
        return;
    }
    // Writing the last cell would scroll the console.
    con_write(std::string(std::clamp(cells_left() - 1, 0, count), ' '));
    gotoxy(cur_cell() % scr_cols, cur_cell() / scr_cols);
}

void write_text(std::string_view text) {
    scroll_check(static_cast<int>(text.size()));
    unsigned attribute = cur_attr;
    for (const char character : text) {
        if (character == CODE_HILITE || character == CODE_NORMAL)
            attribute = switch_highlight(character == CODE_HILITE);
        else if (!break_line(character))
            write_cell(character, attribute);
    }
}

void put_hilite(std::string_view text) {
    scroll_check(static_cast<int>(text.size()));
    const unsigned attribute = switch_highlight(true);
    for (const char character : text) {
        if (character == '\n')
            newline();
        else
            write_cell(character, attribute);
    }
    switch_highlight(false);
}
