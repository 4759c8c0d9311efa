// The indexing loop: one disk after another into the catalogue.
#pragma once

#include "catalog/model/tables.h"

// In one of the index_modes.
void diskadd(int mode);
// Lists a whole disk, or the files of one directory.
void list_dir();
// Reports the captured device error. Unless `list_only`, the disk in the build slot stays in the
// catalogue, with whatever was read from it, as "Sick Disk".
void sick_disk(bool list_only, volrec& disk);
