// What the console library needs from the program that links it.
#pragma once

#include "platform/heap.h"

// The list output.
void out_putc(char character);
void out_puts(std::string_view text);

// Runs a menu command; `parameter` may be null for a command that takes none.
int do_action(word command, const word* parameter);
// Runs before each key of the main menu.
void menu_idle();
// Saves the configuration file.
void putconf();

enum index_mode {
    INDEX_DISK = 0,
    INDEX_DUMMY = 1,    // the disk, but none of its files
    INDEX_LIST = 2,     // list on the screen, catalogue nothing
    INDEX_COLLECT = 3,  // filedirx only: gather names
    INDEX_OWN_NAME = 4, // the user names the disk, whatever its label
};

// As the attribute for filedirx, beside ATTR_LABEL and ATTR_DIRECTORY.
constexpr unsigned PLAIN_FILES = 0;

// Reads one directory. The result depends on `attr`:
//   ATTR_LABEL      the drive's label, none without one; sets label_date and label_time
//   ATTR_DIRECTORY  the subdirectories' names, each ended by a zero, and an empty name after them
//   PLAIN_FILES     "F" if a file was listed or indexed, else ""; for INDEX_COLLECT, their names
// None also stands for a shortage of memory. For indexing, the path must end in "*.*".
heap_text filedirx(std::string_view path, unsigned attr, int mode);
