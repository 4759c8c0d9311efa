#pragma once

#include "catalog/model/tables.h"

// Told of an index that is about to be compared. It may only prepare, never change anything.
using fetch_hint = void (*)(count_t);

// Sorts an array of table indexes in place, without recursion.
void qsort(count_t* base, count_t n, int (*compare)(const count_t*, const count_t*),
           fetch_hint fetch = nullptr);

// Brings a file record into the cache, for sorting lists of file indexes.
void fetch_file(count_t index);
// How far ahead of a scan through such a list the records are fetched: enough to hide the memory's
// delay, little enough to stay in the cache until they are compared.
constexpr count_t FETCH_AHEAD = 12;
