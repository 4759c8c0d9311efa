// The shared buffer in which messages are formatted and lines of files are read.
#pragma once

#include "platform/heap.h"

// Depends on the edition.
extern const std::size_t WORK_BUF_SIZE;

// Allocated once, at start-up.
inline heap_array<char> work_buf;

// Formats into work_buf, which no argument may point into. The text lasts until its next use.
[[gnu::format(printf, 1, 2)]] const char* work_format(const char* format, ...);
