// Choosing whole disks, for covers and labels.
#pragma once

#include "catalog/model/tables.h"

// Asks which disks to take and fills sel_list with their entries, or with their .ID entries only.
// 1 when cancelled, refused or nothing matched, else 0.
int select_disks(bool id_only);
void select_by_disk(bool id_only);
// Whether the disk fails one of the options in force.
bool disk_reject(count_t disk);

// A sort by disk name shuffles the entries of disks that share a name. This gives each of those
// disks its own stretch of sel_list, keeping the order of its entries.
void separate_namesakes();
// The position after the last of the entries that are on the same disk as the one at `position`.
count_t end_of_disk(count_t position);
