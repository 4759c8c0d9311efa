// Volume labels. A drive's label is kept in a hidden file at its root: the name on the first line,
// its date and time on the second. Without that file, a drive mapped to the mount point of a
// labelled device has that device's label.
#pragma once

#include "platform/clock.h"

#include <optional>

constexpr std::size_t LABEL_LENGTH = 11;

struct volume_label {
    std::string name; // blank-padded to LABEL_LENGTH
    dos_stamp stamp;  // zero for the label of a device
};

std::optional<volume_label> dos_read_label(int drive);
// Creates or replaces the label file; the device's own label is never touched.
bool dos_write_label(int drive, const volume_label& label);
