#include "platform/resolve.h"

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/deverror.h"
#include "platform/drives.h"

#include <filesystem>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr auto npos = std::string_view::npos;

// The alias tables of the directory read last and of those above it: all a tree walk comes back to.
struct cached_table {
    std::string path;
    std::shared_ptr<const alias_table> names;
};
std::vector<cached_table> cache;
std::pair<dev_t, ino_t> cached_root;

// The drive's root opened last, from which a walk opens every directory below it.
struct {
    std::string path;
    int fd = -1;
} opened_root;

void forget_opened_root() {
    if (opened_root.fd >= 0)
        close(opened_root.fd);
    opened_root = {};
}

// The working directory as it was last reported. The default file names are built from that text
// and kept for the whole run, so it must keep its meaning when a new sibling takes one of its
// names, and below a directory that cannot be listed.
struct {
    std::string root;
    std::string dos_path;
    std::string host_path;
} reported;

bool has_drive(std::string_view dos_path) {
    return dos_path.size() >= 2 && dos_path[1] == ':';
}

entry_kind kind_of(mode_t mode) {
    return S_ISREG(mode)   ? entry_kind::file
           : S_ISDIR(mode) ? entry_kind::directory
                           : entry_kind::special;
}

entry_kind kind_of(DIR* directory, const dirent& entry) {
    struct stat info {};
    if (entry.d_type != DT_UNKNOWN)
        return kind_of(DTTOIF(entry.d_type));
    if (fstatat(dirfd(directory), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return kind_of(info.st_mode);
    report_host_error(errno);
    return entry_kind::missing;
}

host_entry entry_for(const host_directory& directory, const alias_entry& entry) {
    return {directory.path, entry.host_name,
            entry.is_directory ? entry_kind::directory : entry_kind::file, directory.root_size};
}

std::shared_ptr<const alias_table> cached_names(const std::string& directory) {
    const auto cached = std::ranges::find(cache, directory, &cached_table::path);
    return cached == cache.end() ? nullptr : cached->names;
}

// Links are no entries of a listing, so a link that the user names in another case is sought
// apart. What it leads to decides what it is.
host_entry linked_entry(const host_directory& directory, const std::string& name) {
    const std::unique_ptr<DIR, close_directory> listing(opendir(directory.path.c_str()));
    while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
        struct stat info {};
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
            equal_ignoring_case(entry->d_name, name) &&
            fstatat(dirfd(listing.get()), entry->d_name, &info, 0) == 0)
            return {directory.path, entry->d_name, kind_of(info.st_mode), directory.root_size};
    }
    return {directory.path, name, entry_kind::missing, directory.root_size};
}

// A name is an alias, a host name as it stands, or either of them in another case.
host_entry look_up(const host_directory& directory, std::string_view name, links through) {
    host_entry literal{directory.path, host_spelling(name), entry_kind::missing,
                       directory.root_size};
    auto names = cached_names(directory.path);
    if (const alias_entry* entry = names ? names->with_alias(literal.name) : nullptr)
        return entry_for(directory, *entry);

    const std::string path = literal.path();
    if (struct stat info{};
        (through == links::followed ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) == 0)
        literal.kind = kind_of(info.st_mode);
    if (literal.kind == entry_kind::file || literal.kind == entry_kind::directory)
        return literal;

    if (const auto listing = names ? std::nullopt : list_directory(directory, through))
        names = listing->names;
    if (const alias_entry* entry = names ? names->named(literal.name) : nullptr)
        return entry_for(directory, *entry);
    return through == links::followed ? linked_entry(directory, literal.name) : literal;
}

// The host's working directory below a root, as "a/b/"; empty when it lies elsewhere.
std::optional<std::string> working_path_below(const std::string& root) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return {};
    const std::filesystem::path below =
        here.lexically_relative(std::filesystem::canonical(root, error));
    if (below.empty() || below == "." || *below.begin() == "..")
        return "";
    return below.string() + '/';
}

// Takes the text up to the next separator off the front of a directory path: '/', and in a DOS
// path also '\'. A single pass, since a walk splits every path it opens.
std::string_view take_component(std::string_view& path, bool dos) {
    const auto separator =
        std::ranges::find_if(path, [dos](char c) { return c == '/' || (dos && c == '\\'); });
    const std::string_view component(path.begin(), separator);
    path.remove_prefix(std::min(component.size() + 1, path.size()));
    return component;
}

