/*
 * Guards the tables of files, disks and subdirectories against overrunning their limits, and
 * empties slots before they are used again. For a file or subdirectory, the check function clears
 * the slot at the current count, the caller fills it, and the add function counts it. At a limit
 * these functions show a message, set the shared stop_flag and return true, so a caller can break
 * off at once.
 */
#include "catalog/model/tables.h"

#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/search.h"

namespace {

bool report_limit(count_t limit, const char* what) {
    hit_any_key(work_format("Reached limit of %u %s", limit, what));
    stop_flag = true;
    return true;
}

bool report_if_empty(count_t count, const char* message) {
    if (count == 0)
        hit_any_key(message, MSG_NO_WAIT);
    return count == 0;
}

} // namespace

// Cuts at the first NUL before padding, so names compare equal whatever followed the terminator.
disk_name make_disk_name(std::string_view text) {
    return {pad_to(text.substr(0, text.find('\0')), LABEL_LENGTH)};
}

std::optional<disk_name> ask_disk_name(bool upper) {
    const heap_text typed = getname(LABEL_LENGTH, upper);
    if (!typed)
        return {};
    return make_disk_name(typed.view());
}

bool set_text(heap_text& field, std::string_view text) {
    if (!text.empty())
        return field.assign(text);
    field.reset();
    return true;
}

bool no_files() {
    return report_if_empty(nfiles, "No files in database");
}

bool no_disks() {
    return report_if_empty(ndisks, "No disks in database");
}

count_t find_disk(const disk_name& name, count_t start) {
    for (count_t disk = start; disk < ndisks; ++disk)
        if (disk_table[disk].name.compare(name) == 0)
            return disk;
    return NO_INDEX;
}

// Binary search that needs the entries in ascending disk order. It narrows until low and high are
// neighbours, then picks one. With entries on disks 0, 0, 1, 1 and disk 1 wanted, low and high go
// from 0 and 3 to 1 and 2; entry 1 is on disk 0, so the answer is 2.
count_t first_of_disk(count_t disk) {
    if (nfiles == 0)
        return 0;
    count_t low = 0;
    count_t high = nfiles - 1;
    while (high - low > 1) {
        const count_t middle = (low + high) / 2;
        (file_table[middle].disk_index() < disk ? low : high) = middle;
    }
    return file_table[low].disk_index() == disk ? low : high;
}

void free_catalog() {
    if (ndisks != 0) {
        put_text("Freeing previously used space...");
        set_cursor();
    }
    // Both loops run up to the counts, so the counts may be zeroed only afterwards.
    for (count_t slot = 0; slot < nsubdirs; ++slot)
        subdir_names[slot].reset();
    for (count_t index = 0; index < nfiles; ++index)
        file_table[index] = {};
    nfiles = ndisks = nsubdirs = 0;
    newline();
}

void init_root() {
    // Without memory even for this, the root merely lists without a name.
    if (!subdir_names[0].assign("Root"))
        subdir_names[0].reset();
    subdir_disk[0] = 0;
    nsubdirs = 1;
}

bool check_file_slot() {
    // A loaded database may fill a table to the very end.
    if (nfiles >= max_files)
        return report_limit(max_files, "files");
    file_table[nfiles] = {};
    return false;
}

bool check_subdir_slot() {
    if (nsubdirs >= max_subdirs)
        return report_limit(max_subdirs, "subdirectories");
    subdir_names[nsubdirs].reset();
    return false;
}

bool check_disk_slot() {
    if (ndisks >= max_disks)
        return report_limit(max_disks, "disks");
    disk_table[ndisks] = {};
    return false;
}

// Keeps one slot free for building the next entry. With max_files 100, a count of 98 becomes 99,
// but at 99 the entry just built is cleared and stays uncounted.
bool add_file_slot() {
    if (nfiles + 1 >= max_files) {
        file_table[nfiles] = {};
        return report_limit(max_files, "files");
    }
    ++nfiles;
    return false;
}

bool add_subdir_slot() {
    if (nsubdirs + 1 >= max_subdirs) {
        subdir_names[nsubdirs].reset();
        return report_limit(max_subdirs, "subdirectories");
    }
    ++nsubdirs;
    return false;
}

void make_id_entry(unsigned kind) {
    filerec& entry = file_table[nfiles];
    entry = {};
    // The name stays empty, which is how is_id recognizes the entry.
    entry.ext = "ID";
    if (kind == ATTR_LABEL) {
        entry.date = label_date;
        entry.time = label_time;
    }
    // The disk being built is not counted yet, so its index is ndisks.
    entry.disk = ndisks;
    entry.subdir = cur_subdir;
}

bool almost_out_of_memory(bool stop) {
    if (free_memory() >= LOW_MEMORY)
        return false;
    hit_any_key("Almost out of memory, directory partially processed");
    if (stop)
        stop_flag = true;
    return true;
}
