/*
 * Loads a database file into the global tables, either in place of the catalogue or behind it.
 * getmrv settles what happens to the disks in memory, load_database finds and opens the file, and
 * a db_loader reads header, disks, subdirectories and files in that order, because the later
 * records are checked against the earlier ones. Rows go into slots past the current counts; accept
 * then raises the counts, or give_up empties the text-bearing slots. Indexes in the file start at
 * 0 and are shifted by the bases when merging.
 */
#include "catalog/storage/dbfile.h"

#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "catalog/query/sort.h"
#include "catalog/reports/vollist.h"
#include "catalog/storage/dbrecords.h"
#include "catalog/storage/failedloads.h"
#include "catalog/storage/filenames.h"
#include "catalog/storage/sizelimits.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/files.h"

namespace {

// `refused` means that the user has already been told why, so give_up adds no message.
enum class outcome { loaded, refused, read_error, out_of_memory };

// The user has said earlier in this command what becomes of the catalogue: the database that
// follows a configuration is loaded by a nested call.
bool catalog_choice_made = false;

// Reads a file into the table slots beyond the counts, which change only when all of it is there.
// No index in the file is believed before it has been checked against what has been read.
struct db_loader {
    dos_stream& file;
    db_reader reader{file};

    // Taken when the loader is made, and the first slots that it may write.
    const count_t disk_base = ndisks;
    const count_t subdir_base = nsubdirs;
    const count_t file_base = nfiles;
    count_t disk_total = 0;
    count_t subdir_total = 0;
    count_t file_total = 0;

    // How far the reading got, for the error message.
    int at_disk = -1;
    int at_subdir = -1;
    int at_file = -1;

    count_t current_disk = disk_base;
    count_t reindex_disk = NO_INDEX;
    bool inconsistency_reported = false;
    bool member_problem_reported = false;
    bool long_comment_seen = false;

    bool is_loaded_disk(count_t disk) const { return disk >= disk_base && disk < disk_total; }

    outcome read_header() {
        const db_reader::signature signature = reader.read_signature();
        if (signature == db_reader::signature::cut_short)
            return outcome::read_error;
        if (signature == db_reader::signature::unknown) {
            hit_any_key(work_format("%s is not a MORVALIS database!", db_name.c_str()));
            return outcome::refused;
        }
        if (reader.layout() == db_layout::extended && !edition.has_extended_layout) {
            hit_any_key("This database requires MORVALIS/Extended");
            return outcome::refused;
        }
        db_counts counts;
        if (!reader.read_version() || !reader.read(counts))
            return outcome::read_error;

        // A merged file shares the root already in memory, so its own is not counted: 10
        // subdirectories here and 5 in the file make 14, in slots 10 to 13. The limits are checked
        // before a table is touched.
        disk_total = disk_base + counts.disks;
        subdir_total = subdir_base + counts.subdirs - (db_merging ? 1 : 0);
        file_total = file_base + counts.files;
        if (disk_total <= max_disks && subdir_total <= max_subdirs && file_total <= max_files)
            return outcome::loaded;
        hit_any_key(
            work_format("Database too large, requires %u files, %u subdirectories, %u disks",
                        file_total, subdir_total, disk_total),
            MSG_NO_WAIT);
        hit_any_key("Configuration info must be changed to read this database.", MSG_QUIET);
        return outcome::refused;
    }

    outcome read_disks() {
        for (count_t index = disk_base; index < disk_total; ++index) {
            at_disk = static_cast<int>(index);
            if (!reader.read(disk_table[index]))
                return outcome::read_error;
        }
        return outcome::loaded;
    }

    outcome read_subdirs() {
        db_subdir record;
        if (db_merging && !reader.read(record)) // the shared root
            return outcome::read_error;
        // Rises through the file along with the slots. In a file of two disks, a slot that names
        // disk 9 after one of disk 0 goes to disk 0.
        count_t owner = disk_base;
        for (count_t slot = subdir_base; slot < subdir_total; ++slot) {
            at_subdir = static_cast<int>(slot);
            if (!reader.read(record))
                return outcome::read_error;
            // A slot that names no disk stays with the one before it; if that is wrong, its
            // entries report it.
            if (slot != 0 && is_loaded_disk(disk_base + record.disk))
                owner = disk_base + record.disk;
            subdir_disk[slot] = owner;
            if (!subdir_names[slot].assign(record.path.substr(0, DB_LONGEST_PATH)))
                return outcome::out_of_memory;
        }
        return outcome::loaded;
    }

