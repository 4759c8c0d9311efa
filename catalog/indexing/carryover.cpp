#include "catalog/indexing/carryover.h"

#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "console/lineio.h"
#include "console/text.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using entry_list = std::vector<filerec*>;
using entry_pairs = std::unordered_map<const filerec*, filerec*>;

// Whether two entries with the same name are the same file.
bool is_same_file(const filerec& old, const filerec& fresh) {
    if (old.ext.compare(fresh.ext) != 0 &&
        !(opt_ignore_arc_ext && is_reader_extension(old.ext) && is_reader_extension(fresh.ext)))
        return false;
    if (directory_of(old).view() != directory_of(fresh).view())
        return false;
    if (old.is_member() != fresh.is_member()) // packed or unpacked since
        return old.size == fresh.size && old.date == fresh.date;
    const filerec& old_archive = archive_of(old);
    const filerec& fresh_archive = archive_of(fresh);
    return !old.is_member() ||
           (old_archive.name.compare(fresh_archive.name) == 0 &&
            (opt_ignore_arc_ext || old_archive.ext.compare(fresh_archive.ext) == 0));
}

// A file's path without the numbers of the aliases in it, then its size, date and time. Empty for
// a path without an alias.
std::string fingerprint(const filerec& entry) {
    std::string path(directory_of(entry).view());
    for (const filerec* part : {&archive_of(entry), &entry})
        path += '\\' + format_name(part->name, part->ext, NAME_DOTTED);
    if (entry.is_id() || path.find('~') == path.npos)
        return {};
    for (std::size_t at = 0; (at = path.find('~', at)) != path.npos;) {
        ++at;
        path.erase(at, path.find_first_not_of("0123456789", at) - at);
    }
    append_le32(path, entry.size);
    append_le16(path, entry.date);
    append_le16(path, entry.time);
    return path;
}

// Null for a fingerprint that several entries share.
std::unordered_map<std::string, filerec*> by_fingerprint(const entry_list& entries) {
    std::unordered_map<std::string, filerec*> found;
    for (filerec* entry : entries)
        if (std::string print = fingerprint(*entry); !print.empty())
            if (const auto [place, is_new] = found.emplace(std::move(print), entry); !is_new)
                place->second = nullptr;
    return found;
}

// A long host name gets another alias number when a similar name appears or goes beside it, so by
// name alone HOLIDA~1.TXT would hand its comment to a different file. Such files are recognised by
// their fingerprints, and subdirectories by the files in them.
entry_pairs pair_aliased(const entry_list& olds, const entry_list& news) {
    std::vector<filerec*> id_of_slot(nsubdirs);
    for (const entry_list* entries : {&olds, &news})
        for (filerec* entry : *entries)
            if (entry->is_id() && entry->subdir != 0)
                id_of_slot[entry->subdir] = entry;

    entry_pairs pairs;
    const auto fresh_prints = by_fingerprint(news);
    for (const auto& [print, old] : by_fingerprint(olds)) {
        const auto match = fresh_prints.find(print);
        if (!old || match == fresh_prints.end() || !match->second)
            continue;
        filerec* const fresh = pairs[old] = match->second;
        const filerec* old_id = id_of_slot[archive_of(*old).subdir];
        filerec* const fresh_id = id_of_slot[archive_of(*fresh).subdir];
        // A file that stayed where it was outweighs one that may have been moved.
        if (old_id && fresh_id && (!pairs.contains(old_id) || is_same_file(*old_id, *fresh_id)))
            pairs[old_id] = fresh_id;
    }
    return pairs;
}

bool copy_texts(const filerec& old, filerec& fresh) {
    return (fresh.comment || set_text(fresh.comment, old.comment.view())) &&
           (!old.category || set_text(fresh.category, old.category.view()));
}

} // namespace

bool carry_over_texts(count_t old_disk, count_t first_new) {
    entry_list olds;
    entry_list news;
    for (count_t index = 0; index < nfiles; ++index)
        if (index >= first_new || file_table[index].disk_index() == old_disk)
            (index < first_new ? olds : news).push_back(&file_table[index]);

    const entry_pairs pairs = pair_aliased(olds, news);
    std::unordered_set<const filerec*> paired;
    for (const auto& pair : pairs)
        paired.insert(pair.second);
    std::unordered_multimap<std::string_view, filerec*> by_name;
    for (filerec* fresh : news)
        if (!paired.contains(fresh))
            by_name.emplace(fresh->name, fresh);

    for (const filerec* old : olds) {
        if (!old->comment && !old->category)
            continue;
        if (const auto pair = pairs.find(old); pair != pairs.end()) {
            if (!copy_texts(*old, *pair->second))
                return false;
            continue;
        }
        for (auto [match, end] = by_name.equal_range(old->name); match != end; ++match)
            if (is_same_file(*old, *match->second) && !copy_texts(*old, *match->second))
                return false;
    }
    return true;
}
