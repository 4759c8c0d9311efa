// Directory searches (find first, find next).
#pragma once

#include "platform/clock.h"

#include <vector>

enum file_attribute : unsigned {
    ATTR_READ_ONLY = 0x01,
    ATTR_HIDDEN = 0x02,
    ATTR_SYSTEM = 0x04,
    ATTR_LABEL = 0x08,
    ATTR_DIRECTORY = 0x10,
    ATTR_ARCHIVE = 0x20,
};

struct found_entry {
    std::string name; // 8.3, upper case
    unsigned attributes;
    dos_stamp stamp;
    std::uint32_t size; // saturates
};

// A snapshot of the directory, taken by dos_find_first.
struct dir_search {
    std::vector<found_entry> entries;
    std::size_t next = 0;
    // The directory, or an entry of it, could not be read.
    bool incomplete = false;
};

// Finds the plain files that match the path's last component, and the hidden ones and the
// directories when `attributes` asks for them. Entries that lack one of the `required` attributes
// are left out, which spares a search for subdirectories the work of examining every file.
// Null when nothing matches or the directory cannot be read. Without `dots`, "." and ".." are left
// out: a walk has no use for them, and examining them costs it a tenth of its time.
const found_entry* dos_find_first(dir_search& search, std::string_view path, unsigned attributes,
                                  unsigned required = 0, bool dots = true);
const found_entry* dos_find_next(dir_search& search);
