// The configuration file. Its settings are listed once, in cfg_flags and cfg_values; a file with
// more or fewer of them than this program knows still reads.
#pragma once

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

void set_date_order();
