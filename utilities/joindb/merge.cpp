// joindb: writes two databases into one, the second numbered on from the first.
#include "utilities/utilities.h"

#include "catalog/model/settings.h"
#include "catalog/storage/filenames.h"
#include "console/editor.h"
#include "console/workbuf.h"
#include "platform/codepage.h"
#include "utilities/dbstreams.h"

namespace {

// Writes the records of two databases behind a single header, table by table: the disks of both,
// then the subdirectories, then the files. merge_main opens both inputs first, because their
// counts decide the layout, the header and the offsets in the second `source`. The copy functions
// read each input in step and add its offsets to the numbers in its records, so no table of old
// and new numbers is needed. Names of disks are collected on the way to report duplicates, which
// do not stop the merge.
constexpr utility_texts TEXTS = {
    .title = "MORVALIS database merging utility",
    .failure_flags = 0,
    .done_after_failure = false,
    .no_work_buffer = "Not enough memory to run program",
    .no_file_buffer = "Not enough memory to run program",
    .not_a_database = "%s is not a MORVALIS database!",
    .release_1 = "%s is a release 1 database.  It must be loaded and resaved by\n"
                 "MORVALIS version 2.0 or later to convert it to a form which this\n"
                 "routine can handle.\nBad version",
    .read_error = "Error reading input file %s",
    .write_error = "Error writing output file",
    .close_error = "Error closing output file",
    .bad_version = nullptr,
    .seek_error = nullptr, // its header is written once, with the counts known
    .seek_error_in_place = false,
};

// Positions on the command line. A position that was not given makes merge_main ask for that item,
// except for the configuration.
enum argument {
    CONFIGURATION,
    FIRST_INPUT,
    SECOND_INPUT,
    OUTPUT,
    FIRST_CATEGORY,
    SECOND_CATEGORY,
    ARGUMENT_COUNT
};

struct source {
    path_name name;
    db_input input;
    // What is added to its indexes.
    db_counts offset;
    // For its entries that have none.
    std::optional<std::string> category;
};

// Repeats until there is a name. Escape is tested before the empty name, so it ends the program
// even when nothing was entered.
void ask_name(path_name& name, const std::string& prompt, const char* if_empty) {
    for (;;) {
        prompt_strings({"\nEnter/edit name ", prompt, " database:\n"});
        edit_name(name);
        if (esc_flag)
            cancel_run();
        if (!name.empty())
            return;
        report(if_empty, 0);
    }
}

void open_input_db(source& from, const std::string& which, bool name_given) {
    if (!name_given)
        ask_name(from.name, "of " + which + " input", "Need a file name!");
    // There is no second try: a name that cannot be opened ends the run, whether it was typed or
    // given as an argument.
    if (!from.input.open(from.name))
        give_up(work_format("Can't open file %s", from.name.c_str()));
    prompt_strings({from.name, ": ", from.input.describe(), "\n"});
}

// `sum` still counts both roots.
db_layout agree_on_layout(const db_counts& sum, const db_input& first, const db_input& second) {
    const db_layout layout = layout_for(sum);
    // The user is asked only when the size alone forces the change; if either input is extended
    // already, there is no question. With both roots counted, the sum is one subdirectory above
    // what will be written, so it never understates the size.
    if (layout == db_layout::extended && first.layout() == db_layout::standard &&
        second.layout() == db_layout::standard) {
        report("Output database size will require Morvalis/Extended, is this acceptable: ",
               MSG_NOTICE);
        if (!yes_no(NO_DEFAULT))
            cancel_run();
    }
    return layout;
}

void create_output(db_output& output, path_name& name, bool name_given, db_layout layout) {
    if (!name_given)
        ask_name(name, "for merged", "Need an output file name");
    // A nonzero result means that the file must not be written.
    if (ok_to_write(name.data()))
        cancel_run();
    if (!output.create(name, layout)) {
        report(work_format("Can't open output file %s", name.c_str()), 0);
        cancel_run();
    }
}

std::optional<std::string> common_category(argument_list arguments, std::size_t position,
                                           const char* which) {
    // An argument of "-" counts as given too, so there is no prompt for that database.
    if (position < arguments.size()) {
        const std::string_view given = arguments[position];
        return given == "-" ? "" : dos_spelling(given).substr(0, DB_LONGEST_CATEGORY);
    }
    // Shown only ahead of the first question, so it does not appear when the first category came
    // from the command line.
    if (position == FIRST_CATEGORY)
        put_prompt("\nYou may specify common categories to be assigned to all files from\n"
                   "each database, or just hit return if you do not want to do this.\n"
                   "In any case, existing categories will not be overwritten\n");
    prompt_strings({"Enter common category for files from ", which, " database:\n"});
    // When this is false the category stays unset, and copy_files leaves entries without a
    // category as they are.
    if (const heap_text typed = getname(max_category, false))
        return std::string(typed.view());
    return {};
}

// `names` is empty when there was no memory for it.
void copy_volumes(source& from, db_output& output, std::span<disk_name> names) {
    for (count_t n = 0; n < from.input.counts().disks; ++n) {
        const volrec disk = from.input.next_disk();
        // The offset puts the second input's names behind those of the first, so the two calls
        // fill the whole array between them.
        if (!names.empty())
            names[from.offset.disks + n] = disk.name;
        output.write(disk);
    }
}

void report_duplicates(std::span<disk_name> names) {
    // Sorting brings equal names together. It reorders the caller's array, so both inputs must
    // have been collected before this.
    std::ranges::sort(names, {}, &disk_name::view);
    for (std::size_t k = 1; k < names.size(); ++k)
        if (names[k] == names[k - 1].view() && (k == 1 || names[k] != names[k - 2].view()))
            report(work_format("Error: duplicate volume name %s", names[k].c_str()), 0);
}

void copy_subdirs(source& from, db_output& output, bool with_root) {
    for (count_t n = 0; n < from.input.counts().subdirs; ++n) {
        // The second input's root must be read even though it is not written, or the next read
        // would return it in place of subdirectory 1.
        db_subdir subdir = from.input.next_subdir();
        subdir.disk += from.offset.disks;
        if (n > 0 || with_root)
            output.write(subdir);
    }
}

void copy_files(source& from, db_output& output) {
    for (count_t n = 0; n < from.input.counts().files; ++n) {
        db_file file = from.input.next_file();
        file.disk += from.offset.disks;
        // A member's subdir is the index of a file entry, so it moves by the number of files: with
        // 100 files in the first input, 10 becomes 110. For other files 0 is the root that both
        // inputs share and must stay 0.
        if (file.member)
            file.subdir += from.offset.files;
        else if (file.subdir != 0)
            file.subdir += from.offset.subdirs;
        if (!file.category)
            file.category = from.category;
        output.write(file);
    }
}

} // namespace