// The DOS form, with both outer backslashes, of the directory "a/b/" below a root.
std::string aliased_path(const std::string& root, std::string_view below) {
    std::string host_path = root;
    std::string dos_path = "\\";
    while (!below.empty()) {
        const std::string name(take_component(below, false));
        // A directory may let us through without showing what else is in it.
        const auto listing = list_directory({host_path, host_path == root, root.size()});
        const alias_entry* entry = listing ? listing->names->with_host_name(name) : nullptr;
        dos_path += (entry ? entry->alias : alias_table({{name}}).entries().front().alias) + '\\';
        host_path += name + '/';
    }
    return dos_path;
}

// The last step is opened with `last_flags`, and without following a link.
int open_steps(const std::string& path, std::size_t root_size, int last_flags) {
    std::string_view below = std::string_view(path).substr(root_size);
    while (below.ends_with('/'))
        below.remove_suffix(1);
    const std::string root = path.substr(0, root_size);
    if (root.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The root is the user's own mapping, which may well be a link.
    if (below.empty())
        return open(root.c_str(), last_flags | O_CLOEXEC);
    if (opened_root.path != root) {
        forget_opened_root();
        opened_root = {root, open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    }
    if (opened_root.fd < 0)
        return -1;
    int fd = opened_root.fd;

    // Where the kernel can, it takes all the steps in one call, refusing every link and any way
    // out; a walk opens thousands of directories. A path too long for one call is taken step by
    // step, as on a kernel without it: the DOS path may well fit where the host's does not.
    static bool one_call = true;
    if (one_call) {
        const std::string steps(below);
        open_how how{};
        how.flags = static_cast<std::uint64_t>(last_flags | O_NOFOLLOW | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const int result =
            static_cast<int>(syscall(SYS_openat2, fd, steps.c_str(), &how, sizeof how));
        if (result >= 0 || (errno != ENOSYS && errno != ENAMETOOLONG))
            return result;
        one_call = errno != ENOSYS;
    }
    // Only the last step is opened for reading: a directory on the way need only let us through.
    while (fd >= 0 && !below.empty()) {
        const std::string step(take_component(below, false));
        const int next =
            openat(fd, step.c_str(),
                   (below.empty() ? last_flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        if (fd != opened_root.fd)
            close_keeping_errno(fd);
        fd = next;
    }
    return fd;
}

} // namespace

std::optional<std::string> drive_mapping(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT)
        return {};
    const std::string variable = std::string("MRVDRIVE_") + static_cast<char>('A' + drive);
    const char* mapped = std::getenv(variable.c_str());
    if (!mapped || !*mapped)
        return drive == dos_current_drive() ? std::optional<std::string>("/") : std::nullopt;
    std::string root = mapped;
    return root.ends_with('/') ? root : root + '/';
}

std::optional<std::string> drive_root(int drive) {
    auto root = drive_mapping(drive);
    if (!root)
        return {};
    struct stat info {};
    if (stat(root->c_str(), &info) != 0) {
        raise_device_error(errno == EIO ? DEVICE_GENERAL_FAILURE : DEVICE_NOT_READY);
        return {};
    }
    if (const std::pair identity(info.st_dev, info.st_ino); identity != cached_root) {
        forget_directories();
        cached_root = identity;
    }
    return root;
}

std::string_view leaf_of(std::string_view dos_path) {
    if (has_drive(dos_path))
        dos_path.remove_prefix(2);
    return dos_path.substr(dos_path.find_last_of("\\/") + 1);
}

std::optional<host_directory> resolve_directory(std::string_view dos_path, links through) {
    const int drive = dos_drive_of(dos_path);
    const auto root = drive_root(drive);
    std::string_view rest = dos_path.substr(0, dos_path.size() - leaf_of(dos_path).size());
    if (has_drive(dos_path))
        rest.remove_prefix(2);
    if (!root || rest.size() > MAX_DIRECTORY_LENGTH)
        return {};

    std::string path = *root;
    if (*root == reported.root && rest.starts_with(reported.dos_path)) {
        path = reported.host_path;
        rest.remove_prefix(reported.dos_path.size());
    } else if (drive == dos_current_drive() && !rest.starts_with('\\') && !rest.starts_with('/')) {
        const auto below = working_path_below(*root);
        if (!below)
            return {};
        path += *below;
    }
    while (!rest.empty()) {
        const std::string_view component = take_component(rest, true);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (path != *root)
                path.resize(path.rfind('/', path.size() - 2) + 1);
            continue;
        }
        // The usual step of a walk, an alias in a directory read before, spares copying the path.
        const auto names = cached_names(path);
        if (const alias_entry* known =
                names ? names->with_alias(host_spelling(component)) : nullptr) {
            if (!known->is_directory)
                return {};
            path.append(known->host_name) += '/';
            continue;
        }
        const host_entry entry = look_up({path, path == *root, root->size()}, component, through);
        if (entry.kind != entry_kind::directory)
            return {};
        path = entry.path() + '/';
    }
    return host_directory{path, path == *root, root->size()};
}

std::optional<host_entry> resolve_entry(std::string_view dos_path, links through) {
    const auto directory = resolve_directory(dos_path, through);
    std::string_view name = leaf_of(dos_path);
    if (name.ends_with('.'))
        name.remove_suffix(1); // "NAME." is NAME without an extension
    if (!directory || name.find_first_not_of('.') == npos || name.find_first_of("*?") != npos)
        return {};
    return look_up(*directory, name, through);
}

int open_directory(const host_directory& directory) {
    return open_steps(directory.path, directory.root_size, O_RDONLY | O_DIRECTORY);
}

int open_entry(const host_entry& entry, int flags) {
    return open_steps(entry.path(), entry.root_size, flags);
}

std::optional<directory_listing> list_directory(const host_directory& directory, links through) {
    directory_listing listing;
    if (host_call(file_op::list, directory.path, [&] {
            const int fd = through == links::followed
                               ? open(directory.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                               : open_directory(directory);
            listing.handle.reset(fd < 0 ? nullptr : fdopendir(fd));
            if (fd >= 0 && !listing.handle)
                close_keeping_errno(fd);
            return listing.handle ? 0 : -1;
        }) < 0) {
        if (directory.is_root && errno == EACCES)
            raise_device_error(DEVICE_NOT_READY);
        return {};
    }

    std::vector<alias_entry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing.handle.get());
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name == LABEL_FILE)
            continue;
        const entry_kind kind = kind_of(listing.handle.get(), *entry);
        if (kind == entry_kind::file || kind == entry_kind::directory)
            entries.push_back({std::string(name), kind == entry_kind::directory});
    }
    if (errno != 0) {
        report_host_error(errno);
        return {};
    }

    listing.names = std::make_shared<const alias_table>(std::move(entries));
    std::erase_if(cache, [&](const cached_table& table) {
        return table.path == directory.path || !directory.path.starts_with(table.path);
    });
    cache.push_back({directory.path, listing.names});
    return listing;
}

