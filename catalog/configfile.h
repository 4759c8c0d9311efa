// The configuration file. Its settings are listed once, in cfg_flags and cfg_values; a file with
// more or fewer of them than this program knows still reads.
#pragma once

#include "console/paths.h"
#include "platform/stream.h"

#include <array>

// In file order: settings stored as 'N', 'Y' or 'M', and settings stored as words.
extern const std::array<word*, 46> cfg_flags;
extern const std::array<word*, 40> cfg_values;

enum getconf_mode { CONFIG_ASK_NAME, CONFIG_CURRENT_NAME };

// 0 when the whole file was read. After an error, what was read before it stays in force.
int getconf(int mode);
// putconf is declared in console/callbacks.h.

// Skips the rest of a list whose entries have `extra` bytes after their first.
void skip_to_nul(dos_stream& stream, int extra);
word ynm_value(int character);

enum file_direction { FOR_INPUT, FOR_OUTPUT };

// Edit cnf_name and db_name in place; the caller tests esc_flag.
int get_cnfname(file_direction which);
void get_dirname(file_direction which);
// Makes db_name the configuration file's name with ".DIR"; false, after saying so, if too long.
bool name_db_after_cnf();
void report_long_name(std::string_view name);
// An alias may come to mean another file by the time the name is used to save, so a name that is
// remembered is given its long form where that can be typed.
void prefer_long_name(path_name& name);

void set_date_order();

// Switches a whole reader_group on if its first reader is off, else off.
void toggle_group(int group);
