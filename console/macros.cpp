#include "console/macros.h"

#include "console/callbacks.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"

namespace {

constexpr int TEXT_WIDTH = macro_text::capacity;
constexpr int ENTRY_WIDTH = TEXT_WIDTH + 4;
constexpr int LIST_ROWS = 9;
constexpr int LIST_ROW = 2;
constexpr int KEY_ROW = 12;
constexpr int KEY_COLUMN = 54;
constexpr int INPUT_ROW = 14;

// False when the user changed their mind.
bool edit_macro(int macro) {
    const char letter = static_cast<char>('A' + macro);
    gotoxy(1, INPUT_ROW);
    prompt_strings({"Enter string for ", "Alt", "-", {&letter, 1}, ": "});
    clr_eol();
    const heap_text text = getname(TEXT_WIDTH, false, macro_table[macro]);
    if (esc_flag)
        return false;
    macro_table[macro] = text.view();
    gotoxy(4 + ENTRY_WIDTH * (macro / LIST_ROWS), LIST_ROW + macro % LIST_ROWS);
    put_field_hilite(TEXT_WIDTH, macro_table[macro]);
    clear_lines(KEY_ROW + 1, scr_rows - 1);
    gotoxy(KEY_COLUMN, KEY_ROW);
    clr_eol();
    return true;
}

void edit_screen() {
    clr_screen();
    gotoxy(22, 0);
    set_color(COLOR_HILITE);
    put_strings(false, {"Keyboard macros (with ", "Alt", " key)"});
    set_color(COLOR_NORMAL);
    gotoxy(0, LIST_ROW);
    show_macros();
    gotoxy(1, KEY_ROW);
    prompt_strings({"Hit ", "Alt", "+key to be changed, or any other to continue: "});

    bool changed = false;
    for (int macro = 0; (macro = alt_macro(getkey())) >= 0; gotoxy(KEY_COLUMN, KEY_ROW))
        changed |= edit_macro(macro);
    if (!changed)
        return;
    clear_lines(INPUT_ROW, INPUT_ROW);
    put_prompt("Save configuration file (Y/N)? ");
    if (yes_no(NO_DEFAULT))
        putconf();
}

} // namespace

void kbd_macros(int mode) {
    if (mode == MACROS_INIT) {
        macro_table = {};
    } else if (mode == MACROS_EDIT) {
        edit_screen();
    } else if (mode == MACROS_SHOW) {
        gotoxy(0, INPUT_ROW);
        show_macros();
    }
}

void show_macros() {
    for (int line = 0; line < LIST_ROWS; ++line) {
        for (std::size_t macro = line; macro < macro_table.size(); macro += LIST_ROWS) {
            put_text(std::string{' ', static_cast<char>('A' + macro), ':', ' '});
            put_field_hilite(TEXT_WIDTH, macro_table[macro]);
        }
        if (line == LIST_ROWS - 1)
            clr_eol();
        newline();
    }
    clr_eol();
}
