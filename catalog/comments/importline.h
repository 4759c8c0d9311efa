// The lines of a file of comments, and the columns in them.
#pragma once

#include "console/paths.h"
#include "platform/stream.h"

constexpr int NO_COLUMN = -1;

// Columns count from 0.
struct import_layout {
    int name = 0;
    int ext = NO_COLUMN; // none: it follows the name after a dot
    int comment = NO_COLUMN;
    int category = NO_COLUMN;
};

// The texts point into the line.
struct import_line {
    file_name name;
    file_ext ext;
    std::string_view comment;
    std::string_view category;
};

// Reads a line into work_buf, with its tabs expanded; what does not fit is dropped. `strip` clears
// the high bit of each byte. None at the end of the file and on an error.
std::optional<std::string_view> read_tline(dos_stream& stream, bool strip);
import_line split_line(std::string_view line, const import_layout& layout);
