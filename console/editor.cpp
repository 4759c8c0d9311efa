/*
 * Edits a line of text in the caller's buffer, on the screen, until a key ends the edit.
 * edit_field sets up a field_editor whose run loop shows the field, reads a key and passes it to
 * handle, which either acts on it and returns KEEP_EDITING or returns the key for the caller.
 * Methods such as type and backspace only alter the text, position and scroll and set redraw; show
 * then brings the cursor back into the window and paints. The buffer is changed directly, so Esc
 * does not bring back the old text.
 */
#include "console/editor.h"

#include "console/display.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

// No key has this code: the edit goes on.
constexpr int KEEP_EDITING = -1;

bool is_separator(char c) {
    return std::string_view(" .,;-\\/").find(c) != std::string_view::npos;
}

struct field_editor {
    int len;
    int width;
    int column;
    int row;
    char* text;
    unsigned flags;

    int position = 0;
    int scroll = 0; // the first character shown
    bool redraw = false;
    bool placeholder = false; // the field shows something like "(none)" for its empty text

    int length() const { return static_cast<int>(std::strlen(text)); }
    // At least 1, or the loops in show would not end for a width below 3.
    int scroll_step() const { return std::max(width / 3, 1); }
    bool leaves_at(int edge) const { return flags & EDIT_EDGE_KEYS && position == edge; }

    int run() {
        position = flags & EDIT_AT_END ? length() : 0;
        // A first guess that show refines: 30 characters in a longer field shown 20 wide give
        // scroll 10, the cursor falls just outside, and show moves on by 6 to 16.
        scroll = std::max(position - width, 0);
        redraw = !(flags & EDIT_SHOWN);
        placeholder = flags & EDIT_SHOWN && length() == 0;
        for (;;) {
            show();
            const int key = getkey();
            if (const int result = handle(flags & EDIT_UPPER ? upper_key(key) : key);
                result != KEEP_EDITING)
                return result;
        }
    }

    void show() {
        const int before = scroll;
        while (position < scroll)
            scroll -= scroll_step();
        scroll = std::max(scroll, 0);
        // A field wide enough for `len` does not scroll; its cursor may stand one cell behind it.
        while (len > width && position - scroll >= width)
            scroll += scroll_step();
        if (std::exchange(redraw, false) || scroll != before) {
            gotoxy(column, row);
            put_field(width, text + scroll);
        }
        gotoxy(column + position - scroll, row);
    }

    void move_to(int target) { position = std::clamp(target, 0, length()); }

    void remove_at_cursor() {
        // length() - position bytes take the closing zero along: at position 1 in a text of 5, the
        // three characters after the cursor and the zero.
        std::memmove(text + position, text + position + 1, length() - position);
        redraw = true;
    }

    void word_left() {
        move_to(position - 1);
        while (position > 0 && is_separator(text[position]))
            --position;
        while (position > 0 && !is_separator(text[position]))
            --position;
    }

    void word_right() {
        while (text[position] && is_separator(text[position]))
            ++position;
        while (text[position] && !is_separator(text[position]))
            ++position;
        move_to(position + 1);
    }

    // Home and Left leave the field only from its start, End and Right only from its end;
    // elsewhere handle moves the cursor with them.
    bool is_edge_key(int key) const {
        switch (key) {
        case KEY_UP:
        case KEY_DOWN:
            return flags & EDIT_EDGE_KEYS;
        case KEY_HOME:
        case KEY_LEFT:
        case KEY_CTRL_LEFT:
            return leaves_at(0);
        case KEY_END:
        case KEY_RIGHT:
        case KEY_CTRL_RIGHT:
            return leaves_at(length());
        }
        return false;
    }

