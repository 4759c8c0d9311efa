#include "platform/permissions.h"

#include "platform/deverror.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include <linux/capability.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// How the saver's user namespace shows one kind of id. Read once: a namespace's maps cannot change
// once written, and a child that enters another namespace reads its own.
struct namespace_ids {
    // Each the first id inside and how many follow it.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    bool readable = false;
    bool whole = false;
    // Unknown where a map that is not whole could be read, but not the id it shows the rest as.
    std::optional<unsigned> overflow = 65534;
};

// Whether the ranges together hold every id, however the map splits them.
bool holds_every_id(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges) {
    std::sort(ranges.begin(), ranges.end());
    std::uint64_t next = 0;
    for (const auto& [first, count] : ranges)
        if (first <= next)
            next = std::max(next, first + count);
    return next >= UINT32_MAX;
}

namespace_ids read_ids(const char* map, const char* overflow) {
    namespace_ids ids;
    std::ifstream ranges(map);
    ids.readable = static_cast<bool>(ranges);
    for (std::uint64_t inside = 0, outside = 0, count = 0; ranges >> inside >> outside >> count;)
        ids.ranges.emplace_back(inside, count);
    ids.whole = holds_every_id(ids.ranges);
    if (unsigned shown = 0; !ids.whole && std::ifstream(overflow) >> shown)
        ids.overflow = shown;
    else if (!ids.whole && ids.readable)
        ids.overflow.reset();
    return ids;
}

// The initial namespace maps every id. It is known by the fixed number of its inode, which one call
// tells, where reading the maps would take eight.
bool in_initial_namespace() {
    constexpr ino_t INITIAL_USER_NAMESPACE = 0xEFFFFFFD;
    struct stat info {};
    return stat("/proc/self/ns/user", &info) == 0 && info.st_ino == INITIAL_USER_NAMESPACE;
}

const namespace_ids& shown_ids(id_kind kind) {
    static std::optional<std::array<namespace_ids, 2>> known;
    [[maybe_unused]] static const int forgotten_in_child =
        pthread_atfork(nullptr, nullptr, [] { known.reset(); });
    if (!known) {
        const namespace_ids whole{{{0, UINT32_MAX}}, true, true, 65534};
        known = in_initial_namespace()
                    ? std::array{whole, whole}
                    : std::array{read_ids("/proc/self/uid_map", "/proc/sys/kernel/overflowuid"),
                                 read_ids("/proc/self/gid_map", "/proc/sys/kernel/overflowgid")};
    }
    return (*known)[kind == id_kind::group];
}

} // namespace

bool is_nobody(id_kind kind, unsigned id) {
    const namespace_ids& ids = shown_ids(kind);
    if (ids.whole)
        return false;
    // Any id may then be the one the rest are shown as, but the saver's own.
    if (!ids.overflow)
        return id != (kind == id_kind::user ? geteuid() : getegid());
    return id == *ids.overflow;
}

namespace {

// Whether the namespace's map has `id`. Where the map cannot be read, every id but nobody counts as
// mapped, as in the initial namespace.
bool namespace_maps(id_kind kind, unsigned id) {
    const namespace_ids& ids = shown_ids(kind);
    const bool listed =
        !ids.readable || std::any_of(ids.ranges.begin(), ids.ranges.end(), [&](auto range) {
            return id >= range.first && id - range.first < range.second;
        });
    return listed && !is_nobody(kind, id);
}

bool maps_user(uid_t id) {
    return namespace_maps(id_kind::user, id);
}

bool maps_group(gid_t id) {
    return namespace_maps(id_kind::group, id);
}

// A capability of the saver's user namespace counts over a file only where the namespace maps the
// file's owner and group, as the kernel judges it.
bool holds_capability(int capability, const struct stat& over) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> sets{};
    return syscall(SYS_capget, &header, sets.data()) == 0 &&
           ((sets[capability / 32].effective >> (capability % 32)) & 1) != 0 &&
           maps_user(over.st_uid) && maps_group(over.st_gid);
}

// A change of mode keeps setgid only for a member of the file's group, or for one who holds
// CAP_FSETID over the file.
bool may_keep_setgid(const struct stat& file) {
    std::vector<gid_t> groups(std::max(getgroups(0, nullptr), 0));
    groups.resize(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0));
    return file.st_gid == getegid() || std::ranges::find(groups, file.st_gid) != groups.end() ||
           holds_capability(CAP_FSETID, file);
}

} // namespace

bool replaceable(const std::string& directory, const struct stat& file) {
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0 || !(info.st_mode & S_ISVTX))
        return true;
    const uid_t user = geteuid();
    const auto is_user = [&](uid_t owner) { return owner == user && maps_user(owner); };
    return is_user(file.st_uid) || is_user(info.st_uid) || holds_capability(CAP_FOWNER, file);
}

