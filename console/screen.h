// Text output. Every routine that takes a destination can write the screen or the list output, so
// one piece of code formats a page for either. The screen is written by one of two methods:
// straight into its cells, or through DOS console output with ANSI sequences.
#pragma once

#include "console/options.h"
#include "platform/video.h"

#include <initializer_list>

enum destination {
    TO_LIST = 0,
    TO_SCREEN = 1,
    TO_PROMPT = 2, // the screen, but numbers go by way of put_prompt
};

// In-band control codes, besides '\n'. Hot keys are written as "\fK\t".
constexpr char CODE_WRAP = 1;          // new line, then the wrap indentation
constexpr char CODE_NORMAL = '\t';     // highlight off
constexpr char CODE_FRESH_LINE = '\v'; // new line unless at the start of one
constexpr char CODE_HILITE = '\f';     // highlight on; a form feed on the list output

inline word scr_type = SCR_DOS;
inline word scr_rows = DEFAULT_SCREEN.rows;
inline word scr_cols = DEFAULT_SCREEN.cols;
inline word video_seg = 0;

inline unsigned char normal_attr = 0x07;
inline unsigned char hilite_attr = 0x0F;
inline unsigned char status_attr = 0x70;
inline unsigned char bar_attr = 0x50;
inline unsigned char cur_attr = 0x07;
inline screen_cell blank_cell = make_cell(' ', 0x07);
inline unsigned char cga_mode_off = 0x01;
inline unsigned char cga_mode_on = 0x2D;

// The output position, as the byte offset of its cell: two bytes to a cell.
inline int cur_offset = 0;
// The output position as of the last get_curpos.
inline int cur_row = 0;
inline int cur_col = 0;

inline int scroll_top = 0;         // the rows above it do not scroll
inline int menu_bottom = 0;        // first row below the menu
inline int msg_line = 0;           // next free message line
inline bool menu_shown = false;    // the menu drawn last is still intact
inline bool menu_scrolled = false; // it is gone, but the messages below its place are to stay
inline bool below_used = false;    // something was written below the menu

// These do nothing for the list output.
void clr_screen(destination to = TO_SCREEN);
void clr_eol(destination to = TO_SCREEN);
void set_cursor(destination to = TO_SCREEN);
void gotoxy(int column, int row, destination to = TO_SCREEN);
// Blanks from the output position on, without moving it.
void put_blanks(int count, destination to = TO_SCREEN);

// Writes blanks, or for a negative count moves back.
void move_or_blank(int count, destination to = TO_SCREEN);
void put_char(char character, destination to = TO_SCREEN);
// Obeys the control codes.
void put_text(std::string_view text, destination to = TO_SCREEN);
// The standard edition obeys only '\n' here.
void put_hilite(std::string_view text);
// The text cut or filled to `width` columns; no control codes.
void put_field(int width, std::string_view text, destination to = TO_SCREEN);
void put_field_hilite(int width, std::string_view text);

// Recolour cells from the output position on (one for a count of 0); direct video only.
void attr_bar(int count);
void attr_hide(int count);
void attr_normal(int count);

// Makes room for `count` cells at the output position, scrolling at most one row.
void scroll_check(int count);
// The same for a caller that will then jump to the bottom row instead of writing here.
void free_bottom_row(int count);
void cga_ports(unsigned mode, unsigned color);

void newline(destination to = TO_SCREEN);
void fresh_line();
void carriage_return();
void clear_lines(int first, int last);
void get_curpos();
void cursor_right(int count);
// Moves to the start of the next free message line below the menu.
void next_msgline();
// Places the cursor and brings the terminal up to date, ahead of work that polls no keys.
void show_progress();

// Right-aligned; a negative width makes put_int left-align. Both return the number's length.
int put_long(std::int64_t value, int width, destination to);
int put_int(int value, int width, destination to);
void print_line(std::string_view text, destination to = TO_SCREEN);
void put_right(int count, std::string_view text);
// By way of put_prompt when `as_prompt` is set.
void put_strings(bool as_prompt, std::initializer_list<std::string_view> texts);
