/*
 * Copies comments and categories from the old entries of a disk to the new entries for the same
 * files. carry_over_texts() pairs up old and new entries by directory, and carry_over_in() then
 * matches them within one directory through string keys. Both copies must be in file_table at the
 * time, the new one from first_new to the end, and the table must not move meanwhile, as the pairs
 * hold pointers into it.
 */
#include "catalog/indexing/carryover.h"

#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "console/lineio.h"

#include <unordered_map>
#include <vector>

namespace {

// One directory, in the old copy and in the new.
struct directory_pair {
    std::vector<const filerec*> annotated;
    std::vector<filerec*> fresh;
    bool has_members = false;
};

std::string name_key(const filerec& entry) {
    // With opt_ignore_arc_ext, extensions that belong to a reader all become "(any)", so an
    // archive converted to another format under the same name still matches.
    const std::string_view ext =
        opt_ignore_arc_ext && is_reader_extension(entry.ext) ? "(any)" : entry.ext.view();
    std::string key(entry.name);
    // The null bytes keep the parts apart: "AB" with "C" and "A" with "BC" would otherwise give
    // the same key.
    key.append(1, '\0').append(ext).append(1, '\0');
    return key;
}

// Equal for one file in both copies, or one member in the same archive.
std::string same_place_key(const filerec& entry) {
    std::string key = name_key(entry);
    if (entry.is_member()) {
        const filerec& archive = archive_of(entry);
        key.append(1, 'A').append(archive.name).append(1, '\0');
        if (!opt_ignore_arc_ext)
            key += archive.ext.view();
    }
    return key;
}

// Equal for a file that has been packed or unpacked since.
std::string repacked_key(const filerec& entry, bool was_member) {
    // The letter tells whether the old entry was a member. The new entry asks with the opposite of
    // its own state, so a plain old file, 'P', is found by a new member but not by a new plain
    // file. Size and date must agree too.
    std::string key = name_key(entry) + (was_member ? 'U' : 'P');
    append_le32(key, entry.size);
    append_le16(key, entry.date);
    return key;
}

// Of several old entries for one file, the first comment and the last category count.
struct text_sources {
    const filerec* comment = nullptr;
    const filerec* category = nullptr;

    void offer(const filerec* old) {
        // Comparing addresses compares places in file_table, so the result does not depend on the
        // order of the offers.
        if (old && old->comment && (!comment || old < comment))
            comment = old;
        if (old && old->category && (!category || old > category))
            category = old;
    }

    bool copy_to(filerec& fresh) const {
        // A comment that the new entry already has is kept, whereas its category is overwritten if
        // an old one was found.
        return (!comment || fresh.comment || set_text(fresh.comment, comment->comment.view())) &&
               (!category || set_text(fresh.category, category->category.view()));
    }
};

bool carry_over_in(const directory_pair& directory) {
    std::unordered_map<std::string, text_sources> by_key(directory.annotated.size());
    for (const filerec* old : directory.annotated) {
        by_key[same_place_key(*old)].offer(old);
        // Without members on either side nothing can have been packed or unpacked, and the second
        // key is spared.
        if (directory.has_members)
            by_key[repacked_key(*old, old->is_member())].offer(old);
    }
    for (filerec* fresh : directory.fresh) {
        // Collects what both keys find, so the comment may come from one old entry and the
        // category from another.
        text_sources sources;
        const auto consult = [&](const std::string& key) {
            if (const auto found = by_key.find(key); found != by_key.end()) {
                sources.offer(found->second.comment);
                sources.offer(found->second.category);
            }
        };
        consult(same_place_key(*fresh));
        if (directory.has_members)
            consult(repacked_key(*fresh, !fresh->is_member()));
        if (!sources.copy_to(*fresh))
            return false;
    }
    return true;
}

} // namespace

// Returns false when memory runs short; texts copied up to then stay, and the old entries are not
// changed.
bool carry_over_texts(count_t old_disk, count_t first_new) {
    std::unordered_map<std::string_view, directory_pair> directories;
    for (count_t index = 0; index < first_new; ++index) {
        const filerec& old = file_table[index];
        // Entries without a text have nothing to give. A directory that holds no others gets no
        // pair, and its new files are passed over below.
        if (old.disk_index() != old_disk || (!old.comment && !old.category))
            continue;
        directory_pair& directory = directories[directory_of(old).view()];
        directory.annotated.push_back(&old);
        directory.has_members |= old.is_member();
    }
    for (count_t index = first_new; index < nfiles; ++index) {
        filerec& fresh = file_table[index];
        const auto found = directories.find(directory_of(fresh).view());
        if (found == directories.end())
            continue;
        found->second.fresh.push_back(&fresh);
        found->second.has_members |= fresh.is_member();
    }
    return std::ranges::all_of(directories,
                               [](const auto& named) { return carry_over_in(named.second); });
}
