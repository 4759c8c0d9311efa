/*
 * Takes disks one after another into the catalogue, or lists one. diskadd alternates between two
 * drives and runs a fresh disk_pass for each disk: read_disk does the work on the device, from
 * size and name to the walk, then run counts the disk and settle_disk deals with an older copy of
 * the same name. The new disk is built behind the last counted one and belongs to the catalogue
 * only once ndisks is raised. Device errors are captured during read_disk and end in sick_disk,
 * while stop_flag and break_flag tell of a walk cut short.
 */
#include "catalog/indexing/indexing.h"

#include "catalog/comments/editor.h"
#include "catalog/indexing/carryover.h"
#include "catalog/indexing/maintain.h"
#include "catalog/indexing/vollabel.h"
#include "catalog/indexing/walk.h"
#include "catalog/model/settings.h"
#include "catalog/model/today.h"
#include "console/critical.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/drives.h"

#include <numeric>

namespace {

constexpr const char* OUT_OF_MEMORY =
    "Out of memory in diskadd, in-memory data for this disk garbaged";

// After go_on diskadd turns to the other drive, after same_drive it asks for a disk in the same
// one, and stop ends the loop.
enum class next_step { go_on, same_drive, stop };

// Leaves "X:" for the root, else "X:\PATH" in upper case. Returns the path without the drive.
std::string normalise_start_path() {
    // The first two characters are taken to be the drive and are dropped. "c:/work/" gives
    // "\WORK", and "c:\" gives an empty path, because the final backslash goes too.
    const std::string_view text = start_path;
    std::string path =
        upper_case(without_trailing_blanks(text.substr(std::min<std::size_t>(text.size(), 2))));
    std::ranges::replace(path, '/', '\\');
    if (!path.starts_with('\\'))
        path.insert(path.begin(), '\\');
    if (path.ends_with('\\'))
        path.pop_back();
    start_path = {drive1.letter() + (':' + path)};
    return path;
}

// Whether a subdirectory is one that the walk left out, or lies below one.
bool is_unread(count_t slot) {
    const std::string path = std::string(slot ? subdir_names[slot].view() : "") + '\\';
    // Tests each leading part that ends in a backslash. For "\A\B" these are "\", "\A\" and
    // "\A\B\", so one unread directory covers all that lies below it. Slot 0 is the root and has
    // an empty name here.
    for (std::size_t end = 0; end != path.npos; end = path.find('\\', end + 1))
        if (unread_directories.contains(std::string_view(path).substr(0, end + 1)))
            return true;
    return false;
}

bool has_unread_entries(count_t disk) {
    // A member carries MEMBER_FLAG in its disk field and so fails the comparison with `disk`. That
    // matters, because its subdir field is the index of another entry and not a slot that
    // is_unread could look up.
    for (count_t index = 0; index < nfiles && !unread_directories.empty(); ++index)
        if (const filerec& entry = file_table[index];
            entry.disk == disk && !entry.is_id() && is_unread(entry.subdir))
            return true;
    return false;
}

// What lies below a directory left out is unknown, whether the walk stopped in it, found it too
// deep to name or could not read it in full, so the count is only a lower bound.
void report_partial_disk(bool renamed) {
    const std::size_t count = unread_directories.size();
    hit_any_key(work_format("Not all of the disk was read, at least %zu %s left out%s", count,
                            count == 1 ? "directory" : "directories",
                            renamed ? ".\nVolume name changed to \"Incomplete\".\n"
                                      "The previous indexing of this disk has been preserved"
                                    : ""));
}

const char* replace_question(count_t old_disk) {
    // The label's date is kept in the .ID entry, which has to be the first entry of the disk and
    // lie in the root. If that entry is absent, or either date is zero, the dates cannot be
    // compared and the neutral question is asked.
    const count_t first = first_of_disk(old_disk);
    const filerec* id = first < nfiles ? &file_table[first] : nullptr;
    if (!id || !id->is_id() || id->disk != old_disk || id->subdir != 0 || id->date == 0 ||
        label_date == 0)
        return "This volume is already in the database (date not available), replace it? ";
    if (id->date == label_date && id->time == label_time)
        return "This looks like a previously cataloged disk, re-index? ";
    return "This volume name is already in the database, but judging by the\n"
           "volume date, this appears to be a different disk, index anyway? ";
}

// One disk, from the drive check to its place in the catalogue.
struct disk_pass {
    const int mode;
    const bool upper_names;
    const drive_texts& drive;
    const std::string start_directory; // without the drive; empty for the root

