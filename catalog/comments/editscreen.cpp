/*
 * Draws the comment editor's screen with fixed captions, an entry's details in the upper rows and
 * the help from PANEL_ROW down. addcom_screen() has to come first, since the other routines write
 * into the gaps between its captions without clearing the whole screen. Colour is shared state:
 * the screen and help routines select the normal one, while show_direction() and show_deleted()
 * leave the highlight selected for the texts that follow.
 */
#include "catalog/comments/editscreen.h"

#include "console/display.h"
#include "console/macros.h"
#include "console/text.h"
#include "console/workbuf.h"

namespace {

// In the order of function keys that stand in two columns.
constexpr const char* key_texts[] = {
    " - copy comment",
    " - delete comment",
    " - copy category",
    " - delete category",
    " - copy both",
    " - change search direction",
    " - skip to next",
    " - view file",
    " - add comment and advance",
    " - return to main menu",
    "ENTER  - comment/category toggle",
    "INSERT  - insert/overtype toggle",
    "Alt-F1 - toggle help",
    "Ctrl-END - delete to end",
};
// The first ten of key_texts get their key name from key_help(); the rest carry it in the text.
constexpr int FUNCTION_KEYS = 10;

std::string key_help(int item) {
    if (item >= FUNCTION_KEYS)
        return key_texts[item];
    // Items alternate between the left and the right column. In one row of keys, item 1 gives 0 +
    // 5, shown as F6, and item 2 gives 1 + 0, shown as F2. With opt_ibm_fkeys they are simply F2
    // and F3.
    const int number = opt_ibm_fkeys ? item : item / 2 + item % 2 * FUNCTION_KEYS / 2;
    return work_format("F%2d%s", number + 1, key_texts[item]);
}

// Cut at the end of the row, and without obeying any control code in the text.
void fill_row(int column, int row, std::string_view text) {
    gotoxy(column, row);
    put_field(scr_cols - 1 - column, text);
}

std::string dotted_name(const filerec& entry) {
    return format_name(entry.name, entry.ext, NAME_DOTTED);
}

} // namespace

int text_width() {
    // On 80 columns this gives 64, so a text takes columns 13 to 76. The typing field uses the
    // same width and lines up with the texts above it.
    return scr_cols - 16;
}

void addcom_screen() {
    set_color(COLOR_NORMAL);
    clr_screen();
    gotoxy(centre_col - 9, 0);
    put_text("Add comments menu\n\nDisk id:             File name:\nSubdirectory:\n\n"
             "Copy buffer:\n\n\nCurrent file:\n\n\nNew comment:\n   category:");
}

void comment_keys(help_panel panel) {
    set_color(COLOR_NORMAL);
    clear_lines(PANEL_ROW, scr_rows - 1);
    if (panel == HELP_MACROS) {
        kbd_macros(MACROS_SHOW);
        return;
    }
    newline();
    // Takes two items per row, so key_texts must keep an even number of entries.
    for (int item = 0; item < std::ssize(key_texts); item += 2) {
        put_field(centre_col, key_help(item));
        print_line(key_help(item + 1));
    }
}

void show_direction(bool forward) {
    gotoxy(scr_cols - 36, scr_rows - 1);
    set_color(COLOR_STATUS);
    put_text(forward ? " Searching  forward " : " Searching backward ");
    set_color(COLOR_HILITE);
}

void show_entry(const filerec& entry) {
    constexpr int PATH_COLUMN = 15;
    const std::uint32_t left = free_memory();
    // Written for every entry, with an empty text if need be, as the screen is not cleared from
    // one entry to the next.
    fill_row(20, 1,
             left < LOW_MEMORY ? work_format("Warning, only %u bytes of memory left", left) : "");
    gotoxy(9, 2);
    put_field(LABEL_LENGTH, disk_of(entry).name);
    fill_row(34, 2,
             dotted_name(entry) +
                 (entry.is_member() ? "  [" + dotted_name(archive_of(entry)) + ']' : ""));
    fill_row(PATH_COLUMN, 3, fit_end(directory_of(entry).view(), scr_cols - 1 - PATH_COLUMN));
}

void show_text(int row, std::string_view text) {
    gotoxy(TEXT_COLUMN, row);
    put_field(text_width(), text);
}

void show_deleted(int row) {
    set_color(COLOR_NORMAL);
    show_text(row, "(deleted)");
    set_color(COLOR_HILITE);
}
