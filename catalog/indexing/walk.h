// Reading directories and walking directory trees. filedirx is declared in console/callbacks.h.
#pragma once

#include "catalog/model/tables.h"
#include "console/callbacks.h"
#include "platform/search.h"

#include <set>

// Lines listed since the last "--More--".
inline int dir_lines = 0;
// The directories that were left out wholly or in part, without drive but with both backslashes.
// What lies below them is unknown.
inline std::set<std::string, std::less<>> unread_directories;

// Lists or indexes a directory (given with its trailing backslash) and everything below it.
// Trouble ends the walk through stop_flag.
void mrvifl(const std::string& dir, int mode, bool dirs_only);

// Whether a directory, given with its drive and trailing backslash, is within reach of DOS.
bool is_reachable(std::string_view dir);

// Records a subdirectory of the disk being indexed (given with its drive) and makes it cur_subdir.
enum class slot_result { added, limit_reached, out_of_memory };
slot_result enter_subdir(std::string_view path);
