/*
 * Runs a DOS directory search in one go and hands out the results one at a time. The first call
 * lists the directory, drops entries by attributes and name, and examines on disk just those that
 * remain. It then returns its first result through the same step as later calls. All progress
 * lives in the caller's dir_search, so a nested search needs one of its own.
 */
#include "platform/search.h"

#include "platform/deverror.h"
#include "platform/resolve.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

// `user` is the one who reads the directory, asked once for all of its entries.
void add_entry(dir_search& search, DIR* directory, const alias_entry& entry, unsigned attributes,
               uid_t user) {
    struct stat info {};
    if (fstatat(dirfd(directory), entry.host_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        search.incomplete |= errno != ENOENT; // one that was deleted meanwhile is no loss
        report_host_error(errno);
        return;
    }
    // The entry may have been replaced since the listing; a link now in its place fails either
    // test, as it is not followed.
    if (entry.is_directory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return;
    if (!entry.is_directory && !bits_allow_write(info, user))
        attributes |= ATTR_READ_ONLY;
    const std::uint64_t size = entry.is_directory ? 0 : info.st_size;
    // Clamped before narrowing: a 5 GiB file would otherwise show as 1 GiB.
    search.entries.push_back(
        {entry.alias, attributes, pack_stamp(local_time(info.st_mtime)),
         static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX))});
}

} // namespace

const found_entry* dos_find_first(dir_search& search, std::string_view path, unsigned attributes,
                                  unsigned required, bool dots) {
    search = {};
    const auto directory = resolve_directory(path);
    const auto listing = directory ? list_directory(*directory) : std::nullopt;
    search.incomplete = !listing;
    if (!listing)
        return nullptr;

    const uid_t user = geteuid();
    const auto offer = [&](const alias_entry& entry, bool hidden) {
        const unsigned has =
            (entry.is_directory ? ATTR_DIRECTORY : ATTR_ARCHIVE) | (hidden ? +ATTR_HIDDEN : 0);
        // A hidden directory has 0x12; asked for with 0x10 alone, 0x02 is left over and it is
        // skipped. Read-only is not known yet, so it cannot be `required`.
        if (!(has & (ATTR_DIRECTORY | ATTR_HIDDEN) & ~attributes) && (has & required) == required)
            add_entry(search, listing->handle.get(), entry, has, user);
    };

    if (const std::string_view leaf = leaf_of(path); leaf.find_first_of("*?") == leaf.npos) {
        // One name, which may be a long one.
        const auto wanted = resolve_entry(path);
        if (const auto* entry = wanted ? listing->names->with_host_name(wanted->name) : nullptr)
            offer(*entry, entry->host_name.starts_with('.'));
    } else {
        const name_pattern pattern(leaf);
        // Passed as not hidden, though their names start with a dot.
        for (const char* dot : {".", ".."})
            if (dots && !directory->is_root && pattern.matches(dot))
                offer({dot, true, dot}, false);
        for (const alias_entry& entry : listing->names->entries())
            if (pattern.matches(entry.alias))
                offer(entry, entry.host_name.starts_with('.'));
    }
    return dos_find_next(search);
}

const found_entry* dos_find_next(dir_search& search) {
    // The pointer lasts until the search is started again or destroyed. Past the end, `next` stays
    // put and further calls keep giving null.
    return search.next < search.entries.size() ? &search.entries[search.next++] : nullptr;
}