    void ask_for_reindex(count_t disk) {
        // Names a disk once for a run of bad entries. accept waits for a key if reindex_disk was
        // set, so that the request can be read.
        if (std::exchange(reindex_disk, disk) != disk)
            prompt_strings({"\vPlease reindex ", disk_table[disk].name, "\n"});
    }

    // Expects `disk` and `subdir` already shifted to table indexes. Slot 0, the root, goes with
    // every disk; another slot has to belong to the entry's own disk. If both indexes lie within
    // their tables but disagree, the entry is reported and left as it is. An unknown disk is taken
    // from the slot's owner, or from the entry before if the slot is no help.
    void check_plain_entry(filerec& entry) {
        const bool disk_known = is_loaded_disk(entry.disk);
        const bool slot_known = entry.subdir < subdir_total;
        if (disk_known && slot_known &&
            (entry.subdir == 0 || subdir_disk[entry.subdir] == entry.disk))
            return;
        if (!std::exchange(inconsistency_reported, true)) {
            const count_t named =
                disk_known ? entry.disk : std::min(current_disk + 1, disk_total - 1);
            prompt_strings({"\nInconsistent subdirectory info found starting at disk ",
                            disk_table[named].name, "\nContact TALMA for help with data recovery"});
            wait_menu_key();
        }
        // An index that points outside its table cannot be left as it is.
        if (!disk_known)
            entry.disk = slot_known && entry.subdir != 0 ? subdir_disk[entry.subdir] : current_disk;
        // Comes after the repair of the disk, which may still need the slot.
        if (!slot_known)
            entry.subdir = 0;
        if (!disk_known || !slot_known)
            ask_for_reindex(entry.disk);
    }

    // A member's `subdir` is the index of its archive in file_table. The archive has to come
    // earlier in the table, which is tested before its row is read, and lie on the current disk. A
    // wrong disk alone is put right; without a usable archive the entry becomes a plain file in
    // the root, with no MEMBER_FLAG.
    void check_member(filerec& entry, count_t index) {
        // A member's disk word has its top bit set, so this also excludes an archive in an archive.
        const bool archive_known =
            entry.subdir < index && file_table[entry.subdir].disk == current_disk;
        if (archive_known && entry.disk_index() == current_disk)
            return;
        if (!std::exchange(member_problem_reported, true))
            hit_any_key("Invalid volume number found for archive file member(s).  Attempting\n"
                        "repair, some disks may be flagged for reindexing");
        entry.disk = current_disk | MEMBER_FLAG;
        if (!archive_known) {
            ask_for_reindex(current_disk);
            entry.disk = current_disk;
            entry.subdir = 0;
        }
    }

    std::string_view cut_comment(std::string_view comment) {
        if (comment.size() <= max_comment)
            return comment;
        long_comment_seen = true;
        // Trimmed after the cut, since the cut may fall just behind a blank.
        return without_trailing_blanks(comment.substr(0, max_comment));
    }

    outcome read_file(count_t index) {
        db_file record;
        if (!reader.read(record))
            return outcome::read_error;
        filerec& entry = file_table[index];
        entry = {};
        entry.name = record.name.view();
        entry.ext = record.ext.view();
        entry.date = record.date;
        entry.time = record.time;
        entry.size = record.size;
        entry.disk = disk_base + record.disk;
        entry.subdir = record.subdir;

        if (record.member) {
            entry.disk |= MEMBER_FLAG;
            entry.subdir += file_base;
            check_member(entry, index);
        } else {
            // The file's slot 1 goes to subdir_base, because its root was dropped: with a base of
            // 10, slot 4 becomes 13. Slot 0 stays the root.
            if (db_merging && entry.subdir != 0)
                entry.subdir += subdir_base - 1;
            check_plain_entry(entry);
        }
        // Taken after the checks, so it names a usable disk for the repair of the next entry.
        current_disk = entry.disk_index();

        const bool stored =
            set_text(entry.comment, cut_comment(record.comment.value_or(""))) &&
            set_text(entry.category, record.category.value_or("").substr(0, DB_LONGEST_CATEGORY));
        return stored ? outcome::loaded : outcome::out_of_memory;
    }

