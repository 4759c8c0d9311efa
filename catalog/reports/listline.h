// One entry of a listing, as a printed line or as a line of an export file.
#pragma once

#include "catalog/model/tables.h"

// 0 is "illegal month".
extern const std::array<const char*, 13> month_names;

// The entry being listed, and the one before it in the selection (null for the first).
inline count_t cur_index = 0;
inline const filerec* cur_rec = nullptr;
inline count_t prev_index = NO_INDEX;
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

// Makes an element of sel_list the entry being listed.
void load_entry(count_t position);
// The year in two digits.
void unpack_date(count_t index);
// The date in date_day, date_month and date_year, in the configured style: 8 or 9 characters.
std::string format_date();
void list_width();

// The comment and the category of the entry being listed, in the order they print.
struct listed_text {
    std::string_view text;
    bool on;

    bool prints() const { return on && !text.empty(); }
};
std::array<listed_text, 2> text_order();

// Builds the entry's line in line_text and returns the number of output lines it takes.
int list_line();
// Appends a text field to line_text and returns the continuation lines that added. A `width` above
// 0 cuts or fills the field and never wraps it.
int wrap_text(std::string_view text, int delimiter, bool enabled, bool new_line, bool may_wrap,
              int width, int lines_used);

// Writes the entry as a line of the export file, without the line end.
void export_line();
