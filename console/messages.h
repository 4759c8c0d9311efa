// Messages, prompts and single-key answers.
#pragma once

#include "console/screen.h"

// Standard input is not a terminal; messages then never wait for a key.
inline bool input_redirected = false;

enum message_flags : unsigned {
    MSG_BOTTOM = 1, // on the bottom line, which is not ended afterwards
    MSG_QUIET = 2,  // no bell
    MSG_NO_WAIT = 4,
    MSG_HERE = 8, // stay on the current line
    MSG_NOTICE = MSG_QUIET | MSG_NO_WAIT,
};

void beep();
// Shows every message and error. Returns the key that dismissed it, 0 when it did not wait.
int hit_any_key(std::string_view text, unsigned flags = 0);

// Text that a screen reader has to see: through DOS output when that option is on.
void put_prompt(std::string_view text);
void put_promptch(char character);
// put_strings, by way of put_prompt when that option is on.
void prompt_strings(std::initializer_list<std::string_view> texts);

constexpr int NO_DEFAULT = 0xFF;
constexpr int DEFAULT_NO = 0;
constexpr int DEFAULT_YES = 1;

// One key, in upper case; Enter gives the default where there is one.
int get_answer(int default_answer = NO_DEFAULT);
// Asks until the answer is Y or N; Esc is not an answer, unless `may_escape` makes it a N that sets
// esc_flag.
bool yes_no(int default_answer, bool may_escape = false);

void ready_printer();
// These two return the key; with `resizes`, wait_menu_key may return KEY_RESIZED instead
// (getkey_or_resized).
int more_prompt();
int wait_menu_key(bool resizes = false);
// Throws away what was typed ahead and says "What?".
void what_prompt(unsigned flags);

// Removes trailing blanks from the name, and objects to any other.
bool name_has_blank(char* name);
// Checks the name and the drive and asks before overwriting: 0 to go on, 1 to cancel.
int ok_to_write(char* name);