    // The disk is built in its slot but not counted until it is complete.
    volrec& disk = disk_table[ndisks];
    // Both table ends are noted before anything is added. What lies from here on belongs to this
    // disk, until the removal of an older copy moves the entries down.
    const count_t first_entry = nfiles;
    const count_t first_slot = nsubdirs;
    count_t replaced = NO_INDEX;
    bool size_unknown = false;
    bool name_not_on_disk = false;

    next_step give_up_on_error() {
        sick_disk(true, disk);
        return next_step::stop;
    }

    next_step measure() {
        const auto space = dos_disk_space(dos_drive_of(drive.root));
        if (crit_read())
            return give_up_on_error();
        if (!space) {
            hit_any_key(work_format("Invalid indexing drive mode letter %c:", drive.letter()));
            return next_step::stop;
        }
        disk.total = space->bytes_in(space->total_clusters);
        disk.free = space->bytes_in(space->free_clusters);
        // With the size unknown, count_contents puts the sum of the file sizes in place of the
        // total.
        size_unknown = space->total_clusters == UNKNOWN_CLUSTERS && space->free_clusters == 0;
        return next_step::go_on;
    }

    next_step name_by_hand(std::string_view label) {
        // A name typed by hand says nothing about the label, so its date is cleared and
        // replace_question will not compare it.
        label_date = label_time = 0;
        if (label.empty())
            put_prompt("Disk is unlabeled, enter name to use in database: ");
        else
            prompt_strings({"Volume label is ", label, " enter name in database if different: "});
        const auto typed = ask_disk_name(upper_names);
        // Without an entry an existing label serves as the name. An unlabelled disk needs one, so
        // there an empty answer ends the indexing.
        if (esc_flag || (!typed && label.empty()))
            return next_step::stop;
        disk.name = typed.value_or(label);
        name_not_on_disk = true;
        return next_step::go_on;
    }

    next_step name_unlabelled() {
        const char letter = drive.letter();
        prompt_strings(
            {"No volume name found, enter\n    \fL\t  - to write a label on the disk in drive ",
             {&letter, 1},
             "\n    \fE\t  - to enter a name to use without writing on disk\n"
             "    \f^E\t - to enter a mixed-case name\n"
             "    \fD\t  - to list directory\n"
             "    \fENTER\t - to return to menu\n"});
        put_prompt("Enter option L,E,^E,D,ENTER: ");
        const int key = get_answer();
        // settle_name runs again after the label is written, so the name is taken from the disk
        // and not from what was typed.
        if (key == 'L')
            return write_label(drive.root) ? settle_name() : next_step::stop;
        if (key == 'D' || key == ctrl('D')) {
            break_flag = false;
            mrvifl(drive.root.c_str(), INDEX_LIST, false);
            return next_step::same_drive;
        }
        if (key != 'E' && key != ctrl('E'))
            return next_step::stop;
        put_prompt("Enter name for this disk: ");
        const auto typed = ask_disk_name(key == 'E');
        // Escape ends the indexing, while an empty answer only leads back to the prompt for a disk
        // in this drive.
        if (!typed)
            return esc_flag ? next_step::stop : next_step::same_drive;
        disk.name = *typed;
        name_not_on_disk = true;
        return next_step::go_on;
    }

    next_step settle_name() {
        newline();
        dir_lines = 1;
        const heap_text read = filedirx(drive.wildcard, ATTR_LABEL, mode);
        // Must come before the label is looked at, or a device error would pass for a disk without
        // a label.
        if (crit_read())
            return give_up_on_error();
        if (mode == INDEX_LIST)
            return next_step::go_on;
        // A label of nothing but blanks counts as none; any other is used as it was read, blanks
        // included.
        const std::string_view label =
            without_trailing_blanks(read.view()).empty() ? "" : read.view();
        if (mode == INDEX_OWN_NAME)
            return name_by_hand(label);
        if (label.empty())
            return name_unlabelled();
        disk.name = label;
        return next_step::go_on;
    }

    // False when the disk is not to be indexed after all.
    bool begin_disk() {
        prompt_strings({"Volume name: ", disk.name, "\n"});
        replaced = find_disk(disk.name);
        if (replaced != NO_INDEX && opt_ask_replace) {
            put_prompt(replace_question(replaced));
            if (!yes_no(DEFAULT_YES))
                return false;
        }
        disk.indexed = today();
        // The .ID entry has to lie in the root and come before the files of the walk, since
        // replace_question looks for it there at the next indexing.
        cur_subdir = 0;
        if (!opt_id_entries)
            return true;
        make_id_entry(ATTR_LABEL);
        return !add_file_slot();
    }

