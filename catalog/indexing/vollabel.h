// Writing volume labels.
#pragma once

#include "catalog/model/tables.h"

#include <optional>

// Asks for a name and makes it the label of the disk in the drive; none when nothing was written.
std::optional<disk_name> write_label(std::string_view drive);
// Shows the label of the disk in the labelling drive and writes a new one.
void label_disk();
