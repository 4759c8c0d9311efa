// The settings the console library obeys. The program's configuration file and menus change them.
#pragma once

#include "platform/host.h"

#include <array>

enum screen_method : word { SCR_DOS, SCR_MDA, SCR_CGA, SCR_EGA, SCR_VGA, SCR_AUTO };

inline word scr_method = SCR_AUTO;
inline word screen_height = 25;
inline word screen_width = 80;
inline word opt_use_color = 0;
inline word opt_snow = 0;
inline word opt_raw_mode = 0;
inline word opt_dos_prompts = 0;
inline word opt_bios_size = 0;
inline word size_ax = 0;
inline word size_bx = 0;
inline word exit_ax = 0;
inline word exit_bx = 0;
inline word wrap_indent = 0;
inline word alarm_off = 0;

enum color_slot { COLOR_NORMAL, COLOR_HILITE, COLOR_STATUS, COLOR_BAR, COLOR_BORDER, COLOR_SLOTS };
enum color_column { COLOR_KIND, COLOR_FOREGROUND, COLOR_BACKGROUND };
enum color_kind { KIND_BOLD = 1, KIND_BLINK = 2 };

// A kind for each slot, then a foreground for each, then a background; ANSI colour numbers.
inline std::array<word, 3 * COLOR_SLOTS> colors = {0, 1, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 7, 5, 0};
constexpr std::array<word, 3> colour_max = {3, 7, 7};

constexpr int color_index(int slot, int column) {
    return column * COLOR_SLOTS + slot;
}

constexpr word DEFAULT_MOUSE_SENS = 50;

inline word opt_bios_kbd = 0;
inline word opt_mouse = 0;
inline word mouse_sens = DEFAULT_MOUSE_SENS;
inline word opt_swap_pages = 0;
inline word opt_ibm_fkeys = 0;
inline word opt_manual_menus = 0;

enum name_styles : word { NAME_COLUMNS, NAME_DOTTED };
enum date_styles : word { DATE_MDY, DATE_DMY, DATE_YMD, DATE_MONTH_NAME };

inline word name_style = NAME_COLUMNS;
inline word thousands_sep = 0; // none, comma, period, space
inline word date_style = DATE_MDY;

// The choices of a menu item; an empty text ends the list.
inline constexpr const char* date_style_names[] = {"mm/dd/yy", "dd/mm/yy", "yy/mm/dd", "01-Jan-87",
                                                   ""};

// The date being read or printed, and its three parts in the order of the date style.
inline int date_day = 0;
inline int date_month = 0;
inline int date_year = 0;
inline std::array<int*, 3> date_parts = {&date_month, &date_day, &date_year};
