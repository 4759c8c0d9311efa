// Keeping comments and categories when a disk is indexed again.
#pragma once

#include "catalog/model/tables.h"

// Copies the texts of a disk's old entries to the same files among the entries from `first_new` on.
// False when memory is short.
bool carry_over_texts(count_t old_disk, count_t first_new);
