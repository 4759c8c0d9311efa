// The output channel: where a listing goes and the shape of its pages. Text reaches it through the
// console routines with the destination TO_LIST.
#pragma once

#include "console/screen.h"
#include "platform/stream.h"

enum output_choice : char {
    OUT_PRINTER = 'P',
    OUT_SCREEN = 'S',
    OUT_DISK = 'D',
    OUT_EXPORT = 'E',
};

// Closed outside a listing; list output then goes to standard output.
inline dos_stream out_stream;

// Set by open_output for one listing.
inline char out_choice = OUT_SCREEN;
inline bool ps_out = false;
inline bool export_out = false;
inline bool want_headers = true;
inline bool screen_pages = false; // pages as large as the screen, whatever size it takes
inline int page_lines = 0;
inline int left_margin = 0;
inline int page_width = 0; // without the left margin
inline char export_sep = ',';
inline bool quote_all = false;

// Asks where the output is to go, unless `force_screen`, and opens it. With `screen_sized`, the
// screen gets pages of its own size and not the paper's. 1 when cancelled or failed, else 0.
int open_output(bool force_screen, bool screen_sized, bool allow_export);
// The steps of open_output, for a caller that has more to ask or check before a file is touched.
// Each is false when cancelled or failed. `margin` is the left margin on paper.
bool choose_output(bool force_screen, bool screen_sized, bool allow_export, int margin);
// A resized terminal may have changed the screen's size since the page before.
void fit_pages_to_screen();
bool page_has_room(int lines);
bool start_output();
// Ends the job, closes the stream, and reports whatever could not be written.
void close_output();
// Has the user put in the next sheet, once what was written so far has been sent.
void wait_for_sheet();

inline destination output_destination() {
    return out_choice == OUT_SCREEN ? TO_SCREEN : TO_LIST;
}

void ps_prolog();
void ps_putc(char character);
// Runs PostScript code between two pieces of text.
void ps_code(std::string_view code);
// The same with the line pitch on the stack; the path it makes is stroked, and stands for one
// character of the text.
void ps_draw(std::string_view code);
void ps_finish();

// Appends a field to an export line, in quotes when `quote` says so or the text makes it necessary.
void append_export_field(std::string& line, std::string_view text, bool quote);
// Writes a separator and a text field.
void export_str(std::string_view text, destination to);