void merge_main(argument_list arguments) {
    source first;
    source second;
    path_name output_name;
    start_utility(TEXTS);
    // Defaults come first, so that arguments and typed names can replace them; the second input
    // starts out with the default name of the first.
    set_default_name(first.name, "MORVDIR", ".DIR", start_directory);
    second.name = first.name;
    set_file_name(output_name, "MERGED.DIR", first.name, start_directory);
    report_extra_arguments(arguments, ARGUMENT_COUNT);
    take_file_name(cnf_name, arguments, CONFIGURATION);
    take_file_name(first.name, arguments, FIRST_INPUT);
    take_file_name(second.name, arguments, SECOND_INPUT);
    take_file_name(output_name, arguments, OUTPUT);
    // Has to follow the arguments, which may have changed cnf_name.
    read_settings();

    open_input_db(first, "first", arguments.size() > FIRST_INPUT);
    open_input_db(second, "second", arguments.size() > SECOND_INPUT);
    const db_counts& one = first.input.counts();
    const db_counts& other = second.input.counts();
    db_counts total = {one.disks + other.disks, one.subdirs + other.subdirs,
                       one.files + other.files};
    const db_layout layout = agree_on_layout(total, first.input, second.input);
    // The first root serves both.
    --total.subdirs;
    // One less for subdirectories, since the second root is dropped: if the first input has 5,
    // numbered 0 to 4, the second input's number 1 becomes 5.
    second.offset = {one.disks, one.subdirs - 1, one.files};

    heap_array<disk_name> name_array;
    if (!name_array.allocate(total.disks))
        report("Warning, not enough memory to do check for duplicate volume names", MSG_NO_WAIT);
    // Empty after a failed allocation, which turns off both the collecting and the check, while
    // the merge goes on.
    const std::span names(name_array.data(), name_array.size());

    db_output output;
    create_output(output, output_name, arguments.size() > OUTPUT, layout);
    first.category = common_category(arguments, FIRST_CATEGORY, "first");
    second.category = common_category(arguments, SECOND_CATEGORY, "second");
    show_progress();

    // Written once and not patched, so these totals must equal the number of records that the
    // calls below write.
    output.write_header(total);
    // Each table must be complete before the next begins, hence the alternation between inputs;
    // each input is still read in its own order.
    copy_volumes(first, output, names);
    copy_volumes(second, output, names);
    report_duplicates(names);
    copy_subdirs(first, output, true);
    copy_subdirs(second, output, false);
    copy_files(first, output);
    copy_files(second, output);
    output.commit();
    close_down();
}
