/*
 * Removes, renames and clears disks in the in-memory catalogue. Removals mark disks in a vector of
 * flags and leave the work to drop_disks, which closes the gaps in the disk, subdirectory and
 * entry tables and translates the numbers by which they refer to each other. Numbers of disks,
 * slots and entries held from before a removal are therefore void afterwards.
 */
#include "catalog/indexing/maintain.h"

#include "catalog/indexing/walk.h"
#include "catalog/model/settings.h"
#include "catalog/query/sort.h"
#include "console/critical.h"
#include "console/keyboard.h"
#include "console/messages.h"

#include <numeric>
#include <span>
#include <vector>

namespace {

// Returns the new number of every slot. A dropped one becomes the root: in a damaged database,
// another disk's entry may point at it.
std::vector<count_t> drop_subdirs(const std::vector<count_t>& new_disk) {
    std::vector<count_t> new_slot(nsubdirs);
    count_t kept = 1;
    for (count_t slot = 1; slot < nsubdirs; ++slot) {
        // Moved out before the test, so a dropped path is released at the end of this round.
        // Writing to `kept` never hits a slot still to be read, as it is at most `slot`. With
        // slots 1, 2, 3 on disks 0, 1, 0 and disk 1 dropped, new_slot becomes 0, 1, 0, 2.
        heap_text path = std::move(subdir_names[slot]);
        const count_t owner = new_disk[subdir_disk[slot]];
        if (owner == NO_INDEX)
            continue;
        subdir_names[kept] = std::move(path);
        subdir_disk[kept] = owner;
        new_slot[slot] = kept++;
    }
    nsubdirs = kept;
    return new_slot;
}

void drop_entries(const std::vector<count_t>& new_disk, const std::vector<count_t>& new_slot) {
    std::vector<count_t> new_index(nfiles);
    count_t kept = 0;
    for (count_t index = 0; index < nfiles; ++index) {
        filerec entry = std::move(file_table[index]);
        const count_t owner = new_disk[entry.disk_index()];
        if (owner == NO_INDEX)
            continue;
        entry.disk = owner | (entry.disk & MEMBER_FLAG);
        // A member's subdir is the index of the entry it belongs to, which must stand earlier in
        // the table to have its new index by now. If entries 0 to 9 go, a member at 12 that points
        // to 11 moves to 2 and points to 1.
        entry.subdir = entry.is_member() ? new_index[entry.subdir] : new_slot[entry.subdir];
        file_table[kept] = std::move(entry);
        new_index[index] = kept++;
    }
    nfiles = kept;
}

// One pass over the tables, however many disks go.
void drop_disks(const std::vector<bool>& dropped) {
    std::vector<count_t> new_disk(ndisks, NO_INDEX);
    count_t kept = 0;
    for (count_t disk = 0; disk < ndisks; ++disk) {
        if (dropped[disk])
            continue;
        disk_table[kept] = disk_table[disk];
        new_disk[disk] = kept++;
    }
    ndisks = kept;
    // The slots are renumbered first, as the argument, because the entries need the finished slot
    // map. The disk map must be complete before both.
    drop_entries(new_disk, drop_subdirs(new_disk));
    sel_valid = false;
    db_dirty = true;
}

void mark_for_removal(std::vector<bool>& dropped, count_t disk, std::string_view text) {
    // The name is read from the table here, before drop_disks moves the disks.
    prompt_strings({"Volume ", disk_table[disk].name, " ", text});
    dropped[disk] = true;
}

void remove_named(const disk_name& name) {
    if (remove_volume(name, "deleted", 0))
        prompt_strings({"Volume ", name, "not found in database\n"});
}

bool nothing_to_maintain() {
    below_used = true;
    return no_disks();
}

} // namespace