void forget_directories() {
    cache.clear();
    forget_opened_root();
}

std::optional<std::string> working_directory() {
    const auto root = drive_root(dos_current_drive());
    const auto below = root ? working_path_below(*root) : std::nullopt;
    if (!below)
        return {};
    reported = {*root, aliased_path(*root, *below), *root + *below};
    return reported.dos_path;
}

std::optional<std::string> true_directory(std::string_view dos_path) {
    const auto root = drive_mapping(dos_drive_of(dos_path));
    const auto directory = resolve_directory(dos_path);
    if (!root || !directory)
        return {};
    return aliased_path(*root, std::string_view(directory->path).substr(root->size()));
}

void close_keeping_errno(int fd) {
    const int error = errno;
    close(fd);
    errno = error;
}

namespace {

// Asks the kernel, ACLs and all. Its answer is kept only where it forbids or allows outright: a
// read-only filesystem, say, is for the open to report.
std::optional<bool> kernel_allows_write(int fd, const char* name, int flags) {
    if (faccessat(fd, name, W_OK, flags | AT_EACCESS) == 0)
        return true;
    if (errno == EACCES)
        return false;
    // A kernel that cannot answer for a descriptor still can for its name in /proc.
    if ((errno == EINVAL || errno == ENOSYS) && *name == '\0' && (flags & AT_EMPTY_PATH)) {
        const std::string listed = "/proc/self/fd/" + std::to_string(fd);
        if (faccessat(AT_FDCWD, listed.c_str(), W_OK, AT_EACCESS) == 0)
            return true;
        if (errno == EACCES)
            return false;
    }
    return {};
}

} // namespace

// For the superuser by the permission bits, for a file made read-only is meant to stay as it is;
// for anyone else as the kernel answers, and by the bits where it cannot.
bool may_write(const struct stat& info, int fd, const char* name, int flags) {
    // The user is asked each time: a child process may have become someone else.
    const uid_t user = geteuid();
    if (user != 0 && (fd >= 0 || fd == AT_FDCWD))
        if (const auto allowed = kernel_allows_write(fd, name, flags))
            return *allowed;
    return bits_allow_write(info, user);
}

bool bits_allow_write(const struct stat& info, uid_t user) {
    if (user == 0 || user == info.st_uid)
        return info.st_mode & S_IWUSR;
    // The groups are asked only for another user.
    static uid_t groups_of = 0;
    static std::vector<gid_t> groups;
    if (groups_of != user) {
        groups.resize(std::max(getgroups(0, nullptr), 0));
        groups.resize(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0));
        groups.push_back(getegid());
        groups_of = user;
    }
    return info.st_mode & (std::ranges::count(groups, info.st_gid) ? S_IWGRP : S_IWOTH);
}