    // Respells the path as a walk from the root would, so that comments below it carry over.
    bool enter_start_directory(std::string& path) {
        const heap_text found = filedirx(path, ATTR_DIRECTORY, mode);
        const auto spelled = dos_true_directory(path + '\\');
        if (crit_read())
            return true; // for the caller to report
        // A null result from filedirx is treated as lack of memory further down, and an empty text
        // as a directory that does not exist. The two must be kept apart for the right message.
        if (found && (found.view().empty() || !spelled || !is_reachable(*spelled))) {
            hit_any_key("Starting subdirectory not found");
            return false;
        }
        // The true name ends in a backslash, which is cut off because walk adds its own.
        if (spelled)
            path = spelled->substr(0, spelled->size() - 1);
        const slot_result slot = !found               ? slot_result::out_of_memory
                                 : mode == INDEX_LIST ? slot_result::added
                                                      : enter_subdir(path);
        if (slot == slot_result::out_of_memory)
            hit_any_key(OUT_OF_MEMORY);
        return slot == slot_result::added;
    }

    // False when the walk could not start.
    bool walk() {
        // A listing asked for at the name prompt may have been broken off, and unread directories
        // may remain from the last disk. Either would make this disk look incomplete.
        break_flag = false;
        unread_directories.clear();
        if (mode == INDEX_DUMMY) {
            if (opt_dummy_tree)
                mrvifl(drive.root.c_str(), mode, true);
            return true;
        }
        if (mode != INDEX_LIST) {
            put_prompt("Indexing...");
            show_progress();
        }
        std::string path = drive.letter() + (':' + start_directory);
        if (!start_directory.empty() && !enter_start_directory(path))
            return false;
        mrvifl(path + '\\', mode, false);
        return true;
    }

    void count_contents() {
        disk.subdirs = nsubdirs - first_slot;
        if (mode == INDEX_DUMMY) {
            disk.files = 1;
            disk.bootable = '?';
            return;
        }
        std::uint64_t bytes = 0;
        for (count_t index = first_entry; index < nfiles; ++index) {
            const filerec& entry = file_table[index];
            // Adds 1 for a file or a member and 0 for an .ID entry. Members count as files, but
            // their sizes stay out of the sum.
            disk.files += !entry.is_id();
            if (entry.is_member())
                continue;
            bytes += entry.size;
            if (entry.name == "COMMAND" && entry.ext == "COM")
                disk.bootable = 'Y';
        }
        // The total has 32 bits, so a larger sum is held at the limit: 5,000,000,000 bytes are
        // stored as 4,294,967,295.
        if (size_unknown)
            disk.total = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
    }

    // Everything that touches the disk. With go_on, the disk is ready to be counted.
    next_step read_disk() {
        const crit_capture capture;
        stop_flag = false;
        next_step step = measure();
        if (step == next_step::go_on)
            step = settle_name();
        if (step != next_step::go_on)
            return step;
        if ((mode != INDEX_LIST && !begin_disk()) || !walk()) {
            nfiles = first_entry; // an .ID entry cannot stay without its disk
            return next_step::stop;
        }
        // Comes before the error check because a sick disk stays in the catalogue and needs its
        // counts too. sick_disk then raises ndisks itself, so the result must be stop, or run
        // would count the disk twice.
        count_contents();
        if (crit_read())
            sick_disk(mode == INDEX_LIST, disk);
        return crit_read() || mode == INDEX_LIST ? next_step::stop : next_step::go_on;
    }

    // False when memory is short.
    bool settle_disk(bool stopped) const {
        // The texts have to be copied while the old entries still exist, so this precedes the
        // removal below.
        if (replaced != NO_INDEX && !carry_over_texts(replaced, first_entry)) {
            hit_any_key(OUT_OF_MEMORY);
            return false;
        }
        // The old copy is the only record of the files that were not reached, and of their
        // comments. The new one must not share its name, or purging duplicates would drop it.
        const bool keep_both = replaced != NO_INDEX && (stopped || has_unread_entries(replaced));
        if (keep_both)
            disk.name = make_disk_name("Incomplete");
        else if (replaced != NO_INDEX && remove_volume(disk.name, "replaced ", 0))
            hit_any_key("Internal error, unable to remove old disk from database");
        if (stopped || !unread_directories.empty())
            report_partial_disk(keep_both);
        return true;
    }

    static void auto_comment(count_t entries) {
        nsel = entries;
        // Counts back from the end because a removed older copy has shifted the entries. If 120
        // entries were added from 500 on and 100 older ones went, nfiles is 520 and the selection
        // runs from 400 to 519.
        std::iota(sel_list.data(), sel_list.data() + entries, nfiles - entries);
        if (entries == 0) {
            put_prompt("No files for auto-commenting");
            return;
        }
        addcom(COMMENT_SELECTED);
        clr_screen();
    }

