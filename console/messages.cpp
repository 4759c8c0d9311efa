/*
 * Puts messages and prompts on the screen and reads the keys that answer them. Text passes through
 * put_message or put_prompt, which with opt_dos_prompts set send it by DOS output even while the
 * rest of the screen is written straight into its cells. hit_any_key carries the fixed notices,
 * get_answer the typed replies, and yes_no repeats get_answer until it can decide. Results come
 * back as return values; Ctrl-C at a message also sets break_flag, and yes_no reports an accepted
 * Esc in esc_flag.
 */
#include "console/messages.h"

#include "console/critical.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/text.h"
#include "platform/conout.h"
#include "platform/files.h"
#include "platform/input.h"

namespace {

bool prompts_bypass_video() {
    return opt_dos_prompts && scr_type != SCR_DOS;
}

template <class Write> void write_through_dos(Write write) {
    // set_cursor acts only with direct video, so it has to come before the switch; the DOS output
    // then starts at the current output position.
    set_cursor();
    const word method = std::exchange(scr_type, SCR_DOS);
    write();
    // On a 25 by 80 screen an offset of 4000 is one past the last cell, and becomes 3840, the
    // start of the bottom row.
    scr_type = method;
    // Direct video has to go on where the console's cursor is, which never leaves the screen.
    while (cur_offset >= 2 * scr_rows * scr_cols)
        cur_offset -= 2 * scr_cols;
}

void put_message(std::string_view text) {
    if (opt_dos_prompts)
        put_prompt(text);
    else
        put_hilite(text);
}

// The mouse makes arrow keys whenever it moves; they are no answer to anything.
int key_other_than_arrow(bool resizes = false) {
    for (;;)
        if (const int key = resizes ? getkey_or_resized() : getkey();
            key != KEY_UP && key != KEY_DOWN && key != KEY_LEFT && key != KEY_RIGHT)
            return key;
}

} // namespace

void beep() {
    if (!alarm_off)
        con_putc('\a');
}

int hit_any_key(std::string_view text, unsigned flags) {
    below_used = true;
    if (!(flags & MSG_QUIET))
        beep();
    if (flags & MSG_BOTTOM) {
        free_bottom_row(scr_cols - 1);
        gotoxy(0, scr_rows - 1);
    } else if (!(flags & MSG_HERE)) {
        next_msgline();
        // Claims this row, so that the next message goes below it even if this one returns without
        // ending its line.
        ++msg_line;
    }
    put_message(text);
    clr_eol();
    // Returns with the cursor still behind the text; a caller that wants a new line has to start
    // it.
    if (input_redirected || flags & MSG_NO_WAIT)
        return 0;

    put_message(" - hit any key");
    const int key = getkey();
    if (key == ctrl('C'))
        break_flag = true;
    if (!(flags & MSG_BOTTOM))
        newline();
    return key;
}

void put_prompt(std::string_view text) {
    if (prompts_bypass_video()) {
        write_through_dos([&] { put_text(text); });
    } else {
        put_text(text);
        set_cursor();
    }
}

void put_promptch(char character) {
    if (prompts_bypass_video())
        write_through_dos([&] { put_char(character); });
    else
        put_char(character);
}

void prompt_strings(std::initializer_list<std::string_view> texts) {
    put_strings(opt_dos_prompts, texts);
}

int get_answer(int default_answer) {
    if (default_answer != NO_DEFAULT) {
        // The default is shown and then stepped back over, so that a typed answer replaces it on
        // the screen.
        put_promptch(static_cast<char>(default_answer));
        move_or_blank(-1);
    }
    int answer = key_other_than_arrow();
    if (answer == KEY_ENTER) {
        if (default_answer != NO_DEFAULT)
            answer = default_answer;
    } else if (answer != KEY_ESC) {
        answer = upper_key(answer & 0xFF);
        // Control characters are echoed in caret form: code 1 gives '^' and then 1 + '@', which is
        // 'A'.
        if (answer < ' ')
            put_promptch('^');
        put_promptch(static_cast<char>(answer < ' ' ? answer + '@' : answer));
    }
    newline();
    return answer;
}

bool yes_no(int default_answer, bool may_escape) {
    // NO_DEFAULT becomes a blank, which get_answer treats as a default: Enter then returns ' ',
    // and the question is asked again.
    const int shown = default_answer == DEFAULT_NO    ? 'N'
                      : default_answer == DEFAULT_YES ? 'Y'
                                                      : ' ';
    for (;;) {
        const int answer = get_answer(shown);
        // Without may_escape the flag keeps its old value; with it, a later Y or N clears what an
        // earlier pass set.
        if (may_escape)
            esc_flag = answer == KEY_ESC;
        if (answer == 'Y' || answer == 'N' || (may_escape && esc_flag))
            return answer == 'Y';
        put_prompt("\nY or N answer required: ");
    }
}

void ready_printer() {
    hit_any_key("Ready printer", MSG_BOTTOM | MSG_QUIET);
    carriage_return();
    clr_eol();
}

int more_prompt() {
    const int key = hit_any_key("--More--", MSG_BOTTOM | MSG_QUIET);
    clr_screen();
    return key;
}

// MSG_NOTICE makes hit_any_key return at once, so the key is read here, where arrow keys can be
// skipped.
int wait_menu_key(bool resizes) {
    hit_any_key("Hit any key to return to menu...", MSG_BOTTOM | MSG_NOTICE);
    return key_other_than_arrow(resizes);
}

void what_prompt(unsigned flags) {
    clear_typeahead();
    while (dos_poll_char() >= 0) {
    }
    hit_any_key("What?", flags);
}

bool name_has_blank(char* name) {
    if (std::string_view(name, rtrim(name)).find(' ') == std::string_view::npos)
        return false;
    hit_any_key("You don't really want a blank in the middle\nof the file name do you?", MSG_QUIET);
    return true;
}

int ok_to_write(char* name) {
    // name_has_blank goes first because it also trims the name in place, and the later checks use
    // the trimmed text.
    if (name_has_blank(name) || Readychk(name))
        return 1;
    if (!dos_exists(name))
        return 0;
    prompt_strings({"File ", name, " already exists, OK to overwrite it (Y/N)? "});
    return yes_no(NO_DEFAULT) ? 0 : 1;
}
