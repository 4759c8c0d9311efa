#include "platform/files.h"

#include "platform/deverror.h"
#include "platform/resolve.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW and O_NONBLOCK matter when a link or a FIFO has taken the file's place since its
// name was looked up.
int open_regular(file_op op, const std::string& path, int flags) {
    const int fd = host_call(op, path, [&] {
        return open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    });
    if (struct stat info{}; fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool is_writable_file(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && may_write(info);
}

bool rename_file(const std::string& from, const std::string& to) {
    forget_directories();
    return host_call(file_op::rename, from, [&] { return rename(from.c_str(), to.c_str()); }) == 0;
}

bool remove_file(const std::string& path) {
    forget_directories();
    return host_call(file_op::remove, path, [&] { return unlink(path.c_str()); }) == 0;
}

// Makes the renames in a directory durable, where the filesystem allows it.
void sync_directory(const std::string& path) {
    if (const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

dos_stream dos_open(std::string_view path, stream_mode mode) {
    const auto entry = resolve_entry(path);
    if (!entry || entry->kind != entry_kind::file)
        return {};
    return {open_regular(file_op::open, entry->path(), O_RDONLY), entry->path(), mode};
}

dos_stream dos_create(std::string_view path, stream_mode mode) {
    const auto entry = resolve_entry(path);
    if (!entry || (entry->kind != entry_kind::missing && !is_writable_file(entry->path())))
        return {};
    forget_directories();
    return {open_regular(file_op::create, entry->path(), O_WRONLY | O_CREAT | O_TRUNC),
            entry->path(), mode};
}

bool dos_exists(std::string_view path) {
    const auto entry = resolve_entry(path);
    struct stat info {};
    return entry && lstat(entry->path().c_str(), &info) == 0;
}

bool dos_same_file(std::string_view a, std::string_view b) {
    const auto first = resolve_entry(a);
    const auto second = resolve_entry(b);
    struct stat one {};
    struct stat other {};
    return first && second && lstat(first->path().c_str(), &one) == 0 &&
           lstat(second->path().c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

std::string dos_long_name(std::string_view path) {
    const auto entry = resolve_entry(path);
    // Some host names would be taken apart or refused when read back as a DOS path.
    if (!entry || entry->kind != entry_kind::file ||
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

file_replacement::~file_replacement() {
    stream_.close();
    if (!temporary_.empty())
        remove_file(temporary_);
}

bool file_replacement::begin(std::string_view path, std::string_view backup_path) {
    const auto target = resolve_entry(path);
    if (!target)
        return false;
    directory_ = target->directory;
    target_ = target->path();

    struct stat previous {};
    const bool exists = lstat(target_.c_str(), &previous) == 0;
    if (exists && (!S_ISREG(previous.st_mode) || (backup_path.empty() && !may_write(previous))))
        return false;
    if (exists && !backup_path.empty()) {
        const auto backup = resolve_entry(backup_path);
        if (!backup)
            return false;
        backup_ = backup->path();
        backup_exists_ = backup->kind != entry_kind::missing;
    }

    // A private file must not be readable by others even while it is being written.
    const mode_t permissions = exists ? (previous.st_mode & 0777) | S_IWUSR : 0666;
    std::string name;
    int fd = -1;
    int attempt = 0;
    do {
        name = directory_ + ".morvalis-" + std::to_string(getpid()) + '-' +
               std::to_string(attempt++) + ".tmp";
        fd = host_call(file_op::create, name, [&] {
            return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        });
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return false;
    if (exists) {
        // Both are refused by filesystems without owners, and the first for ordinary users.
        [[maybe_unused]] const int owned = fchown(fd, previous.st_uid, previous.st_gid);
        fchmod(fd, permissions);
    }
    temporary_ = name;
    stream_ = dos_stream(fd, name, stream_mode::binary);
    return true;
}

bool file_replacement::finish() {
    const bool synced = stream_.sync();
    return stream_.close() && synced;
}

file_replacement::result file_replacement::commit() {
    // The old backup is only set aside at first, so that every step can be undone.
    const std::string set_aside = temporary_ + ".old";
    if (erases_backup() && !(is_writable_file(backup_) && rename_file(backup_, set_aside)))
        return result::backup_not_erased;

    result outcome = result::done;
    if (makes_backup() && !rename_file(target_, backup_)) {
        outcome = result::backup_not_made;
    } else if (!rename_file(temporary_, target_)) {
        outcome = result::not_replaced;
        if (makes_backup() && !rename_file(backup_, target_))
            return outcome; // the previous file is stuck under the backup name: leave it there
    }

    if (outcome != result::done) {
        if (erases_backup())
            rename_file(set_aside, backup_);
        return outcome;
    }
    temporary_.clear();
    sync_directory(directory_);
    if (erases_backup())
        remove_file(set_aside);
    return outcome;
}