    next_step run() {
        if (const next_step step = read_disk(); step != next_step::go_on)
            return step;
        // ^C at "--More--" ends a walk through break_flag alone.
        const bool stopped = stop_flag || break_flag;
        const count_t entries = nfiles - first_entry;
        ++ndisks;
        db_dirty = true;
        // The selection made before does not fit the enlarged tables.
        sel_valid = false;
        if (!settle_disk(stopped))
            return next_step::stop;

        if (name_not_on_disk)
            put_prompt("Name used but not written to disk");
        if (const std::uint32_t left = free_memory(); left < LOW_MEMORY)
            hit_any_key(work_format("Warning, only %u bytes of memory left", left), MSG_NOTICE);
        if (stopped)
            return next_step::stop;
        if (opt_auto_comment)
            auto_comment(entries);
        return next_step::go_on;
    }
};

bool disk_inserted(const drive_texts& drive) {
    put_prompt(std::string("\vHit space bar to read next disk from drive ") + drive.letter() +
               ", any other key if done: ");
    return get_answer() == ' ';
}

} // namespace

void diskadd(int mode) {
    below_used = true;
    if (mode == INDEX_DUMMY) {
        // A dummy disk gets no file names, so without its .ID entry it could be left with no entry
        // at all.
        if (!opt_id_entries) {
            hit_any_key("Must enable .ID entries to make dummy entries", MSG_NOTICE);
            return;
        }
        hit_any_key("Making dummy entries into database (file names not entered)", MSG_NOTICE);
    }
    bool upper_names = true;
    if (mode == INDEX_OWN_NAME) {
        hit_any_key("Indexing with manual name override.  Do you want mixed-case labels? ",
                    MSG_NOTICE);
        upper_names = !yes_no(DEFAULT_NO);
    }

    const std::string start_directory = normalise_start_path();
    for (bool drive_turn = false;;) {
        const drive_texts& drive = drive_turn ? drive2 : drive1;
        start_path.data()[0] = drive.letter();
        // Room for one more entry and one more disk is checked before each pass, because disk_pass
        // builds directly in the slot at ndisks.
        if (check_file_slot() || check_disk_slot() ||
            (mode != INDEX_LIST && !disk_inserted(drive)) || Readychk(drive.root))
            return;
        const next_step step = disk_pass{mode, upper_names, drive, start_directory}.run();
        if (step == next_step::stop)
            return;
        if (step == next_step::go_on)
            drive_turn = !drive_turn;
    }
}

void list_dir() {
    below_used = true;
    put_prompt(std::string("Hit return for all files on disk ") + drive1.letter() +
               ", or enter path and file spec\n");
    const heap_text spec = getname(path_name::capacity, true);
    if (esc_flag)
        return;
    scroll_top = 0;
    // Without a file spec the whole disk is listed by diskadd, whose pass resets the flags itself.
    // The direct call to filedirx has no such pass before it, so they are reset here.
    if (!spec) {
        diskadd(INDEX_LIST);
    } else if (!Readychk(spec.view())) {
        // Left over from whatever was interrupted last.
        stop_flag = false;
        break_flag = false;
        dir_lines = 0;
        unread_directories.clear();
        filedirx(spec.view(), PLAIN_FILES, INDEX_LIST);
    }
    wait_menu_key();
}

void sick_disk(bool list_only, volrec& disk) {
    constexpr word UNKNOWN_ERROR = 15;
    word code = crit_read();
    // Codes count from 1, so code 1 is crit_names[0]. Zero or a code beyond the table is shown as
    // number 15.
    if (code == 0 || code > crit_names.size())
        code = UNKNOWN_ERROR;
    set_color(COLOR_HILITE);
    prompt_strings({crit_names[code - 1], " error reading disk.\n"});
    if (list_only) {
        hit_any_key("");
    } else {
        // The new name keeps this disk apart from an older copy, which stays untouched. `disk`
        // must be the slot at ndisks, or raising the count would take in another one.
        disk.name = make_disk_name("Sick Disk");
        ++ndisks;
        db_dirty = true;
        sel_valid = false;
        prompt_strings({"Volume name changed to \"Sick Disk\" in database.\n"
                        "Any previous indexing of this disk has been preserved.\n"
                        "Suggest reviewing and then deleting database entry for"});
        hit_any_key("volume \"Sick Disk\"");
    }
    set_color(COLOR_NORMAL);
}