namespace {

// Read through `get`, a getxattr of `path` or of its descriptor, into `acl`: none where the file
// has none, or its filesystem keeps none. False where the system does not say which.
bool access_acl(const std::string& path, const std::function<ssize_t(void*, std::size_t)>& get,
                std::optional<std::string>& acl) {
    acl.reset();
    const auto get_acl = [&](void* bytes, std::size_t size) {
        return host_call(file_op::get_acl, path, [&] { return get(bytes, size); });
    };
    for (;;) {
        if (const ssize_t size = get_acl(nullptr, 0); size >= 0) {
            std::string bytes(size, '\0');
            if (const ssize_t read = get_acl(bytes.data(), bytes.size()); read >= 0) {
                bytes.resize(read);
                acl = std::move(bytes);
                return true;
            }
        }
        if (errno != ERANGE) // grown meanwhile
            return errno == ENODATA || errno == EOPNOTSUPP;
    }
}

// The kernel's own layout of an access ACL: a version word, then a tag, the permissions and an id
// for each entry, little-endian.
constexpr std::size_t ACL_HEADER = 4;
constexpr std::size_t ACL_ENTRY = 8;
constexpr unsigned USER_OBJ = 0x01, GROUP_OBJ = 0x04, MASK = 0x10, OTHER = 0x20;

unsigned tag_at(const std::string& acl, std::size_t at) {
    return static_cast<unsigned char>(acl[at]) | static_cast<unsigned char>(acl[at + 1]) << 8;
}

// The permissions of the entry with `tag`, if there is one.
std::optional<mode_t> entry_of(const std::string& acl, unsigned tag) {
    for (std::size_t at = ACL_HEADER; at + ACL_ENTRY <= acl.size(); at += ACL_ENTRY)
        if (tag_at(acl, at) == tag)
            return static_cast<unsigned char>(acl[at + 2]) & 7;
    return {};
}

bool has_mask(const std::string& acl) {
    return entry_of(acl, MASK).has_value();
}

// What the members of the owning group may do: its own entry as the mask limits it, where the ACL
// has both, else the mode's bits.
mode_t group_rights(mode_t mode, const std::optional<std::string>& acl) {
    const auto own = acl ? entry_of(*acl, GROUP_OBJ) : std::nullopt;
    const auto mask = acl ? entry_of(*acl, MASK) : std::nullopt;
    return own && mask ? *own & *mask : mode >> 3 & 7;
}

// The entries of an access ACL that stand for the owner, the group (its mask, where there is one)
// and everyone else take the bits of `mode`, as a change to that mode would set them: the ACL then
// grants no more than the mode that follows it. A group that is not kept gets no more than
// everyone else; where there is a mask, through its own entry, for the mask limits the users and
// groups that the ACL names too.
std::string with_mode(std::string acl, mode_t mode, bool group_kept) {
    const bool masked = has_mask(acl);
    for (std::size_t at = ACL_HEADER; at + ACL_ENTRY <= acl.size(); at += ACL_ENTRY) {
        const unsigned tag = tag_at(acl, at);
        const int shift = tag == USER_OBJ                                     ? 6
                          : tag == (masked ? MASK : GROUP_OBJ)                ? 3
                          : tag == OTHER || (tag == GROUP_OBJ && !group_kept) ? 0
                                                                              : -1;
        if (shift >= 0) {
            acl[at + 2] = static_cast<char>(mode >> shift & 7);
            acl[at + 3] = 0;
        }
    }
    return acl;
}

} // namespace

bool keep_permissions(dos_stream& stream, const kept_permissions& kept) {
    const int fd = stream.descriptor();
    const std::string& path = stream.host_path();
    const auto set_acl = [&] {
        return kept.acl ? fsetxattr(fd, ACCESS_ACL, kept.acl->data(), kept.acl->size(), 0)
                        : fremovexattr(fd, ACCESS_ACL);
    };
    const auto acl_of_file = [&](void* bytes, std::size_t size) {
        return fgetxattr(fd, ACCESS_ACL, bytes, size);
    };
    std::optional<std::string> acl;
    if (!kept.acl_known ||
        (host_call(kept.acl ? file_op::set_acl : file_op::remove_acl, path, set_acl) != 0 &&
         (!access_acl(path, acl_of_file, acl) || acl != kept.acl)))
        return false;
    // Even where it succeeds, a change of mode drops setgid for a saver outside the group, so only
    // what the file shows counts.
    host_call(file_op::set_mode, path, [&] { return fchmod(fd, kept.mode); });
    struct stat made {};
    return fstat(fd, &made) == 0 && (made.st_mode & 07777) == kept.mode;
}

kept_permissions kept_from(const struct stat& model, int fd, const std::string& path,
                           const std::function<ssize_t(void*, std::size_t)>& get) {
    kept_permissions kept{model.st_mode & 07777, {}};
    struct stat made {};
    const bool seen = fstat(fd, &made) == 0;
    const bool owner_kept =
        seen && made.st_uid == model.st_uid && !is_nobody(id_kind::user, model.st_uid);
    const bool group_kept =
        seen && made.st_gid == model.st_gid && !is_nobody(id_kind::group, model.st_gid);
    kept.acl_known = access_acl(path, get, kept.acl);
    // An owner or a group's members that are not kept are everyone else on the new file, who then
    // get no more than those had.
    mode_t others = kept.mode & 07;
    if (!owner_kept)
        others &= kept.mode >> 6 & 7;
    if (!group_kept)
        others &= group_rights(kept.mode, kept.acl);
    kept.mode = (kept.mode & ~07) | others;
    if (!owner_kept)
        kept.mode &= ~S_ISUID;
    if (!group_kept) {
        kept.mode &= ~S_ISGID;
        // A mask stays what it was: the group's own entry is cut instead.
        if (!kept.acl || !has_mask(*kept.acl))
            kept.mode = (kept.mode & ~070) | (kept.mode & 07) << 3;
    } else if (kept.mode & S_ISGID && !may_keep_setgid(made)) {
        // As a change of mode by this saver would leave the file.
        kept.mode &= ~S_ISGID;
    }
    if (kept.acl)
        kept.acl = with_mode(*kept.acl, kept.mode, group_kept);
    return kept;
}
