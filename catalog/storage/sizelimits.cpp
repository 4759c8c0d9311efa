/*
 * Brings the sizes of the catalogue's tables in line with the configured limits. set_limits() sets
 * defaults, reads the configuration, applies the limits and loads the database, leaving out steps
 * by mode but keeping that order, since the tables must exist before anything is loaded into them.
 * The cfg_max_ values are what is asked for, the max_ values what the tables have. They differ
 * until allocate_tables() succeeds or keep_limits_in_force() drops the request.
 */
#include "catalog/storage/sizelimits.h"

#include "catalog/model/edition.h"
#include "catalog/model/readerrows.h"
#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "catalog/query/select.h"
#include "catalog/query/stats.h"
#include "catalog/storage/configfile.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/filenames.h"
#include "console/messages.h"
#include "console/screen.h"
#include "console/session.h"
#include "platform/files.h"
#include "platform/process.h"

#include <tuple>

namespace {

constexpr std::uint32_t PLENTY_OF_MEMORY = 119000;

// The file and subdirectory tables need a build slot besides one entry.
void bound_limits() {
    cfg_max_files = std::clamp<count_t>(cfg_max_files, 2, edition.largest_limit);
    cfg_max_subdirs = std::clamp<count_t>(cfg_max_subdirs, 2, edition.largest_limit);
    cfg_max_disks = std::clamp<count_t>(cfg_max_disks, 1, edition.largest_limit);
}

bool limits_changed() {
    return cfg_max_files != max_files || cfg_max_subdirs != max_subdirs ||
           cfg_max_disks != max_disks;
}

void keep_limits_in_force() {
    cfg_max_files = max_files;
    cfg_max_subdirs = max_subdirs;
    cfg_max_disks = max_disks;
}

// The new table must have room for in_use entries; apply_limits() sees to that before it lets a
// catalogue be kept.
template <class T> void adopt(heap_array<T>& table, heap_array<T>& fresh, count_t in_use) {
    std::move(table.data(), table.data() + in_use, fresh.data());
    table = std::move(fresh);
}

std::uint64_t configured_bytes() {
    // Widened before the multiplication, so that a large limit cannot wrap the product.
    return std::uint64_t{cfg_max_files} * (sizeof(filerec) + sizeof(count_t)) +
           std::uint64_t{cfg_max_subdirs} * (sizeof(heap_text) + sizeof(count_t)) +
           std::uint64_t{cfg_max_disks} * sizeof(volrec);
}

// The old tables go only once all the new ones are there.
bool allocate_tables(bool keep_catalog) {
    for (spec_node** list : {&exception_list, &sel_specs, &rej_specs})
        *list = realloc_list(*list);

    heap_array<filerec> files;
    heap_array<count_t> selection;
    heap_array<heap_text> paths;
    heap_array<count_t> path_disks;
    heap_array<volrec> disks;
    // A failure here comes before any table is replaced, so the old ones stay in use with their
    // limits and their catalogue.
    if (!tables_may_fit(configured_bytes()) || !files.allocate(cfg_max_files) ||
        !selection.allocate(cfg_max_files) || !paths.allocate(cfg_max_subdirs) ||
        !path_disks.allocate(cfg_max_subdirs) || !disks.allocate(cfg_max_disks))
        return false;

    // At the first allocation max_files is still 0 and there is no catalogue to free.
    if (!keep_catalog && max_files != 0) {
        free_catalog();
        db_dirty = false;
    }
    sel_valid = false;
    nsel = 0;
    adopt(file_table, files, nfiles);
    adopt(sel_list, selection, 0);
    adopt(subdir_names, paths, nsubdirs);
    adopt(subdir_disk, path_disks, nsubdirs);
    adopt(disk_table, disks, ndisks);
    max_files = cfg_max_files;
    max_subdirs = cfg_max_subdirs;
    max_disks = cfg_max_disks;
    // With no subdirectories carried over, the root has to be made: a database without one is
    // refused when it is read.
    if (nsubdirs == 0)
        init_root();
    return true;
}

bool named_database_opens() {
    return db_name_given && dos_open_named(db_name, stream_mode::binary);
}

// False when the tables could not be allocated.
bool apply_limits(int mode) {
    bound_limits();
    // The catalogue survives another configuration's limits unless a file is there to replace it.
    const bool keep_catalog = mode == LIMITS_LOAD_PAIR && (db_merging || !named_database_opens());
    // With 2500 files in memory, a new limit of 1000 files is dropped together with the other two,
    // and the tables stay as they are.
    if (keep_catalog &&
        (cfg_max_files < nfiles || cfg_max_subdirs < nsubdirs || cfg_max_disks < ndisks))
        keep_limits_in_force();

    // Loading a pair skips the question, because the catalogue is then either kept or about to be
    // replaced from a file. In the other modes a yes lets allocate_tables() free it.
    if (limits_changed() && ndisks != 0 && mode != LIMITS_LOAD_PAIR) {
        hit_any_key("Size limits cannot be changed with a database in memory.\n"
                    "Do you want to erase data in memory? ",
                    MSG_NOTICE);
        if (!yes_no(DEFAULT_NO)) {
            keep_limits_in_force();
            // The menu still shows the numbers refused: it is drawn again, above the answer.
            menu_scrolled = true;
        }
    }
    // A refusal has put the old limits back by now, so it counts as success and allocates nothing.
    if (!limits_changed() || allocate_tables(keep_catalog))
        return true;

    hit_any_key("Not enough memory.  Do you want to give up and return to DOS? ", MSG_NO_WAIT);
    if (yes_no(DEFAULT_NO)) {
        restore_console();
        dos_exit(1);
    }
    // Whoever stays gets 1 from set_limits(), and no database is loaded.
    return false;
}

} // namespace

