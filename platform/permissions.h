// Who may replace a file, and what a new file keeps of the one it replaces or copies: the owner and
// group where the saver's user namespace lets it, the mode, setuid and setgid only with the owner
// and group they belong to, and the access ACL, cut to that mode. For the platform layer only.
#pragma once

#include "platform/stream.h"

#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

constexpr const char* ACCESS_ACL = "system.posix_acl_access";

enum class id_kind { user, group };

// Every id that the namespace's map lacks shows as the overflow id, which then stands for nobody
// in particular, unless the map has every id. Without the map, it still does: no file is given to
// it, and no power over a file is claimed through it.
bool is_nobody(id_kind kind, unsigned id);

// In a sticky directory only the owner of the file or of the directory may rename over the file,
// or one who holds CAP_FOWNER over it: in their user namespace, and only over a file whose owner
// and group that namespace maps, as the kernel judges it. A save that could not, over the file or
// over its backup, must not begin, for what it links there could not be removed again.
bool replaceable(const std::string& directory, const struct stat& file);

// What a new file takes from the one it replaces or copies, once its last byte is written.
struct kept_permissions {
    mode_t mode;
    // The bytes of the access ACL; none where the file had none.
    std::optional<std::string> acl;
    // False where the file's ACL could not be read, so that the new file cannot keep it.
    bool acl_known = true;
};

// What the new file open as `fd`, once given the owner and group it can keep, takes from `model`,
// whose ACL `get` reads.
// setuid and setgid belong to an owner and a group: where the new file could not be given them,
// the bits go, and the group it has instead gets no more than everyone else.
kept_permissions kept_from(const struct stat& model, int fd, const std::string& path,
                           const std::function<ssize_t(void*, std::size_t)>& get);

// The permissions are set after the last write and after the owner, since a write by an ordinary
// user and a change of owner both clear setuid and setgid. The ACL comes first, as setting it
// sets the mode's bits too; where the replaced file had none, none that the directory handed down
// is left. A filesystem without ACLs, or whose modes are fixed, refuses the calls: that is no
// failure where the file comes out as the one it replaces was.
bool keep_permissions(dos_stream& stream, const kept_permissions& kept);
