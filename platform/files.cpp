#include "platform/files.h"

#include "platform/ascii.h"
#include "platform/deverror.h"
#include "platform/permissions.h"
#include "platform/resolve.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <pthread.h>
#include <sys/xattr.h>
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

namespace {

// Opening a device may act (a tape rewinds, a modem line rises), so a file is first reached
// without being opened, and only what that showed to be a regular file is then opened, through the
// very descriptor that was looked at: nothing can take its place in between. O_NONBLOCK, so that
// no lease that another user holds on the file keeps us waiting.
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

bool is_link(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Through a link, as the user means the name.
bool is_writable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           may_write(info, AT_FDCWD, path.c_str(), 0);
}

// Through links, or with `look` lstat, the names themselves.
bool same_host_file(const std::string& a, const std::string& b,
                    int (*look)(const char*, struct stat*) = stat) {
    struct stat one {};
    struct stat other {};
    return look(a.c_str(), &one) == 0 && look(b.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The file a link leads to, through every link on the way.
std::optional<std::string> link_target(const std::string& path) {
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    if (error)
        return {};
    return target.string();
}

std::string directory_of(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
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

// Where the file cannot be given the permissions it keeps, it is closed without being synced, for
// it is not to stand: `refused` then says so.
bool sync_and_close(dos_stream& stream, const std::optional<kept_permissions>& kept,
                    bool& refused) {
    refused = kept && stream.flush() && !keep_permissions(stream, *kept);
    const bool synced = !refused && stream.sync();
    return stream.close() && synced;
}

// Private while it is written: someone whom the finished file keeps out must not open it now and
// keep the descriptor. It is given the owner and group of `model`, if there is one.
dos_stream open_temporary(temporary_file& file, const std::string& directory,
                          const struct stat* model) {
    const int fd = file.create(directory, file_op::create, [&](const char* path) {
        return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, model ? 0600 : 0666);
    });
    if (fd >= 0 && model) {
        // All are refused by filesystems without owners. An ordinary user cannot give a file
        // away, but can keep its group, so that a file shared through its group stays shared. An
        // id that stands for nobody would give the file to whoever the namespace maps it to.
        const uid_t owner = is_nobody(id_kind::user, model->st_uid) ? -1 : model->st_uid;
        const gid_t group = is_nobody(id_kind::group, model->st_gid) ? -1 : model->st_gid;
        [[maybe_unused]] const int owned = host_call(file_op::own, file.path(), [&] {
            return fchown(fd, owner, group) == 0 ? 0 : fchown(fd, static_cast<uid_t>(-1), group);
        });
    }
    return {fd, file.path(), stream_mode::binary};
}

bool link_file(const std::string& from, temporary_file& to, const std::string& directory) {
    return to.create(directory, file_op::link,
                     [&](const char* path) { return link(from.c_str(), path); }) == 0;
}

// For filesystems without hard links.
bool copy_file(const std::string& from, temporary_file& to, const std::string& directory) {
    // Not through a link, as a hard link would not be; the mode and times are those of what is
    // read.
    const int fd = open_regular(
        file_op::open, from, [&](int all) { return open(from.c_str(), all | O_NOFOLLOW); },
        O_RDONLY);
    dos_stream source(fd, from, stream_mode::binary);
    struct stat info {};
    if (!source || fstat(fd, &info) != 0)
        return false;
    dos_stream copy = open_temporary(to, directory, &info);
    const auto kept = kept_from(info, copy.descriptor(), from, [&](void* bytes, std::size_t size) {
        return fgetxattr(fd, ACCESS_ACL, bytes, size);
    });
    std::array<char, 8192> block;
    while (const std::size_t count = source.read(block.data(), block.size()))
        if (!copy.write({block.data(), count}))
            return false;
    bool refused = false;
    if (source.failed() || !sync_and_close(copy, kept, refused))
        return false;
    const timespec times[] = {info.st_atim, info.st_mtim};
    utimensat(AT_FDCWD, to.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
    return true;
}

bool rename_temporary(temporary_file& file, const std::string& to) {
    if (!rename_file(file.path(), to))
        return false;
    // Where the two names were already one file, the rename did nothing and left both. A name that
    // cannot be removed now is tried again when the temporary goes.
    if (!same_host_file(file.path(), to, lstat) || remove_file(file.path()))
        file.release();
    return true;
}

// Gives a file a second name, so that its own never stands empty while it is being replaced.
bool keep_file(const std::string& path, temporary_file& kept, const std::string& directory) {
    return link_file(path, kept, directory) || copy_file(path, kept, directory);
}

// The host file that a replacement writes, and the directory it lies in.
struct replaced {
    std::string path;
    std::string directory;
    bool linked = false;
};

std::optional<replaced> replaced_file(std::string_view dos_path, links through) {
    const auto entry = resolve_entry(dos_path, through);
    if (!entry)
        return {};
    // Saving over a link replaces what it leads to, and the link stays a link.
    if (through == links::followed && is_link(entry->path())) {
        const auto followed = link_target(entry->path());
        if (!followed)
            return {};
        return replaced{*followed, directory_of(*followed), true};
    }
    return replaced{entry->path(), entry->directory};
}

// The backup must lie beside the file it was, for the renames: a link to it there is followed, and
// a file reached through a link gets its backup beside its target, under the target's name.
std::optional<std::string> backup_beside(const replaced& target, std::string_view backup_path,
                                         links through) {
    const auto backup = resolve_entry(backup_path, through);
    if (!backup)
        return {};
    const auto followed = is_link(backup->path()) ? link_target(backup->path()) : std::nullopt;
    const std::string leaf = target.path.substr(target.directory.size());
    if (followed && directory_of(*followed) == target.directory)
        return *followed;
    if (target.linked)
        return target.directory + leaf.substr(0, std::min(leaf.rfind('.'), leaf.size())) + ".BAK";
    return backup->path();
}

} // namespace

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

bool dos_backs_up_itself(std::string_view path, std::string_view backup_path) {
    const auto target = replaced_file(path, links::followed);
    struct stat info {};
    if (!target || lstat(target->path.c_str(), &info) != 0)
        return false;
    const auto backup = backup_beside(*target, backup_path, links::followed);
    return backup && same_host_file(*backup, target->path);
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

bool file_replacement::begin(std::string_view path, std::string_view backup_path, links through) {
    const auto target = replaced_file(path, through);
    if (!target)
        return false;
    directory_ = target->directory;
    target_ = target->path;
    linked_ = target->linked;

    struct stat previous {};
    const bool exists = lstat(target_.c_str(), &previous) == 0;
    if (exists && (!S_ISREG(previous.st_mode) || !replaceable(directory_, previous) ||
                   (backup_path.empty() &&
                    !may_write(previous, AT_FDCWD, target_.c_str(), AT_SYMLINK_NOFOLLOW))))
        return false;
    if (exists && !backup_path.empty()) {
        const auto backup = backup_beside(*target, backup_path, through);
        // Keeping the previous file under its own name would lose the new one.
        if (!backup || same_host_file(*backup, target_))
            return false;
        backup_ = *backup;
        struct stat kept {};
        backup_exists_ = lstat(backup_.c_str(), &kept) == 0;
        if (backup_exists_ && !replaceable(directory_, kept))
            return false;
    }

    // The new file takes the permissions and owner of the one it replaces, not those of its
    // backup.
    stream_ = open_temporary(temporary_, directory_, exists ? &previous : nullptr);
    if (exists && stream_)
        kept_ =
            kept_from(previous, stream_.descriptor(), target_, [&](void* bytes, std::size_t size) {
                return lgetxattr(target_.c_str(), ACCESS_ACL, bytes, size);
            });
    return static_cast<bool>(stream_);
}

bool file_replacement::finish() {
    return sync_and_close(stream_, kept_, permissions_refused_);
}

file_replacement::result file_replacement::commit() {
    if (erases_backup() && !is_writable_file(backup_))
        return result::backup_not_erased;
    temporary_file previous;
    if (makes_backup() && !keep_file(target_, previous, directory_))
        return result::backup_not_made;

    const signals_held held;
    if (!rename_temporary(temporary_, target_))
        return result::not_replaced;
    if (makes_backup() && !rename_temporary(previous, backup_)) {
        if (rename_temporary(previous, target_))
            return result::backup_not_made;
        // The new file stands, and the previous one only under a name that nothing else knows.
        left_over_ = previous.path();
        previous.release();
        sync_directory(directory_);
        return result::backup_left_over;
    }
    sync_directory(directory_);
    return result::done;
}

bool file_replacement::commit_with(file_replacement& other) {
    const bool replaces = access(target_.c_str(), F_OK) == 0;
    temporary_file previous;
    if (replaces && !keep_file(target_, previous, directory_))
        return false;

    const signals_held held;
    if (commit() != result::done)
        return false;
    if (other.commit() == result::done)
        return true;
    if (!replaces)
        remove_file(target_);
    else if (!rename_temporary(previous, target_))
        previous.release(); // the only copy: better under a strange name than gone
    return false;
}
