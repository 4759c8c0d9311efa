#include "catalog/query/copies.h"

#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "console/messages.h"
#include "console/text.h"

#include <map>
#include <vector>

namespace {

// The records of a sorted selection lie anywhere in the table, so they are asked for ahead.
const filerec& selected(count_t position) {
    if (position + FETCH_AHEAD < nsel)
        fetch_file(selected_index(position + FETCH_AHEAD));
    return file_table[selected_index(position)];
}

// What two files must share to be duplicates. The name and extension are filled with zeros.
struct identity {
    std::array<char, file_name::capacity + file_ext::capacity> name{};
    std::uint32_t size = 0;
    std::uint32_t stamp = 0;

    auto operator<=>(const identity&) const = default;
};

void dup_compact(const std::vector<bool>& keep) {
    count_t kept = 0;
    for (count_t position = 0; position < nsel; ++position)
        if (keep[position])
            sel_list[kept++] = sel_list[position];
    nsel = kept;
    newline();
    put_long(nsel, 0, TO_PROMPT);
    put_prompt(" of these match dup/unique/backedup criteria\n");
    if (nsel == 0)
        wait_menu_key();
}

// What a backup has to share besides the name. Two long names can have one alias by chance, and
// that must not hide an only copy.
std::uint32_t backup_size(const filerec& entry) {
    return entry.name.view().find('~') == std::string_view::npos ? 0 : entry.size;
}

bool ask(const char* question, int default_answer) {
    put_prompt(question);
    return yes_no(default_answer);
}

} // namespace

void dup_criteria(bool keep_duplicates) {
    const bool same_time =
        ask("Require matching date and time before files are considered duplicates: ", DEFAULT_YES);
    const bool same_size =
        ask("Require matching size before files are considered duplicates: ", DEFAULT_YES);
    const bool any_version =
        ask("Consider file names differing only in version number as duplicates: ", DEFAULT_NO);
    set_sort_keys(
        std::array<int, 6>{SORT_NAME, SORT_EXT, SORT_DATE, SORT_SIZE, SORT_DISK, SORT_SUBDIR});
    sort_options(SORT_KEYS_SET);

    // Copies need not be neighbours in that order: with the date ignored, a file of another size
    // can stand between two of one size, and V1.TXT is followed by V1.ZIP before V2.TXT.
    const auto identity_of = [&](const filerec& entry) {
        identity key{.size = same_size ? entry.size : 0,
                     .stamp = same_time ? std::uint32_t{entry.date} << 16 | entry.time : 0};
        std::ranges::copy(any_version ? digits_to_zero(entry.name) : entry.name.c_str(),
                          key.name.begin());
        std::ranges::copy(entry.ext.view(), key.name.begin() + file_name::capacity);
        return key;
    };
    std::vector<bool> keep(nsel, !keep_duplicates);
    std::vector<std::pair<identity, count_t>> candidates; // with their positions
    for (count_t position = 0; position < nsel; ++position) {
        candidates.emplace_back(identity_of(selected(position)), position);
        if (position + 1 < nsel &&
            (any_version || selected(position + 1).same_name(selected(position))))
            continue;
        std::ranges::sort(candidates);
        for (std::size_t i = 1; i < candidates.size(); ++i)
            if (candidates[i - 1].first == candidates[i].first)
                keep[candidates[i - 1].second] = keep[candidates[i].second] = keep_duplicates;
        candidates.clear();
    }
    dup_compact(keep);
}

int check_backups() {
    put_text("Enter name (no wildcards) of disk to check for backups: ");
    const auto name = ask_disk_name(true);
    if (!name)
        return 1;
    count_t disk = 0;
    while (disk < ndisks && !equal_ignoring_case(disk_table[disk].name, *name))
        ++disk;
    if (disk == ndisks) {
        hit_any_key("Disk not found in database");
        return 1;
    }
    backup_disk = disk;
    backup_check = true;
    const int cancelled = select_files(SELECT_WITH_DIALOG);
    backup_check = false;
    if (cancelled)
        return 1;

    // The copies of a file now stand together: those on the disk, then the others, newest first.
    set_sort_keys(std::array<int, 4>{SORT_NAME, SORT_EXT, SORT_BACKUP_DISK, -SORT_DATE});
    sort_options(SORT_KEYS_SET);
    std::vector<bool> keep(nsel);
    std::map<std::uint32_t, const filerec*> newest_copy; // on another disk, by backup_size
    for (count_t position = nsel; position-- > 0;) {
        const filerec& entry = selected(position);
        if (position + 1 < nsel && !selected(position + 1).same_name(entry))
            newest_copy.clear();
        const filerec*& copy = newest_copy[backup_size(entry)];
        if (entry.disk_index() != backup_disk)
            copy = &entry;
        else if (!entry.is_id())
            keep[position] =
                !copy || std::pair(copy->date, copy->time) < std::pair(entry.date, entry.time);
    }
    dup_compact(keep);
    return 0;
}