    outcome read_all() {
        if (!file.set_buffer_size(DB_BUFFER_SIZE))
            return outcome::out_of_memory;
        prompt_strings({"\nLoading from ", db_name, "..."});
        show_progress();
        outcome result = read_header();
        if (result == outcome::loaded)
            result = read_disks();
        if (result == outcome::loaded)
            result = read_subdirs();
        for (count_t index = file_base; index < file_total && result == outcome::loaded; ++index) {
            // Set before the read, so that give_up also clears an entry that was half filled.
            at_file = static_cast<int>(index);
            result = read_file(index);
        }
        return result;
    }

    // The counts have not moved, so after a failed merge the earlier catalogue stands as it was.
    // Names and file entries are emptied up to where the reading got; at -1 the loops do nothing.
    // After a replacing load the old catalogue is already gone, and an empty one needs its root
    // back.
    void give_up(outcome why) const {
        if (why == outcome::read_error)
            hit_any_key(work_format("Error reading database, nv, ns, nf = %d, %d, %d.", at_disk,
                                    at_subdir, at_file));
        else if (why == outcome::out_of_memory)
            hit_any_key("Out of memory in routine getmrv, quit and restart recommended");
        for (int slot = static_cast<int>(subdir_base); slot <= at_subdir; ++slot)
            subdir_names[slot].reset();
        for (int index = static_cast<int>(file_base); index <= at_file; ++index)
            file_table[index] = {};
        if (nsubdirs == 0)
            init_root();
    }

    void accept() const {
        ndisks = disk_total;
        nsubdirs = subdir_total;
        nfiles = file_total;
        // A merged catalogue matches no file on disk and still has to be saved; one just loaded
        // matches its file.
        db_dirty = db_merging;
        set_load_failed(db_name, false);
        if (file.close())
            put_prompt("\n\nDatabase load completed");
        else
            hit_any_key("\nError closing file");
        if (long_comment_seen)
            hit_any_key("Warning, long comment(s) were found and truncated");
        if (reindex_disk != NO_INDEX)
            wait_menu_key();
        if (db_merging) {
            // keep_duplicates finds equal names only side by side.
            vol_sort = VOL_BY_NAME;
            vollist(VOLUMES_DUPLICATE);
        }
    }
};

// False when the user would rather keep the catalogue as it is.
bool ask_about_catalog() {
    // With no disks there is nothing to ask, and the choice is not marked as made. Otherwise the
    // first call marks it, and the nested call goes straight on with the db_merging chosen before.
    if (ndisks == 0 || std::exchange(catalog_choice_made, true))
        return true;
    hit_any_key("\nMerge with in-memory database? ", MSG_NOTICE);
    db_merging = yes_no(NO_DEFAULT);
    if (db_merging || !db_dirty)
        return true;
    hit_any_key("\nDatabase has not been saved, reading will destroy the in-memory data.\n"
                "Do you want to do this? ",
                MSG_NO_WAIT);
    return yes_no(DEFAULT_NO);
}

void load_database() {
    if (!std::exchange(db_name_given, false)) {
        next_msgline();
        get_dirname(FOR_INPUT);
        if (esc_flag)
            return;
    }
    // Only accept takes this mark back, so it stays if the file is not ready, not found, refused
    // or unreadable.
    set_load_failed(db_name, true); // until all of it has been read
    if (Readychk(db_name))
        return;
    dos_stream file = dos_open_named(db_name, stream_mode::binary);
    if (!file) {
        hit_any_key(
            work_format("File %s not found, any in-memory\ndata preserved, default name updated",
                        db_name.c_str()));
        return;
    }

    prefer_long_name(db_name);
    sel_valid = false;
    if (!db_merging) {
        // Left until the file is open, so that a wrong name costs the user nothing.
        free_catalog();
        db_dirty = false;
    }
    // Made after free_catalog, because its bases are copied from the counts at this moment.
    db_loader loader{file};
    if (const outcome result = loader.read_all(); result == outcome::loaded)
        loader.accept();
    else
        loader.give_up(result);
}

} // namespace

void getmrv(int mode) {
    below_used = true;
    if (ask_about_catalog()) {
        if (mode == LOAD_DATABASE) {
            load_database();
        } else {
            get_cnfname(FOR_INPUT);
            if (!esc_flag)
                set_limits(LIMITS_LOAD_PAIR);
        }
    }
    // Cleared on every way out, so that the next command asks again and does not merge by
    // accident.
    db_merging = catalog_choice_made = false;
}
