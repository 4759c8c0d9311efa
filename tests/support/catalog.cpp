/*
 * Fills the program's global catalogue tables directly, so that tests need no disks or archives to
 * read, and turns them back into text to compare. The calls build on each other: start_quietly(),
 * then size_tables(), then a disk, then its directories and files, then members of the file added
 * last. That context is kept in ndisks, cur_subdir and last_archive, and a step that fails throws
 * instead of leaving a half-built catalogue unnoticed.
 */
#include "tests/support/catalog.h"

#include "catalog/model/settings.h"
#include "catalog/model/today.h"
#include "catalog/readers/crc32.h"
#include "catalog/storage/sizelimits.h"
#include "console/display.h"
#include "console/text.h"
#include "console/workbuf.h"

#include <stdexcept>

namespace {

// Index of the entry that add_file() made last, archive or not; add_member() links to it.
count_t last_archive = 0;

// An ordinary function and not an assert, because its arguments do the allocating and assigning
// and must run in every build.
void need(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("cannot build the catalogue");
}

std::string name_of(const filerec& entry) {
    return format_name(entry.name, entry.ext, NAME_DOTTED);
}

// Needs a disk, since ndisks - 1 is used as an index. The meaning of subdir depends on flag: a
// directory slot for a file, the index of the archive for a member.
filerec& add_entry(std::string_view name, const file_details& details, count_t flag,
                   count_t subdir) {
    need(nfiles < max_files);
    filerec& entry = file_table[nfiles++];
    split_spec(name, entry.name, entry.ext);
    entry.size = details.size;
    entry.date = details.date;
    entry.time = details.time;
    entry.disk = (ndisks - 1) | flag;
    entry.subdir = subdir;
    need(set_text(entry.comment, details.comment) && set_text(entry.category, details.category));
    // Adds 1 for files and members and 0 for an ID entry, so it has to come after the name is set.
    disk_table[ndisks - 1].files += !entry.is_id();
    return entry;
}

} // namespace

void start_quietly() {
    need(work_buf.allocate(WORK_BUF_SIZE));
    set_display(DETECT_DISPLAY);
    crc32_init();
    set_defaults();
    need(set_limits(LIMITS_CHECK) == 0);
    cnf_name = "MORVALIS.CNF";
    db_name = "MORVALIS.DIR";
    // A fixed day, 15 March 1995, keeps results independent of the clock.
    today_year = 95;
    today_month = 3;
    today_day = 15;
    clr_screen();
}

void size_tables(count_t files, count_t subdirs, count_t disks) {
    // The chain stops at the first table that cannot be had, and the limits below are then left as
    // they were.
    need(file_table.allocate(files) && sel_list.allocate(files) && subdir_names.allocate(subdirs) &&
         subdir_disk.allocate(subdirs) && disk_table.allocate(disks));
    cfg_max_files = max_files = files;
    cfg_max_subdirs = max_subdirs = subdirs;
    cfg_max_disks = max_disks = disks;
    nfiles = ndisks = nsel = 0;
    db_dirty = sel_valid = false;
    init_root();
}

volrec& add_disk(std::string_view name) {
    need(ndisks < max_disks);
    // Files added next go to slot 0 until add_subdir() names a directory, not to one of the
    // previous disk.
    cur_subdir = 0;
    return disk_table[ndisks++] = {make_disk_name(name), 1457664, 1024, 0, 0,
                                   dos_date(1995, 1, 2), 'N'};
}

void add_subdir(std::string_view path) {
    need(nsubdirs < max_subdirs && subdir_names[nsubdirs].assign(path));
    subdir_disk[nsubdirs] = ndisks - 1;
    ++disk_table[ndisks - 1].subdirs;
    // The new slot's index is taken before the count grows, so the next files land in it.
    cur_subdir = nsubdirs++;
}

filerec& add_file(std::string_view name, const file_details& details) {
    // Must precede add_entry(), which increases nfiles: at this point it is still the index the
    // new entry will get.
    last_archive = nfiles;
    return add_entry(name, details, 0, cur_subdir);
}

filerec& add_member(std::string_view name, const file_details& details) {
    return add_entry(name, details, MEMBER_FLAG, last_archive);
}

filerec& add_id(std::string_view comment) {
    // Going through add_file() also moves last_archive, so members of an archive have to be added
    // before an ID entry.
    return add_file(".ID", {0, 0, 0, std::string(comment)});
}

std::string describe(count_t index) {
    const filerec& entry = file_table[index];
    std::string text(without_trailing_blanks(disk_of(entry).name));
    text.append(":").append(directory_of(entry).view()).append(":");
    if (entry.is_member())
        text += name_of(archive_of(entry)) + '/';
    text += name_of(entry);
    if (entry.comment)
        text.append(" =").append(entry.comment.view());
    if (entry.category)
        text.append(" #").append(entry.category.view());
    return text;
}

std::vector<std::string> describe_entries() {
    std::vector<std::string> texts;
    for (count_t index = 0; index < nfiles; ++index)
        texts.push_back(describe(index));
    return texts;
}

std::string selected_names() {
    std::string names;
    // Follows the order of the selection list, not that of the file table.
    for (count_t position = 0; position < nsel; ++position)
        names += (position ? " " : "") + name_of(file_table[selected_index(position)]);
    return names;
}

std::string catalog_faults() {
    // The counts come first because the loops below use them as bounds. Only the first fault found
    // is reported.
    if (nfiles > max_files || ndisks > max_disks || nsubdirs > max_subdirs || nsubdirs == 0)
        return "counts";
    for (count_t slot = 1; slot < nsubdirs; ++slot)
        if (subdir_disk[slot] >= ndisks || !subdir_names[slot])
            return "subdirectory " + std::to_string(slot);
    for (count_t index = 0; index < nfiles; ++index) {
        const filerec& entry = file_table[index];
        // An archive must stand before its members, which also keeps the lookup inside the table.
        // Its disk field is compared with the flag still in it, so an archive that is itself a
        // member does not pass.
        const bool placed =
            entry.is_member()
                ? entry.subdir < index && file_table[entry.subdir].disk == entry.disk_index()
                : entry.subdir < nsubdirs;
        if (!placed || entry.disk_index() >= ndisks)
            return "entry " + std::to_string(index);
    }
    return "";
}
