/*
 * Reads directories through DOS searches and turns what it finds into printed lines, collected
 * names or records in the catalog tables. mrvifl handles the files of a directory first and then
 * calls itself for the subdirectories that the same search gathered. Progress is shared through
 * globals: nfiles, nsubdirs and cur_subdir say where records go, and dir_lines paces the screen.
 * stop_flag, break_flag or a critical error halts the work at all levels, after which the
 * recursion only fills unread_directories.
 */
#include "catalog/indexing/walk.h"

#include "catalog/indexing/descript.h"
#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "console/critical.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"
#include "platform/drives.h"

namespace {

constexpr std::size_t DRIVE_LENGTH = 2;

// Pauses before a line that would push unread ones off the screen.
void counted_line(std::string_view text) {
    // A text that fills the last column counts one row more: with 80 columns, 79 characters take 1
    // row and 80 take 2.
    const int rows = 1 + static_cast<int>(text.size()) / scr_cols;
    dir_lines += rows;
    if (dir_lines >= scr_rows) {
        more_prompt();
        // The line still to be printed already counts for the new page.
        dir_lines = rows;
    }
    print_line(text);
}

// A remark in the course of a walk. The menu may scroll away rather than the remarks.
void remark(std::string_view what, std::string_view path) {
    if (dir_lines >= scr_rows - menu_bottom)
        scroll_top = 0;
    fresh_line();
    counted_line(std::string(what).append(path));
}

void leave_out(std::string_view dir) {
    unread_directories.emplace(dir.substr(dir.find(':') + 1));
}

heap_text filedirx_result(std::string_view text, bool out_of_memory = false) {
    heap_text result;
    // After a failure the default heap_text goes back, which walk_files takes for lack of memory.
    // A search without matches must therefore still assign its empty text.
    if (out_of_memory || !result.assign(text))
        hit_any_key("Out of memory in filedirx");
    return result;
}

heap_text read_label(std::string_view path, int mode) {
    // Cleared first, so that a failed read or a disk without label leaves no stamp of an earlier
    // disk.
    label_date = label_time = 0;
    auto label = dos_read_label(dos_drive_of(path));
    if (crit_read())
        return {};
    if (mode == INDEX_LIST)
        print_line(label ? "Volume label is " + label->name : "Volume is not labeled");
    if (mode == INDEX_LIST || !label)
        return {};
    label_date = label->stamp.date;
    label_time = label->stamp.time;
    cut_eol(label->name.data());
    return filedirx_result(make_disk_name(label->name));
}

bool apply_auto_category(filerec& entry) {
    return !opt_auto_category || set_text(entry.category, auto_category);
}

// False when memory is short. A limit shows in stop_flag.
bool index_file(std::string_view spec, const found_entry& file) {
    if (check_file_slot())
        return true;
    filerec& entry = file_table[nfiles];
    split_spec(file.name, entry.name, entry.ext);
    entry.date = file.stamp.date;
    entry.time = file.stamp.time;
    entry.size = file.size;
    entry.disk = ndisks;
    entry.subdir = cur_subdir;
    if (!apply_auto_category(entry))
        return false;
    // Contents are read only after the entry has been counted, and not for empty files or when
    // memory runs low.
    if (!add_file_slot() && !almost_out_of_memory() && entry.size != 0)
        read_contents(spec, file.name, entry.ext);
    return true;
}

bool interrupted() {
    return stop_flag || break_flag;
}

bool halted() {
    return interrupted() || crit_read();
}

// filedirx for files or subdirectories. With `subdirs`, the same search puts the subdirectories
// there, all of them even when it is interrupted.
heap_text read_directory(std::string_view path, unsigned attr, int mode,
                         std::vector<subdirectory>* subdirs) {
    const bool collecting = attr == ATTR_DIRECTORY || mode == INDEX_COLLECT;
    const bool listing = !collecting && mode == INDEX_LIST;
    if (listing && !break_flag)
        counted_line(path);

    std::string result;
    dir_search search;
    const unsigned also =
        (opt_index_hidden ? ATTR_HIDDEN | ATTR_SYSTEM : 0) | (subdirs ? +ATTR_DIRECTORY : 0);
    const bool dots = mode == INDEX_COLLECT;
    for (const found_entry* entry = dos_find_first(search, path, attr | also, attr, dots); entry;
         entry = dos_find_next(search)) {
        if (entry->name.starts_with('.') && !(mode == INDEX_COLLECT && entry->name == ".."))
            continue;
        if (!halted())
            poll_keys();
        if (subdirs && (entry->attributes & ATTR_DIRECTORY)) {
            // Kept out of the result, so a walk that asks for directories alone gets an empty
            // text; filedirx passes no vector and gets the names as text.
            subdirs->push_back({entry->name});
            continue;
        }
        if (halted())
            continue;
        if (collecting) {
            // Each name ends in a NUL: A and B give four characters.
            result += entry->name + '\0';
            continue;
        }
        if (opt_skip_backed_up && !(entry->attributes & ATTR_ARCHIVE))
            continue;
        // Marks that something matched. Files skipped above as backed up don't count, so
        // walk_files can report no match for a directory full of them.
        result = "F";
        if (listing) {
            counted_line("  " + entry->name);
        } else if (!index_file(path, *entry)) {
            return filedirx_result({}, true);
        }
    }
    if (search.incomplete && !crit_read() && path.ends_with("*.*") && mode != INDEX_COLLECT) {
        leave_out(spec_directory(path));
        remark("Unable to read ", spec_directory(path));
    }
    return filedirx_result(result);
}

// The parts of a walk return false when memory is short.
bool walk_files(const std::string& dir, int mode, bool dirs_only,
                std::vector<subdirectory>& subdirs) {
    const std::string spec = dir + "*.*";
    // Files from this number on belong to this directory; read_descript is told so once the search
    // has added them.
    const count_t first = nfiles;
    const heap_text found =
        read_directory(spec, dirs_only ? ATTR_DIRECTORY : PLAIN_FILES, mode, &subdirs);
    if (!found || halted())
        return static_cast<bool>(found);
    if (!dirs_only && found.view().empty())
        remark("No files match ", spec);
    return mode == INDEX_LIST || read_descript(dir, first, subdirs) == 0;
}

bool index_subdir(const std::string& dir, subdirectory& subdir) {
    const slot_result slot = enter_subdir(dir + subdir.name);
    // Reaching a limit is not a failure here; out_of_memory is the one slot result that gives
    // false.
    if (slot != slot_result::added || !opt_id_entries || check_file_slot())
        return slot != slot_result::out_of_memory;
    make_id_entry(ATTR_DIRECTORY);
    if (!apply_auto_category(file_table[nfiles]))
        return false;
    file_table[nfiles].comment = std::move(subdir.description);
    add_file_slot();
    return true;
}

void stop_for_memory() {
    hit_any_key("Out of memory in routine mrvifl");
    stop_flag = true;
}

} // namespace

