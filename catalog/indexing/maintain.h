// Removing and renaming catalogued disks.
#pragma once

#include "catalog/model/tables.h"

// Removes the first disk of this name from `start` on, with all that belongs to it, after writing
// its name and `text`. 1 when there is no such disk, else 0.
int remove_volume(disk_name name, std::string_view text, count_t start);

void remove_disks();
void clear_db();
void rename_disk(bool upper);
// Of the disks that share a name, keeps the one indexed last.
void purge_dups();
