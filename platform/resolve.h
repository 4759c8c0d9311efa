// From DOS paths to host paths. For the platform layer only.
#pragma once

#include "platform/host.h"
#include "platform/shortnames.h"

#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// The file at the root of a drive that holds its volume label.
constexpr std::string_view LABEL_FILE = ".morvalis-label";

// The host directory of a drive (0 is A:), with a trailing slash; none for an unmapped letter.
std::optional<std::string> drive_mapping(int drive);
// The same, but a drive whose directory is missing also gives none, and is reported not ready.
std::optional<std::string> drive_root(int drive);

struct host_directory {
    std::string path; // ends in a slash
    bool is_root = false;
    std::size_t root_size = 0; // of the drive's root, with which path begins
};

enum class entry_kind { missing, file, directory, special };

struct host_entry {
    std::string directory; // ends in a slash
    std::string name;      // for a missing entry, the name it would be created with
    entry_kind kind = entry_kind::missing;
    std::size_t root_size = 0;

    std::string path() const { return directory + name; }
};

// The last component of a DOS path.
std::string_view leaf_of(std::string_view dos_path);
// The directory in which the last component of a DOS path lies.
std::optional<host_directory> resolve_directory(std::string_view dos_path,
                                                links through = links::refused);
// None when the directory cannot be reached or the name cannot be that of a file.
std::optional<host_entry> resolve_entry(std::string_view dos_path, links through = links::refused);

// Open a directory, or an entry of one, step by step from the drive's root, each step relative to
// the one above and none through a link. A descriptor, or -1 with errno set. An entry is not
// created here.
int open_directory(const host_directory& directory);
int open_entry(const host_entry& entry, int flags);

struct close_directory {
    void operator()(DIR* handle) const { closedir(handle); }
};

struct directory_listing {
    std::unique_ptr<DIR, close_directory> handle;
    std::shared_ptr<const alias_table> names;
};

// Reads the directory afresh; its files and subdirectories only.
std::optional<directory_listing> list_directory(const host_directory& directory,
                                                links through = links::refused);
// To be called after every change to a directory.
void forget_directories();

// The DOS form of the host's working directory, with both outer backslashes.
std::optional<std::string> working_directory();
// The same form of the directory in which the last component of a DOS path lies.
std::optional<std::string> true_directory(std::string_view dos_path);

// Whether the user may write the file seen as `info`: the one that `fd` reaches, also through
// O_PATH, or with `name` the one that name reaches from the directory `fd` with the `flags` of
// faccessat. Without either, by the permission bits alone.
bool may_write(const struct stat& info, int fd = -1, const char* name = "",
               int flags = AT_EMPTY_PATH);
// By the permission bits alone, for `user`, who may be asked once for a whole directory.
bool bits_allow_write(const struct stat& info, uid_t user);

// Closes a descriptor after a failed call, keeping that call's errno for the caller.
void close_keeping_errno(int fd);
