// stampid: copies a database, giving an .ID entry to every disk and subdirectory that holds files.
#include "utilities/utilities.h"

#include "catalog/model/settings.h"
#include "catalog/storage/filenames.h"
#include "console/editor.h"
#include "console/workbuf.h"
#include "utilities/dbstreams.h"

namespace {

// Copies a database record by record in one pass and inserts .ID entries among the files. Disks
// and subdirectories pass through unchanged; stamp_files watches for a change of disk or
// subdirectory from one file to the next and writes the new entry ahead of the file. Since each
// insertion moves the later files up, references from members to file entries are shifted by the
// number inserted so far. stamp_main then checks the new total and corrects the header before it
// commits.
constexpr utility_texts TEXTS = {
    .title = "stampid - MORVALIS database modification utility",
    .failure_flags = 0,
    .done_after_failure = true,
    .no_work_buffer = "Not enough memory to run program",
    .no_file_buffer = "Out of memory!",
    .not_a_database = "Not a MORVALIS database!",
    .release_1 = "This is a release 1 database.  It must be loaded and resaved by\n"
                 "any MORVALIS 2.xx or 3.xx version to convert it to a form which this\n"
                 "routine can handle.\n",
    .read_error = "Error reading input file",
    .write_error = "Error writing output file",
    .close_error = "Error closing output file",
    .bad_version = "Bad version",
    .seek_error = "Error positioning to patch number of files",
    .seek_error_in_place = false,
};

enum argument { CONFIGURATION, INPUT, ARGUMENT_COUNT };

// Beyond this, a 16-bit count or index runs into the bit that marks a member.
constexpr count_t MOST_STANDARD_FILES = 32767;

void ask_db_name(file_direction which) {
    get_dirname(which);
    if (esc_flag)
        cancel_run();
}

void open_input(db_input& input, bool name_given) {
    if (!name_given)
        ask_db_name(FOR_INPUT);
    // A name from the command line gets the same treatment as a typed one: if it cannot be opened,
    // the user is asked again, and Escape ends the program.
    while (!input.open(db_name)) {
        report(work_format("Can't open file %s\n", db_name.c_str()), MSG_NO_WAIT);
        ask_db_name(FOR_INPUT);
    }
    print_line(input.describe());
}

void create_output(db_output& output, db_layout layout) {
    path_name offered;
    // Built once, while db_name still holds the input's name; from the loop on, db_name is the
    // output, so the input must be open by now.
    set_file_name(offered, "ID-ADDED", db_name, start_directory);
    for (;;) {
        db_name = offered;
        ask_db_name(FOR_OUTPUT);
        // A nonzero result means that the file must not be written; the question is then repeated
        // with the suggested name restored.
        if (ok_to_write(db_name.data()))
            continue;
        if (output.create(db_name, layout))
            return;
        report(work_format("Can't open output file %s\n", db_name.c_str()), MSG_NO_WAIT);
    }
}

// What early releases put on a disk that was entered without its files.
bool is_old_dummy(const db_file& file) {
    return file.name == "DUMMY_EN" && file.ext == "TRY";
}

// Returns the number of entries inserted.
count_t stamp_files(db_input& input, db_output& output) {
    // Both the result and the current distance between old and new file indexes.
    count_t inserted = 0;
    const auto put_id_before = [&](const db_file& file, count_t subdir) {
        // An entry without a name already stands as the .ID entry of its place, so no second one
        // is made.
        if (file.name.empty())
            return;
        db_file id;
        id.ext = "ID";
        id.disk = file.disk;
        id.subdir = subdir;
        output.write(id);
        ++inserted;
    };

    // Start values that match no real number, so the first file counts as a change.
    count_t last_disk = NO_INDEX;
    count_t last_subdir = NO_INDEX;
    for (count_t n = 0; n < input.counts().files; ++n) {
        db_file file = input.next_file();
        // Compares with the previous file only, so the files of one disk must be adjacent to get a
        // single entry. For files in subdirectories 0, 2, 2 of one disk, the output is .ID for 0,
        // the first file, .ID for 2, then the other two, and 2 is returned.
        if (std::exchange(last_disk, file.disk) != file.disk) {
            last_subdir = NO_INDEX;
            // The dummy itself becomes the disk's .ID entry; with its name now empty,
            // put_id_before adds nothing.
            if (is_old_dummy(file)) {
                file.name = "";
                file.ext = "ID";
            }
            put_id_before(file, 0);
        }
        // A member's subdir is the index of an earlier file entry. The shift is right as long as
        // nothing was inserted between that entry and the member.
        if (file.member)
            file.subdir += inserted;
        else if (file.subdir != 0 && std::exchange(last_subdir, file.subdir) != file.subdir)
            put_id_before(file, file.subdir);
        output.write(file);
    }
    return inserted;
}

} // namespace

void stamp_main(argument_list arguments) {
    start_utility(TEXTS);
    report_extra_arguments(arguments, ARGUMENT_COUNT);
    take_file_name(cnf_name, arguments, CONFIGURATION);
    take_file_name(db_name, arguments, INPUT);
    read_settings();

    db_input input;
    open_input(input, arguments.size() > INPUT);
    db_output output;
    create_output(output, input.layout());
    prompt_strings({"\nWriting to ", db_name, "..."});
    show_progress();

    db_counts counts = input.counts();
    output.write_header(counts);
    // Insertions change only file indexes, so these records need no translation.
    for (count_t n = 0; n < counts.disks; ++n)
        output.write(input.next_disk());
    for (count_t n = 0; n < counts.subdirs; ++n)
        output.write(input.next_subdir());
    const count_t inserted = stamp_files(input, output);
    counts.files += inserted;
    // The total is known only after the files are written, but the check still comes before the
    // commit. In a standard database 32767 entries pass and 32768 end the run.
    if (input.layout() == db_layout::standard && counts.files > MOST_STANDARD_FILES)
        give_up_on_files(work_format("%u entries are too many for a database that is not extended",
                                     counts.files));
    // Without insertions the header written at the start is already right.
    if (inserted > 0)
        output.patch_header(counts);
    output.commit();
    close_down(inserted > 0 ? std::to_string(inserted) + " .ID entries made\n" : "");
}
