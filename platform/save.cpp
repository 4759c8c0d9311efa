#include "platform/save.h"

#include "platform/deverror.h"
#include "platform/files.h"
#include "platform/resolve.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

bool is_link(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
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

// How a file took a name: by swapping names with the file there, which then has the temporary
// name; where there was none; or with the file there kept aside, where names cannot be swapped.
enum class displaced { swapped, nothing, aside };

// Gives `file` the name `to` so that, until the temporaries go, the file that had it can be given
// it back, the very file it was. Where `to` was not there, nothing is swapped.
std::optional<displaced> take_name(temporary_file& file, const std::string& to,
                                   temporary_file& aside, const std::string& directory,
                                   bool there = true) {
    if (there && exchange_files(file.path(), to))
        return displaced::swapped;
    if (!there || errno == ENOENT)
        return rename_temporary(file, to) ? std::optional(displaced::nothing) : std::nullopt;
    if ((errno == EINVAL || errno == ENOSYS) && keep_file(to, aside, directory) &&
        rename_temporary(file, to))
        return displaced::aside;
    return {};
}

bool give_back(temporary_file& file, const std::string& to, temporary_file& aside, displaced how) {
    switch (how) {
    case displaced::swapped:
        return exchange_files(file.path(), to);
    case displaced::aside:
        return rename_temporary(aside, to);
    case displaced::nothing:
        break;
    }
    return remove_file(to);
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

bool dos_backs_up_itself(std::string_view path, std::string_view backup_path) {
    const auto target = replaced_file(path, links::followed);
    struct stat info {};
    if (!target || lstat(target->path.c_str(), &info) != 0)
        return false;
    const auto backup = backup_beside(*target, backup_path, links::followed);
    return backup && same_host_file(*backup, target->path);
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
    if (!exists || !stream_)
        return static_cast<bool>(stream_);
    kept_ = kept_from(previous, stream_.descriptor(), target_, [&](void* bytes, std::size_t size) {
        return lgetxattr(target_.c_str(), ACCESS_ACL, bytes, size);
    });
    // The ACL is read by name: a file put in the place of the one looked at, even for a moment,
    // changes that one's time of change, and lends the new file nothing.
    struct stat again {};
    return lstat(target_.c_str(), &again) == 0 && again.st_dev == previous.st_dev &&
           again.st_ino == previous.st_ino && again.st_ctim.tv_sec == previous.st_ctim.tv_sec &&
           again.st_ctim.tv_nsec == previous.st_ctim.tv_nsec;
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
    // The file's own name is replaced last, so that whatever fails leaves it the very file it was;
    // the backup that the previous file replaces is kept until then, to be put back.
    temporary_file aside;
    std::optional<displaced> backup;
    if (makes_backup() &&
        !(backup = take_name(previous, backup_, aside, directory_, erases_backup())))
        return result::backup_not_made;
    if (!rename_temporary(temporary_, target_)) {
        if (backup)
            give_back(previous, backup_, aside, *backup);
        return result::not_replaced;
    }
    sync_directory(directory_);
    return result::done;
}

bool file_replacement::commit_with(file_replacement& other) {
    const signals_held held;
    temporary_file aside;
    const auto taken = take_name(temporary_, target_, aside, directory_);
    if (!taken)
        return false;
    if (other.commit() == result::done) {
        temporary_.remove(); // now the previous file
        sync_directory(directory_);
        return true;
    }
    if (!give_back(temporary_, target_, aside, *taken)) {
        // The only copy of the previous file: better under a strange name than gone.
        temporary_.release();
        aside.release();
    }
    return false;
}