heap_text filedirx(std::string_view path, unsigned attr, int mode) {
    return attr == ATTR_LABEL ? read_label(path, mode) : read_directory(path, attr, mode, nullptr);
}

void mrvifl(const std::string& dir, int mode, bool dirs_only) {
    std::vector<subdirectory> subdirs;
    // Files come before subdirectories because index_file stamps them with cur_subdir, which
    // index_subdir changes and nothing here sets back.
    if (!halted() && !walk_files(dir, mode, dirs_only, subdirs))
        stop_for_memory();
    if (halted())
        leave_out(dir);

    // After a stop this only notes what is left out.
    for (subdirectory& subdir : subdirs) {
        const std::string sub = dir + subdir.name + '\\';
        if (!halted() && !is_reachable(sub)) {
            leave_out(sub);
            remark("Too deep, skipped ", sub);
            continue;
        }
        if (!halted() && mode != INDEX_LIST && !index_subdir(dir, subdir))
            stop_for_memory();
        mrvifl(sub, mode, dirs_only);
    }
}

bool is_reachable(std::string_view dir) {
    return dir.size() <= DRIVE_LENGTH + MAX_DIRECTORY_LENGTH;
}

slot_result enter_subdir(std::string_view path) {
    if (check_subdir_slot())
        return slot_result::limit_reached;
    // Needs a path that starts with its drive: C:\DOS is stored as \DOS.
    if (!subdir_names[nsubdirs].assign(path.substr(DRIVE_LENGTH)))
        return slot_result::out_of_memory;
    subdir_disk[nsubdirs] = ndisks;
    // Taken before add_subdir_slot counts the entry, while nsubdirs is still its index.
    cur_subdir = nsubdirs;
    return add_subdir_slot() ? slot_result::limit_reached : slot_result::added;
}
