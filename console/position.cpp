// Lines, positions and numbers, on top of the primitives in screen.cpp.
#include "console/screen.h"

#include "console/callbacks.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/conout.h"
#include "platform/terminal.h"

namespace {

// With direct video, changing cur_offset is enough; with DOS output the console's own cursor has
// to make the same move.
void tell_console(std::string_view bytes) {
    if (scr_type == SCR_DOS)
        con_write(bytes);
}

} // namespace

void newline(destination to) {
    if (to == TO_LIST) {
        out_putc('\n');
        return;
    }
    // Adds what is left of the row: with 80 columns, offset 170 goes up by 160 - 10 to 320, the
    // start of row 2. scroll_check comes after this because the new position may lie below the
    // last row.
    cur_offset += 2 * scr_cols - cur_offset % (2 * scr_cols);
    scroll_check(0);
    tell_console("\r\n");
}

void fresh_line() {
    put_text({&CODE_FRESH_LINE, 1});
}

// A `last` below the screen is cut to the bottom row. The output position ends at the start of
// `first`, even if no row was cleared.
void clear_lines(int first, int last) {
    for (int row = first; row <= std::min(last, scr_rows - 1); ++row) {
        gotoxy(0, row);
        clr_eol();
    }
    gotoxy(0, first);
}

void carriage_return() {
    cur_offset -= cur_offset % (2 * scr_cols);
    tell_console("\r");
}

// cur_row and cur_col are a snapshot and go stale with the next output, so call this just before
// reading them.
void get_curpos() {
    cur_row = cur_offset / 2 / scr_cols;
    cur_col = cur_offset / 2 % scr_cols;
}

void gotoxy(int column, int row, destination to) {
    if (to == TO_LIST)
        return;
    // A row outside the screen, negative ones included, means the bottom row; next_msgline relies
    // on this when msg_line has passed the end.
    if (row < 0 || row >= scr_rows)
        row = scr_rows - 1;
    column = std::max(column, 0);
    cur_offset = (row * scr_cols + column) * 2;
    if (scr_type == SCR_DOS)
        con_write(std::string("\033[") + std::to_string(row + 1) + ';' +
                  std::to_string(column + 1) + 'H');
}

void cursor_right(int count) {
    // The console would take a count of 0 for 1.
    if (count <= 0)
        return;
    cur_offset += 2 * count;
    tell_console(std::string("\033[") + std::to_string(count) + 'C');
}

void next_msgline() {
    get_curpos();
    // If output has passed the message line, continue below it: with the cursor in row 12, that is
    // row 13 when the row has text before the cursor, and row 12 itself at column 0.
    if (cur_row >= msg_line)
        msg_line = cur_row + (cur_col > 0);
    free_bottom_row(scr_cols);
    gotoxy(0, msg_line);
}

void show_progress() {
    set_cursor();
    terminal_flush();
}

int put_long(std::int64_t value, int width, destination to) {
    const std::string_view digits = work_format("%lld", static_cast<long long>(value));
    const int length = static_cast<int>(digits.size());
    // A number wider than the field is written in full. A negative width adds nothing here;
    // put_int pads after the digits instead, so 42 with width -5 is followed by three blanks.
    if (width > length)
        move_or_blank(width - length, to);
    if (to == TO_PROMPT)
        put_prompt(digits);
    else
        put_text(digits, to);
    return length;
}

int put_int(int value, int width, destination to) {
    const int length = put_long(value, width, to);
    if (-width > length)
        move_or_blank(-width - length, to);
    return length;
}

void print_line(std::string_view text, destination to) {
    put_text(text, to);
    newline(to);
}

// The columns passed over are not blanked and keep what they show.
void put_right(int count, std::string_view text) {
    cursor_right(count);
    put_text(text);
}

void put_strings(bool as_prompt, std::initializer_list<std::string_view> texts) {
    for (const std::string_view text : texts) {
        if (as_prompt)
            put_prompt(text);
        else
            put_text(text);
    }
}
