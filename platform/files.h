// Files by their DOS paths: the opens and the DOS file calls. Only regular files are ever opened,
// renamed or deleted. Saving over a file is platform/save.h.
#pragma once

#include "platform/host.h"
#include "platform/stream.h"

#include <functional>

#include <sys/stat.h>

// For reading, shared with every other program. A file on a disk being read: the path goes
// through no link.
dos_stream dos_open(std::string_view path, stream_mode mode);
// The same for a file that the user names, which may be reached through links, as may those of
// dos_create, dos_exists, dos_same_file and dos_long_name.
dos_stream dos_open_named(std::string_view path, stream_mode mode);
// For writing; an existing file is emptied.
dos_stream dos_create(std::string_view path, stream_mode mode);

// Whether anything at all has this name, be it unreadable or not a regular file.
bool dos_exists(std::string_view path);
// Whether both paths mean one file, be it there already or still to be made.
bool dos_same_file(std::string_view a, std::string_view b);
// The path with its last component as the host spells it, when there is such a file or directory.
std::string dos_long_name(std::string_view path);

// Refuses a read-only file.
bool dos_delete(std::string_view path);
// Refuses a new name that is taken.
bool dos_rename(std::string_view from, std::string_view to);

// For the platform layer.

// Opens with `flags` the very file that a descriptor of O_PATH reaches, seen as `seen`. Where /proc
// is not mounted, `reaches` opens the name again, and only that same file is kept.
int open_reached(int found, const struct stat& seen, const std::function<int(int flags)>& reaches,
                 int flags);
// Opening a device may act (a tape rewinds, a modem line rises), so a file is first reached
// without being opened, and only what that showed to be a regular file is then opened, through the
// very descriptor that was looked at: nothing can take its place in between. O_NONBLOCK, so that
// no lease that another user holds on the file keeps us waiting.
int open_regular(file_op op, const std::string& path, const std::function<int(int flags)>& reaches,
                 int flags);
// Through a link, as the user means the name.
bool is_writable_file(const std::string& path);
// Through links, or with `look` lstat, the names themselves.
bool same_host_file(const std::string& a, const std::string& b,
                    int (*look)(const char*, struct stat*) = stat);
// All three have the directories listed afresh.
bool rename_file(const std::string& from, const std::string& to);
// Each name then has the other's file, so that the same call puts them back. Fails with EINVAL
// where the filesystem cannot, and with ENOENT where either name is missing.
bool exchange_files(const std::string& a, const std::string& b);
bool remove_file(const std::string& path);
