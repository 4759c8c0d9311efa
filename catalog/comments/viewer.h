#pragma once

#include "catalog/model/tables.h"

// Shows a catalogued file, read from the first indexing drive, in the lower part of the comment
// editor's screen.
void view_file(count_t index);
