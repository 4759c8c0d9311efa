// DESCRIPT.ION files: a line for each file of a directory, its name, a blank and a description.
#pragma once

#include "catalog/model/tables.h"
#include "platform/stream.h"

#include <span>

struct description {
    std::string name; // upper case; both empty for a line without a name
    std::string ext;
    std::string_view text; // lies in work_buf
};

// Reads the line at `position` and moves that on to the next, or to -1 at the end of the file.
// False when no line is left.
bool descript_line(dos_stream& stream, std::int64_t& position, description& line);

// One that the walk has found but not yet entered.
struct subdirectory {
    std::string name;
    heap_text description{};
};

// Gives a directory's files, the entries from `first` on, their descriptions as comments, and its
// subdirectories theirs. 1 when memory is short, else 0.
int read_descript(const std::string& dir, count_t first, std::span<subdirectory> subdirs);
