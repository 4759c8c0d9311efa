// The order of the selection, and of disks.
#pragma once

#include "catalog/query/quicksort.h"

#include <span>

enum sort_key {
    SORT_NONE = 0,
    SORT_NAME,
    SORT_EXT,
    SORT_DISK,
    SORT_DISK_NUMBER,
    SORT_SUBDIR,
    SORT_SIZE,
    SORT_DATE,
    SORT_CATEGORY,
    SORT_COMMENT,
    SORT_ARCHIVE_NAME,
    SORT_ARCHIVE_EXT,
    SORT_BACKUP_DISK, // entries on backup_disk first; cannot be typed
};

constexpr int MAX_SORT_KEYS = 12;

// The keys in force; they stay between commands. A first key of SORT_NONE means unsorted.
inline std::array<int, MAX_SORT_KEYS> sort_keys{};
inline std::array<int, MAX_SORT_KEYS> sort_signs{}; // +1 increasing, -1 decreasing
inline int nsort = 0;
// The disk being checked for backups.
inline count_t backup_disk = 0;

// Negative keys sort in decreasing order.
void set_sort_keys(std::span<const int> keys);

enum sort_mode {
    SORT_ASK,      // the user gives all the keys
    SORT_KEYS_SET, // no dialog
    SORT_ASK_MORE, // the user adds to the keys in force
};

// Sorts sel_list. 1 when the user cancelled, else 0.
int sort_options(sort_mode mode);

// Not a strict weak order: an archive precedes its own members but not those of a namesake. Hand
// it only to our own qsort, which does not mind.
int file_compare(const count_t* a, const count_t* b);
// Whether two entries differ under the keys in force; `previous` may be NO_INDEX.
bool key_changed(count_t previous, count_t current);

enum volume_order {
    VOL_BY_NAME,
    VOL_BY_FREE_SPACE,
    VOL_BY_DATE,
    VOL_BY_NUMBER,
    VOL_DUPLICATE_ORDER,
    VOL_UNSORTED = 'U' - '0', // like the others, the key that chooses it less '0'
};
inline int vol_sort = VOL_BY_NAME;
int vol_compare(const count_t* a, const count_t* b);
