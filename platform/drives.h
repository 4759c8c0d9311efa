// Drive letters. MRVDRIVE_A to MRVDRIVE_Z name the host directory behind each; C: is the host's
// root unless it is mapped. The mapping is read at every call, so a medium can be swapped under it.
#pragma once

#include "platform/host.h"

#include <optional>

constexpr int DRIVE_COUNT = 26;
// The directory part of a path, without the drive but with its outer separators: what a database
// file can store, and the trailing backslash.
constexpr std::size_t MAX_DIRECTORY_LENGTH = 255;

// Drives count from 0 for A:.
constexpr int dos_current_drive() {
    return 'C' - 'A';
}
// The drive a path names, the current one if it names none, -1 if what it names is not a letter.
int dos_drive_of(std::string_view path);

// With drive and trailing backslash.
std::optional<std::string> dos_current_directory();
// A directory, given with its trailing backslash, as searches from the root would spell it.
std::optional<std::string> dos_true_directory(std::string_view directory);

// Forgets everything known about the disks in the drives.
void dos_disk_reset();

constexpr word UNKNOWN_CLUSTERS = 0xFFFF;

// A disk too large for these figures saturates them; their products always fit 32 bits.
struct disk_space {
    word sectors_per_cluster;
    word free_clusters;
    word bytes_per_sector;
    word total_clusters; // UNKNOWN_CLUSTERS, with none free, when the filesystem tells no size

    std::uint32_t bytes_in(word clusters) const {
        return std::uint32_t{sectors_per_cluster} * bytes_per_sector * clusters;
    }
};

// None for an invalid drive, and for one that raised a critical error.
std::optional<disk_space> dos_disk_space(int drive);
