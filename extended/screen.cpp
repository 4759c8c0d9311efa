// The extended edition's screen: it leaves the CGA alone, and all of it scrolls, a menu included.
#include "console/edition.h"

#include "console/cells.h"
#include "console/display.h"
#include "platform/conout.h"

bool snow_suppressed() {
    return false;
}

void cga_ports(unsigned, unsigned) {}

// The DOS console scrolls by itself. The position does not follow it: gotoxy takes any row below
// the screen for the last one.
void scroll_one_row() {
    menu_shown = false;
    menu_scrolled = true;
    if (!direct_video())
        return;
    scroll_cells(0);
    cur_offset -= 2 * scr_cols;
    set_cursor();
}

void scroll_check(int count) {
    if (direct_video() ? count >= cells_left() : cells_left() <= 0)
        scroll_one_row();
}

// The DOS console's cursor stays behind the blanks.
void put_blanks(int count, destination to) {
    if (to == TO_LIST || count <= 0)
        return;
    if (!direct_video()) {
        con_write(std::string(count, ' '));
        return;
    }
    for (int i = 0; i < count; ++i)
        put_char(' ');
    move_or_blank(-count);
}

void write_text(std::string_view text) {
    for (const char character : text) {
        if (character == CODE_HILITE || character == CODE_NORMAL)
            set_color(character == CODE_HILITE ? COLOR_HILITE : COLOR_NORMAL);
        else if (!break_line(character))
            put_char(character);
    }
}

void put_hilite(std::string_view text) {
    set_color(COLOR_HILITE);
    write_text(text);
    set_color(COLOR_NORMAL);
}
