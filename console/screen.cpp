#include "console/screen.h"

#include "console/callbacks.h"
#include "console/display.h"
#include "platform/conout.h"

#include <algorithm>

namespace {

constexpr word CGA_MODE_PORT = 0x3D8;
constexpr word CGA_COLOR_PORT = 0x3D9;
constexpr word CGA_STATUS_PORT = 0x3DA;
constexpr unsigned HORIZONTAL_RETRACE = 0x01;
constexpr unsigned VERTICAL_RETRACE = 0x08;

bool direct_video() {
    return scr_type != SCR_DOS;
}

int position() {
    return cur_offset / 2;
}

int cells_left() {
    return scr_rows * scr_cols - position();
}

void wait_for_status(unsigned bit, bool set) {
    while (static_cast<bool>(port_in(CGA_STATUS_PORT) & bit) != set) {
    }
}

// A CGA shows snow when its memory is written while it draws. One cell fits into a horizontal
// retrace; for more, the display is switched off.
void before_cell_write() {
    if (opt_snow) {
        wait_for_status(HORIZONTAL_RETRACE, false);
        wait_for_status(HORIZONTAL_RETRACE, true);
    }
}

template <class Write> void bulk_write(Write write) {
    if (opt_snow) {
        wait_for_status(VERTICAL_RETRACE, true);
        port_out(CGA_MODE_PORT, cga_mode_off);
    }
    write();
    if (opt_snow)
        port_out(CGA_MODE_PORT, cga_mode_on);
}

void fill_blank(int count) {
    bulk_write([&] { video_fill(position(), count, blank_cell); });
}

// The DOS console has scrolled by itself, and the whole screen at that.
void scroll_one_row() {
    if (direct_video())
        bulk_write([] { video_scroll(scroll_top, blank_cell); });
    if (!direct_video() || scroll_top == 0)
        menu_shown = false;
    cur_offset -= 2 * scr_cols;
}

void write_cell(char character, unsigned attribute) {
    if (direct_video()) {
        before_cell_write();
        video_put(position(), make_cell(character, attribute));
    } else {
        // A byte of a comment or file name must not be able to steer the console.
        con_putc(con_is_command(character) ? '?' : character);
    }
    cur_offset += 2;
    if (cells_left() <= 0)
        scroll_one_row();
}

// Direct video leaves cur_attr alone and hands the attribute back instead.
unsigned switch_highlight(bool on) {
    if (!direct_video())
        set_color(on ? COLOR_HILITE : COLOR_NORMAL);
    return on ? hilite_attr : cur_attr;
}

void write_field(int width, std::string_view text, bool highlight) {
    scroll_check(width);
    text = text.substr(0, width);
    const unsigned attribute = highlight ? switch_highlight(true) : cur_attr;
    for (const char character : text)
        write_cell(character, attribute);
    if (highlight)
        switch_highlight(false);
    if (std::ssize(text) < width)
        move_or_blank(width - static_cast<int>(text.size()));
}

void recolor(int count, unsigned attribute) {
    for (int i = 0; direct_video() && i < std::max(count, 1); ++i) {
        before_cell_write();
        video_set_attribute(position() + i, attribute);
    }
}

} // namespace

void clr_screen(destination to) {
    if (to == TO_LIST)
        return;
    msg_line = menu_bottom = scroll_top = cur_offset = 0;
    below_used = menu_shown = false;
    if (direct_video()) {
        blank_cell = make_cell(' ', cur_attr);
        fill_blank(cells_left());
    } else {
        con_write("\033[H\033[2J");
    }
}

void clr_eol(destination to) {
    if (to == TO_LIST)
        return;
    if (direct_video())
        fill_blank(scr_cols - position() % scr_cols);
    else
        con_write("\033[K");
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
    gotoxy(position() % scr_cols, position() / scr_cols);
}

void set_cursor(destination to) {
    if (to != TO_LIST && direct_video())
        video_set_cursor({position() / scr_cols, position() % scr_cols});
}

void cga_ports(unsigned mode, unsigned color) {
    port_out(CGA_COLOR_PORT, color);
    port_out(CGA_MODE_PORT, mode);
}

void scroll_check(int count) {
    if (count >= cells_left()) {
        // Scrolling ahead of time is for direct video only: the DOS console scrolls when the text
        // gets there, and the position follows it then. Nor may it push the position out of the
        // scrolling rows.
        const bool ahead = direct_video() && position() / scr_cols > scroll_top;
        if (ahead || cells_left() <= 0)
            scroll_one_row();
        else if (!direct_video())
            menu_shown = false;
    }
    set_cursor();
}

void free_bottom_row(int count) {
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
        count = std::min(-count, position());
        cur_offset -= 2 * count;
        if (!direct_video())
            con_write(std::string(count, '\b'));
    } else {
        scroll_check(count);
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
    if (to == TO_LIST) {
        out_puts(text);
        return;
    }
    scroll_check(static_cast<int>(text.size()));
    unsigned attribute = cur_attr;
    for (const char character : text) {
        switch (character) {
        case CODE_FRESH_LINE:
            get_curpos();
            if (cur_col != 0)
                newline();
            break;
        case '\n':
            newline();
            break;
        case CODE_WRAP:
            newline();
            move_or_blank(wrap_indent);
            break;
        case CODE_HILITE:
        case CODE_NORMAL:
            attribute = switch_highlight(character == CODE_HILITE);
            break;
        default:
            write_cell(character, attribute);
        }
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

void attr_hide(int count) {
    recolor(count, 0);
}

void attr_normal(int count) {
    recolor(count, normal_attr);
}
