// The single-line editor behind every typed input, and the prompts built on it.
#pragma once

#include "console/paths.h"
#include "platform/heap.h"

inline bool insert_mode = false;
// The last edit was ended by Esc.
inline bool esc_flag = false;
// The last getnum was given something other than an acceptable number.
inline bool num_error = false;

enum edit_flags : unsigned {
    EDIT_MACROS = 0x01,       // Alt+letter appends that keyboard macro
    EDIT_UPPER = 0x02,        // upper case
    EDIT_SHOWN = 0x04,        // the field is on the screen already
    EDIT_EDGE_KEYS = 0x08,    // moving out of the field ends the edit
    EDIT_BEEP = 0x10,         // keys without a meaning beep instead of ending the edit
    EDIT_ANY_EXTENDED = 0x20, // extended keys without a meaning end it all the same
    EDIT_AT_END = 0x40,       // the cursor starts at the end of the text
    EDIT_TAB = 0x80,          // Tab ends it all the same
};

// As the column: the field starts at the output position.
constexpr int AT_CURSOR = -1;

// Edits a text of at most `len` characters in a buffer of len + 1 bytes, scrolling it sideways in
// a field of `width` columns (or of what is left of the row). Returns the key that ended the edit.
int edit_field(int len, int width, int column, int row, char* buffer, unsigned flags);
void show_insert(bool on, int column, int row);

// None for an empty answer and for Esc. The text has room for `len` characters.
heap_text getname(int len, bool upper, std::string_view initial = {});
// What Tab opens in edit_path; null in a program that has no file picker.
inline void (*file_picker)(path_name& name) = nullptr;
// Edits the name of one of the programs' own files at the output position. It is not put in upper
// case, since it may be a host path. Returns the key that ended the edit.
int edit_path(path_name& name);
void report_long_name(std::string_view name);
// The default for an empty answer, and with num_error for anything but a number in the range.
std::int64_t getnum(std::int64_t default_value, int width, std::int64_t lowest = INT32_MIN,
                    std::int64_t highest = INT32_MAX);
// A DOS date; `which` is "earliest" or "latest".
word get_date(std::string_view which, word default_date);
void get_date_range(word& earliest, word& latest);
