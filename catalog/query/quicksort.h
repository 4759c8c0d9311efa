#pragma once

#include "catalog/model/tables.h"

// Sorts an array of table indexes in place, without recursion.
void qsort(count_t* base, count_t n, int (*compare)(const count_t*, const count_t*));
