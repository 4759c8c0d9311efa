// One entry of a listing, as a printed line or as a line of an export file.
#pragma once

#include "catalog/model/tables.h"

// The name column, which every line has.
constexpr int NAME_WIDTH = 12;

// 0 is "illegal month".
extern const std::array<const char*, 13> month_names;

// The entry being listed, and the one before it in the selection (null for the first).
inline count_t cur_index = 0;
inline const filerec* cur_rec = nullptr;
inline const filerec* prev_rec = nullptr;

// The disk-name column is printed.
inline bool show_volume = false;
// The width of the columns before that one; set by list_width.
inline int fixed_width = 0;

// The line being built; each continuation line follows a CODE_WRAP.
inline std::string line_text;

// The time of the entry given to unpack_date, beside date_day, date_month and date_year.
inline int time_hour = 0;
inline int time_min = 0;
inline int time_sec = 0;

// Bytes of a name or comment must not act as control codes: they would wreck the line count, and
// one of them ejects a printer's page. This makes blanks of them.
void disarm(std::string& text);
std::string disarmed(std::string_view text);

// Makes an element of sel_list the entry being listed.
void load_entry(count_t position);
// Puts a DOS date into date_day, date_month and date_year, the year in two digits.
void set_date_parts(word date);
// The same for an entry's date, and its time.
void unpack_date(count_t index);
// A DOS date in the configured style: 8 or 9 characters.
std::string format_date(word date);
int size_width();
void list_width();
// The headings of the fields that are printed.
std::string column_header();

// The comment and the category of an entry, in the order they print.
struct listed_text {
    std::string_view text;
    bool on;

    bool prints() const { return on && !text.empty(); }
};
std::array<listed_text, 2> text_order(const filerec& entry);

// Builds the entry's line in line_text and returns the number of output lines it takes.
int list_line();
// Appends a text field to line_text and returns the continuation lines that added. A `width` above
// 0 cuts or fills the field and never wraps it.
int wrap_text(std::string_view text, int delimiter, bool enabled, bool new_line, bool may_wrap,
              int width, int lines_used);

// Writes the entry as a line of the export file, without the line end.
void export_line();
