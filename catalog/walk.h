// Reading directories and walking directory trees.
#pragma once

#include "catalog/tables.h"
#include "platform/search.h"

enum index_mode {
    INDEX_DISK = 0,
    INDEX_DUMMY = 1,    // the disk, but none of its files
    INDEX_LIST = 2,     // list on the screen, catalogue nothing
    INDEX_COLLECT = 3,  // filedirx only: gather names
    INDEX_OWN_NAME = 4, // the user names the disk, whatever its label
};

// As the attribute for filedirx, beside ATTR_LABEL and ATTR_DIRECTORY.
constexpr unsigned PLAIN_FILES = 0;

// Lines listed since the last "--More--".
inline int dir_lines = 0;
// The directories that searches could not read in full, without drive but with both backslashes.
inline std::vector<std::string> unread_directories;

// Reads one directory. The result depends on `attr`:
//   ATTR_LABEL      the drive's label, none without one; sets label_date and label_time
//   ATTR_DIRECTORY  the subdirectories' names, each ended by a zero, and an empty name after them
//   PLAIN_FILES     "F" if a file was listed or indexed, else ""; for INDEX_COLLECT, their names
// None also stands for a shortage of memory. For indexing, the path must end in "*.*".
heap_text filedirx(std::string_view path, unsigned attr, int mode);

// Lists or indexes a directory (given with its trailing backslash) and everything below it.
// Trouble ends the walk through stop_flag.
void mrvifl(const std::string& dir, int mode, bool dirs_only);

// Whether a directory, given with its drive and trailing backslash, is within reach of DOS.
bool is_reachable(std::string_view dir);

// Records a subdirectory of the disk being indexed (given with its drive) and makes it cur_subdir.
enum class slot_result { added, limit_reached, out_of_memory };
slot_result enter_subdir(std::string_view path);

// True when the user does not want this file looked into.
bool ask_extract(std::string_view name);
