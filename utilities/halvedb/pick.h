// The screen on which the user divides the disks of disk_table between the two outputs.
#pragma once

#include "catalog/model/tables.h"

#include <span>

// Both arrays have an element for each disk. `order` is room for the order of display; `marks`
// receives each disk's output, 0 or 1. False when the user aborts.
bool pick_volumes(std::span<count_t> order, std::span<std::uint8_t> marks);
