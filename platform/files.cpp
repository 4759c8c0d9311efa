#include "platform/files.h"

#include "platform/ascii.h"
#include "platform/deverror.h"
#include "platform/resolve.h"

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr const char* DESCRIPTOR_LIST = "/proc/self/fd";

// The process's own list of descriptors, through which a descriptor of O_PATH opens the very file
// it reaches. Kept open, for a walk opens thousands of files; a child process has a list of its
// own. Negative where /proc is not mounted.
int descriptor_list() {
    static int list = -1;
    [[maybe_unused]] static const int forgotten_in_child = pthread_atfork(nullptr, nullptr, [] {
        if (list >= 0)
            close(list);
        list = -1;
    });
    if (list < 0)
        list = host_call(file_op::open, DESCRIPTOR_LIST,
                         [] { return open(DESCRIPTOR_LIST, O_PATH | O_DIRECTORY | O_CLOEXEC); });
    return list;
}

// Without /proc, the name is opened again, which leaves a moment for something else to take its
// place: only the very file that was seen is kept, and only then emptied.
int open_as_seen(int fd, const struct stat& seen, bool empty) {
    struct stat info {};
    if (fd < 0)
        return -1;
    if (fstat(fd, &info) != 0 || info.st_dev != seen.st_dev || info.st_ino != seen.st_ino)
        errno = ENOENT; // something else in its place
    else if (!empty || ftruncate(fd, 0) == 0)
        return fd;
    close_keeping_errno(fd);
    return -1;
}

} // namespace

int open_reached(int found, const struct stat& seen, const std::function<int(int flags)>& reaches,
                 int flags) {
    if (const int list = descriptor_list(); list >= 0)
        return openat(list, std::to_string(found).c_str(), flags);
    return open_as_seen(reaches(flags & ~O_TRUNC), seen, flags & O_TRUNC);
}

int open_regular(file_op op, const std::string& path, const std::function<int(int flags)>& reaches,
                 int flags) {
    return host_call(op, path, [&] {
        const int found = reaches(O_PATH | O_CLOEXEC);
        if (found < 0)
            return -1;
        struct stat info {};
        const bool seen = fstat(found, &info) == 0;
        int fd = -1;
        if (seen && !S_ISREG(info.st_mode))
            errno = ENOENT; // as good as absent, and no device error
        else if (seen && (flags & O_ACCMODE) != O_RDONLY && !may_write(info, found))
            errno = EACCES; // judged on the file reached, which its name may no longer lead to
        else if (seen)
            fd = open_reached(found, info, reaches, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        close_keeping_errno(found);
        return fd;
    });
}

namespace {

// Where the walk may have been: never through a link.
int open_on_disk(file_op op, const host_entry& entry, int flags) {
    return open_regular(
        op, entry.path(), [&](int all) { return open_entry(entry, all); }, flags);
}

// A link is followed, but only to a regular file: a link that leads nowhere must not make a file
// there. So a name that is taken is opened without creating anything, and one that is free is
// created only where nothing, not even a link, has appeared since.
int open_named(file_op op, const std::string& path, int flags) {
    if (struct stat info{}; stat(path.c_str(), &info) == 0)
        return open_regular(
            op, path, [&](int all) { return open(path.c_str(), all); }, flags & ~O_CREAT);
    if (!(flags & O_CREAT))
        return -1;
    return host_call(
        op, path, [&] { return open(path.c_str(), flags | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666); });
}

} // namespace

bool is_writable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           may_write(info, AT_FDCWD, path.c_str(), 0);
}

bool same_host_file(const std::string& a, const std::string& b,
                    int (*look)(const char*, struct stat*)) {
    struct stat one {};
    struct stat other {};
    return look(a.c_str(), &one) == 0 && look(b.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool rename_file(const std::string& from, const std::string& to) {
    forget_directories();
    return host_call(file_op::rename, from, [&] { return rename(from.c_str(), to.c_str()); }) == 0;
}

bool exchange_files(const std::string& a, const std::string& b) {
    forget_directories();
    return host_call(file_op::rename, a, [&] {
               return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
           }) == 0;
}

bool remove_file(const std::string& path) {
    forget_directories();
    return host_call(file_op::remove, path, [&] { return unlink(path.c_str()); }) == 0;
}

dos_stream dos_open(std::string_view path, stream_mode mode) {
    const auto entry = resolve_entry(path);
    if (!entry || entry->kind != entry_kind::file)
        return {};
    return {open_on_disk(file_op::open, *entry, O_RDONLY), entry->path(), mode};
}

dos_stream dos_open_named(std::string_view path, stream_mode mode) {
    const auto entry = resolve_entry(path, links::followed);
    if (!entry || entry->kind != entry_kind::file)
        return {};
    return {open_named(file_op::open, entry->path(), O_RDONLY), entry->path(), mode};
}

dos_stream dos_create(std::string_view path, stream_mode mode) {
    // Whether an existing file may be written is judged at the open, on the file reached.
    const auto entry = resolve_entry(path, links::followed);
    if (!entry)
        return {};
    forget_directories();
    return {open_named(file_op::create, entry->path(), O_WRONLY | O_CREAT | O_TRUNC), entry->path(),
            mode};
}

bool dos_exists(std::string_view path) {
    const auto entry = resolve_entry(path, links::followed);
    struct stat info {};
    return entry && stat(entry->path().c_str(), &info) == 0;
}

bool dos_same_file(std::string_view a, std::string_view b) {
    const auto first = resolve_entry(a, links::followed);
    const auto second = resolve_entry(b, links::followed);
    if (!first || !second)
        return false;
    if (first->kind == entry_kind::missing && second->kind == entry_kind::missing)
        return equal_ignoring_case(first->name, second->name) &&
               same_host_file(first->directory, second->directory);
    return same_host_file(first->path(), second->path());
}

std::string dos_long_name(std::string_view path) {
    const auto entry = resolve_entry(path, links::followed);
    // Some host names would be taken apart or refused when read back as a DOS path.
    if (!entry || entry->kind == entry_kind::missing ||
        entry->name.find_first_of("\\:*?") != std::string::npos)
        return std::string(path);
    return std::string(path.substr(0, path.size() - leaf_of(path).size())) + entry->name;
}

bool dos_delete(std::string_view path) {
    const auto entry = resolve_entry(path);
    return entry && is_writable_file(entry->path()) && remove_file(entry->path());
}

bool dos_rename(std::string_view from, std::string_view to) {
    const auto source = resolve_entry(from);
    const auto target = resolve_entry(to);
    return source && target && source->kind == entry_kind::file &&
           target->kind == entry_kind::missing && rename_file(source->path(), target->path());
}