    int handle(int key) {
        if (is_edge_key(key))
            return key;
        switch (key) {
        case KEY_ENTER:
        case KEY_CTRL_ENTER:
            newline();
            return KEY_ENTER;
        case KEY_ESC:
            esc_flag = true;
            return key;
        case ctrl('R'):
            return key;
        case KEY_UP:
        case KEY_DOWN:
            break;
        case KEY_HOME:
            position = scroll = 0;
            redraw = true;
            break;
        case KEY_END:
            move_to(length());
            break;
        case KEY_LEFT:
            move_to(position - 1);
            break;
        case KEY_RIGHT:
            move_to(position + 1);
            break;
        case KEY_PGUP:
            move_to(position - (width - 5));
            break;
        case KEY_PGDN:
            move_to(position + (width - 5));
            break;
        case KEY_CTRL_LEFT:
            word_left();
            break;
        case KEY_CTRL_RIGHT:
            word_right();
            break;
        case KEY_INS:
            insert_mode = !insert_mode;
            show_insert(insert_mode, column + position - scroll, row);
            break;
        case KEY_DEL:
            if (position < length())
                remove_at_cursor();
            break;
        case KEY_CTRL_END:
            // Only the visible rest is blanked, and before the text is cut, as length() shrinks
            // then. With 30 characters, width 20, scroll 6 and position 10, that is 26 - 10 = 16
            // cells.
            put_blanks(std::min(length(), scroll + width) - position);
            text[position] = '\0';
            break;
        default:
            return handle_typing(key);
        }
        return KEEP_EDITING;
    }

    int handle_typing(int key) {
        if (std::exchange(placeholder, false)) {
            gotoxy(column, row);
            put_blanks(width);
        }
        // Tested before the macros, so with EDIT_ANY_EXTENDED an extended key goes to the caller
        // even if it has a macro.
        if (is_extended(key) && flags & EDIT_ANY_EXTENDED)
            return key;
        if (key == KEY_TAB && flags & EDIT_TAB)
            return key;

        if (key == KEY_BACKSPACE)
            backspace();
        else if (flags & EDIT_MACROS && alt_macro(key) >= 0)
            append(macro_table[alt_macro(key)]);
        else if (!is_extended(key) && key >= ' ')
            type(static_cast<char>(key));
        else if (flags & EDIT_BEEP)
            beep();
        else
            return key;
        return KEEP_EDITING;
    }

    void backspace() {
        if (position == 0)
            return;
        // Scrolls early, so that characters before the cursor stay visible. scroll may go below 0
        // here; show puts it right.
        if (--position <= scroll)
            scroll -= scroll_step();
        remove_at_cursor();
    }

    void append(std::string_view macro) {
        // run turns only keys into upper case, so the macro's text needs it here.
        strcatn(len, text, {flags & EDIT_UPPER ? upper_case(macro) : std::string(macro)});
        position = length();
        redraw = true;
    }

    void type(char character) {
        if (position == len) {
            beep();
            return;
        }
        // At the end even overwriting has to insert, or the character would replace the closing
        // zero.
        if (insert_mode || position == length())
            insert_char(text, character, position, len);
        else
            text[position] = character;
        ++position;
        redraw = true;
    }
};

} // namespace

// The buffer needs len + 1 bytes. One column is kept for the cursor behind the field: from column
// 60 of 80, the width is at most 19.
int edit_field(int len, int width, int column, int row, char* buffer, unsigned flags) {
    esc_flag = false;
    if (column == AT_CURSOR) {
        get_curpos();
        column = cur_col;
        row = cur_row;
    }
    buffer[len] = '\0';
    // A field that ran on past the end of the bottom row would scroll the screen at every key.
    width = std::max(std::min(width, scr_cols - 1 - column), 1);
    return field_editor{len, width, column, row, buffer, flags}.run();
}

void show_insert(bool on, int column, int row) {
    const int color = cur_color;
    // The 12 characters end one cell short of the corner, because write_cell scrolls the screen
    // after filling the last cell.
    gotoxy(scr_cols - 13, scr_rows - 1);
    set_color(COLOR_STATUS);
    put_text(on ? " INSERT  ON " : " INSERT OFF ");
    set_color(color);
    gotoxy(column, row);
}
