/*
 * Clears, fills and recolours the screen and writes text at cur_offset, the output position shared
 * with the cursor routines. The functions with a destination deal with the list output first,
 * either sending plain characters or doing nothing. For the screen, clearing and cursor moves then
 * choose between direct video and console sequences. Writers of cells call scroll_check beforehand
 * to make room.
 */
#include "console/screen.h"

#include "console/callbacks.h"
#include "console/cells.h"
#include "console/display.h"
#include "console/edition.h"
#include "platform/conout.h"

#include <algorithm>

namespace {

void write_field(int width, std::string_view text, bool highlight) {
    scroll_check(width);
    text = text.substr(0, width);
    const unsigned attribute = highlight ? switch_highlight(true) : cur_attr;
    for (const char character : text)
        write_cell(character, attribute);
    if (highlight)
        switch_highlight(false);
    // Blanks are written after the highlight is off and take their colour from blank_cell. The
    // test keeps the count positive, as a negative one would move back.
    if (std::ssize(text) < width)
        move_or_blank(width - static_cast<int>(text.size()));
}

} // namespace

void clr_screen(destination to) {
    if (to == TO_LIST)
        return;
    // Nothing on the screen has to be kept now, so this is where it follows a resized terminal.
    follow_terminal();
    // The menu's place is forgotten too; a caller that needs it afterwards, as selwin does, has to
    // save menu_bottom and scroll_top and restore them.
    msg_line = menu_bottom = scroll_top = cur_offset = 0;
    below_used = menu_shown = menu_scrolled = false;
    if (direct_video()) {
        // Later blanks keep the colour that was current at this clearing, even if cur_attr
        // changes.
        blank_cell = make_cell(' ', cur_attr);
        fill_blank(cells_left());
    } else {
        con_write("\033[H\033[2J");
    }
}

void clr_eol(destination to) {
    if (to == TO_LIST)
        return;
    // From column 70 of 80 this blanks 10 cells, and from column 0 the whole row.
    if (direct_video())
        fill_blank(scr_cols - cur_cell() % scr_cols);
    else
        con_write("\033[K");
}

void set_cursor(destination to) {
    if (to != TO_LIST && direct_video())
        video_set_cursor({cur_cell() / scr_cols, cur_cell() % scr_cols});
}

void free_bottom_row(int count) {
    // With DOS output a text that would reach the end of the screen gets a new line first. Losing
    // the position does not matter, because the caller jumps to the bottom row next.
    if (!direct_video() && count >= cells_left())
        newline();
    else
        scroll_check(count);
}

void move_or_blank(int count, destination to) {
    if (to == TO_LIST) {
        for (int i = 0; i < count; ++i)
            out_putc(' ');
    } else if (count < 0) {
        // Stops at the first cell of the screen, so cur_offset cannot become negative.
        count = std::min(-count, cur_cell());
        cur_offset -= 2 * count;
        if (!direct_video())
            con_write(std::string(count, '\b'));
    } else {
        scroll_check(count);
        // The high byte of a cell is its attribute.
        for (int i = 0; i < count; ++i)
            write_cell(' ', blank_cell >> 8);
    }
}

void put_char(char character, destination to) {
    if (to == TO_LIST) {
        out_putc(character);
        return;
    }
    scroll_check(1);
    write_cell(character, cur_attr);
}

void put_text(std::string_view text, destination to) {
    if (to == TO_LIST)
        out_puts(text);
    else
        write_text(text);
}

void put_field(int width, std::string_view text, destination to) {
    if (width <= 0)
        return;
    if (to != TO_LIST) {
        write_field(width, text, false);
        return;
    }
    for (int i = 0; i < width; ++i)
        out_putc(i < std::ssize(text) ? text[i] : ' ');
}

void put_field_hilite(int width, std::string_view text) {
    if (width > 0)
        write_field(width, text, true);
}

void attr_bar(int count) {
    recolor(count, bar_attr);
}

// Attribute 0 is black on black: the characters stay in their cells but cannot be seen until they
// are recoloured.
void attr_hide(int count) {
    recolor(count, 0);
}

void attr_normal(int count) {
    recolor(count, normal_attr);
}
