// The screen-writing method, the screen size and the colours.
#pragma once

#include "console/screen.h"

constexpr int DETECT_DISPLAY = -1;
// The menus need this much.
constexpr screen_size SMALLEST_SCREEN{24, 80};

inline word startup_type = SCR_DOS;
inline word startup_seg = 0;
inline word last_method = SCR_DOS;
inline int centre_col = DEFAULT_SCREEN.cols / 2;
inline int cur_color = COLOR_NORMAL;

// A screen_method, or DETECT_DISPLAY at start-up.
void set_display(int method);
// Gives the screen a size for the terminal as it is now, if that has changed since it was chosen;
// true when the screen's size changed, keeping what fits of it. The configured size is not looked
// at again until set_display.
bool follow_terminal();
// 'M' monochrome, 'C' CGA, 'E' EGA, 'V' VGA, 'D' anything else.
char detect_video();
// Sets the text mode and then makes the given video BIOS call, if that is configured.
void bios_size_call(word ax, word bx);

// An element of `colors`, kept within its range.
unsigned color_of(int slot, int column);
unsigned char color_attr(int slot);
void apply_colors(bool set_mode);
void set_color(int slot);

enum raw_mode { MODE_COOKED, MODE_RAW, MODE_AS_FOUND };
void set_rawmode(raw_mode mode);