int remove_volume(disk_name name, std::string_view text, count_t start) {
    const count_t disk = find_disk(name, start);
    if (disk == NO_INDEX)
        return 1;
    std::vector<bool> dropped(ndisks);
    mark_for_removal(dropped, disk, text);
    drop_disks(dropped);
    return 0;
}

void remove_disks() {
    if (nothing_to_maintain())
        return;
    for (;;) {
        put_prompt(
            std::string("\nHit \fspace\t to read volume name from disk drive ") + drive1.letter() +
            ", \fE\t to enter by\nhand (\f^E\t mixed case), or \fENTER\t to return to main menu: ");
        const int key = get_answer();
        if (key == ' ') {
            // A drive that is not ready leads back to the question and does not end the loop.
            if (Readychk(drive1.wildcard))
                continue;
            if (const heap_text label = filedirx(drive1.wildcard, ATTR_LABEL, INDEX_DISK))
                remove_named(label.view());
            else
                put_prompt("No volume name found\n");
            continue;
        }
        if (key != 'E' && key != ctrl('E'))
            return;
        put_prompt("Enter name of volume to remove: ");
        const auto name = ask_disk_name(key == 'E');
        if (!name)
            return;
        remove_named(*name);
    }
}

void clear_db() {
    if (nothing_to_maintain())
        return;
    if (db_dirty)
        hit_any_key("Warning: in-memory data has not been saved to disk\n", MSG_NO_WAIT);
    put_prompt("\nClear database in memory? ");
    // Enter alone clears the catalogue only if nothing is unsaved.
    if (!yes_no(db_dirty ? DEFAULT_NO : DEFAULT_YES))
        return;
    free_catalog();
    init_root();
    sel_valid = db_dirty = false;
}

void rename_disk(bool upper) {
    if (nothing_to_maintain())
        return;
    put_prompt("\nEnter old disk name: \n");
    const auto old_name = ask_disk_name(upper);
    if (!old_name)
        return;
    const count_t disk = find_disk(*old_name);
    if (disk == NO_INDEX) {
        hit_any_key("Not found in database", MSG_NOTICE);
        return;
    }
    put_prompt("Enter new disk name: ");
    const auto new_name = ask_disk_name(upper);
    if (!new_name)
        return;
    // The new name is looked for in the whole catalogue, so entering the old name again is refused
    // too.
    if (find_disk(*new_name) != NO_INDEX) {
        hit_any_key("That name already exists in the database", MSG_NOTICE);
        return;
    }
    // Entries and subdirectories refer to a disk by number, so nothing else has to change.
    disk_table[disk].name = *new_name;
    db_dirty = true;
    prompt_strings({"Name changed to ", *new_name, " in database.\n"});
}

void purge_dups() {
    if (nothing_to_maintain())
        return;
    heap_array<count_t> order;
    if (!order.allocate(ndisks)) {
        hit_any_key("Out of memory in routine purge_dups");
        return;
    }
    put_prompt("\nSorting volume names\n");
    const std::span<count_t> disks(order.data(), order.size());
    std::iota(disks.begin(), disks.end(), 0);
    // vol_compare takes its order from this global, which must be set before the sort.
    vol_sort = VOL_DUPLICATE_ORDER;
    qsort(disks.data(), ndisks, vol_compare);

    int removed = 0;
    std::vector<bool> dropped(ndisks);
    for (count_t at = 1; at < ndisks; ++at) {
        // Equal names are neighbours after the sort, and the first of each run stays. If disks 4,
        // 2 and 7 share a name and sort that way, 2 and 7 go. They are only marked here, since
        // `disks` holds numbers that a removal would change.
        if (disk_table[disks[at]].name.compare(disk_table[disks[at - 1]].name) == 0) {
            mark_for_removal(dropped, disks[at], "- duplicate deleted\n");
            ++removed;
        }
    }
    if (removed != 0)
        drop_disks(dropped);
    next_msgline();
    put_int(removed, 0, TO_PROMPT);
    put_prompt(" duplicates removed");
}
