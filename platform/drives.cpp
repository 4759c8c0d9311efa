/*
 * Gives DOS answers about drives: the letter in a path, directories spelled with their drive, and
 * disk space scaled to 16-bit cluster figures.
 */
#include "platform/drives.h"

#include "platform/ascii.h"
#include "platform/deverror.h"
#include "platform/resolve.h"

#include <unistd.h>

namespace {

std::optional<std::string> on_drive(int drive, const std::optional<std::string>& directory) {
    if (!directory)
        return {};
    return std::string{static_cast<char>('A' + drive), ':'} + *directory;
}

} // namespace

int dos_drive_of(std::string_view path) {
    if (path.size() < 2 || path[1] != ':')
        return dos_current_drive();
    // "b:\x" gives 1, while "1:\x" gives -1 rather than the current drive.
    return is_letter(path[0]) ? to_upper(path[0]) - 'A' : -1;
}

std::optional<std::string> dos_current_directory() {
    return on_drive(dos_current_drive(), working_directory());
}

std::optional<std::string> dos_true_directory(std::string_view directory) {
    return on_drive(dos_drive_of(directory), true_directory(directory));
}

void dos_disk_reset() {
    forget_directories();
}

std::optional<disk_space> dos_disk_space(int drive) {
    const auto root = drive_root(drive);
    if (!root)
        return {};
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    // The root is tested first, and a failure there skips the space query; either failure raises a
    // device error chosen by errno.
    if (access(root->c_str(), R_OK | X_OK) != 0 || !host.disk_space(*root, total, free)) {
        raise_device_error(errno == EIO ? DEVICE_GENERAL_FAILURE : DEVICE_NOT_READY);
        return {};
    }

    constexpr word SECTOR = 512;
    constexpr word LARGEST_CLUSTER = 128;
    // One below UNKNOWN_CLUSTERS, so that a full count is not mistaken for the marker.
    constexpr std::uint64_t MOST_CLUSTERS = UNKNOWN_CLUSTERS - 1;
    if (total == 0)
        return disk_space{1, 0, SECTOR, UNKNOWN_CLUSTERS};
    word sectors = 1;
    // Clusters double until their count fits: 1 GiB is 2097152 sectors, still 65536 clusters at 32
    // sectors each, so it gets 64.
    while (sectors < LARGEST_CLUSTER && total / SECTOR / sectors > MOST_CLUSTERS)
        sectors *= 2;
    const auto clusters = [&](std::uint64_t bytes) {
        // At 128 sectors the doubling stops, and larger counts are cut to 65534 before the cast
        // could wrap them.
        return static_cast<word>(std::min(bytes / SECTOR / sectors, MOST_CLUSTERS));
    };
    return disk_space{sectors, clusters(free), SECTOR, clusters(total)};
}