void take_standard_limits() {
    cfg_max_disks = standard_limit_words[0];
    cfg_max_files = standard_limit_words[1];
    cfg_max_subdirs = standard_limit_words[2];
}

void set_defaults() {
    const bool plenty = free_memory() > PLENTY_OF_MEMORY;
    // The order is disks, files, subdirectories, as take_standard_limits() picks them out: with
    // plenty of memory 300 disks, 3000 files and 600 subdirectories.
    standard_limit_words =
        plenty ? std::to_array<word>({300, 3000, 600}) : std::to_array<word>({100, 1000, 200});
    choose_default_limits();

    opt_paper_width = 80;
    opt_paper_length = 66;
    opt_shell_prompt = opt_ibm_fkeys = opt_bak_files = 1;
    print_size = print_date = print_time = print_seconds = print_volume = 1;
    print_subdir = print_archive = print_comment = print_category = 1;
    sfx_switches.fill(READ_NOTHING);
    date_style = DATE_MDY;
    set_date_order();

    // Without memory for one node, the tables will fail too, and that is reported.
    free_list(exception_list);
    // The list has just been emptied, so this entry stands in it once however often the defaults
    // are set.
    std::ignore = append_spec(exception_list, "COMMAND", "COM");

    drive1 = drive2 = label_drive = {"A:\\", "A:\\*.*"};
    start_path = "A:";
}

int set_limits(int mode) {
    const bool fresh_start = mode == LIMITS_START_UP || mode == LIMITS_UTILITY;
    if (fresh_start) {
        set_defaults();
        clr_screen();
    }
    if ((fresh_start || mode == LIMITS_LOAD_PAIR) && getconf(CONFIG_CURRENT_NAME) != 0)
        db_name_given = false;
    // Must be settled before apply_limits(), which goes by db_name_given to decide whether a file
    // is there to replace the catalogue. It also overrides what a failed getconf() has just set.
    if (mode == LIMITS_LOAD_PAIR)
        db_name_given = name_db_after_cnf();

    // LIMITS_NOTHING leaves the tables alone and counts as success.
    const bool allocated = mode == LIMITS_NOTHING || apply_limits(mode);
    if (allocated && mode == LIMITS_CHECK_AND_SHOW)
        show_stats();
    if (allocated && (mode == LIMITS_START_UP || mode == LIMITS_LOAD_PAIR))
        getmrv(LOAD_DATABASE);
    // Cleared whatever the outcome, so that a given name counts for this call only.
    db_name_given = false;
    return allocated ? 0 : 1;
}
