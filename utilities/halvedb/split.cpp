// halvedb: divides the disks of one database, with all they hold, between two new ones.
#include "utilities/utilities.h"

#include "catalog/model/settings.h"
#include "catalog/storage/filenames.h"
#include "console/editor.h"
#include "console/workbuf.h"
#include "platform/files.h"
#include "utilities/dbstreams.h"
#include "utilities/halvedb/pick.h"

namespace {

// Copies each record of an open database to one of two outputs, chosen by the mark of the disk it
// belongs to, and rewrites the numbers by which records refer to one another. split_main settles
// the names, loads disk_table and lets pick_volumes fill the marks; splitter::run then writes
// disks, subdirectories and files in that order. A renumbering for each table remembers where its
// records went, so that later records can be translated. The headers are patched once the counts
// are known, and one call commits both outputs.
constexpr utility_texts TEXTS = {
    .title = "halvedb - MORVALIS database splitting utility",
    .failure_flags = MSG_BOTTOM | MSG_QUIET,
    .done_after_failure = false,
    .no_work_buffer = "Out of memory!\n",
    .no_file_buffer = "\nNot enough memory for I/O buffers\n",
    .not_a_database = "Not a MORVALIS database!\n",
    .release_1 = "This is a release 1 database.  It must be loaded and resaved by\n"
                 "MORVALIS version 2.0 or later to convert it to a form which this\n"
                 "routine can handle.\nBad version\n",
    .read_error = "\nError reading input file\n",
    .write_error = "\nError writing output file\n",
    .close_error = "\nError closing output file\n",
    .bad_version = nullptr,
    .seek_error = "\nError positioning to patch number of files\n",
    .seek_error_in_place = true,
};

// Positions on the command line; the array `named` in choose_file_names must keep the same order.
enum argument { CONFIGURATION, INPUT, FIRST_OUTPUT, SECOND_OUTPUT, ARGUMENT_COUNT };

// A half is also stored in a single bit by renumbering, so it can only be 0 or 1.
constexpr int HALVES = 2;
using output_names = std::array<path_name, HALVES>;

// Ends the program when memory runs out, so callers need no check. The span is valid only while
// `array` keeps its storage.
template <class T> std::span<T> allocate(heap_array<T>& array, count_t size) {
    if (!array.allocate(size))
        give_up("Not enough memory\n");
    return {array.data(), size};
}

// Where the records of one table have gone, in the order in which they were read.
class renumbering {
public:
    // In both halves, the numbers start at `first`.
    renumbering(count_t records, count_t first) : first_(first), counts_{first, first} {
        allocate(places_, records);
    }

    // The number goes above the lowest bit and the half into it: with 2 records already in half 1,
    // the next one there is stored as 2 << 1 | 1 = 5, and find later gets 2 back from 5 >> 1.
    void add(int half) { places_[known_++] = counts_[half]++ << 1 | half; }
    // Counting starts at `first`, so the result for subdirs includes the root and can go into the
    // header as it is.
    count_t count(int half) const { return counts_[half]; }

    // None for a record that has not gone to that half.
    std::optional<count_t> find(count_t old_number, int half) const {
        // For subdirs this is the root, number 0, which keeps its number in both halves.
        if (old_number < first_)
            return old_number;
        const count_t at = old_number - first_;
        // Places beyond known_ are not filled yet, so a reference to a record that has not been
        // read gives none as well.
        if (at >= known_ || static_cast<int>(places_[at] & 1) != half)
            return {};
        return places_[at] >> 1;
    }

private:
    count_t first_;
    std::array<count_t, HALVES> counts_;
    heap_array<count_t> places_; // the new number, and below it the half
    count_t known_ = 0;
};

// Works in a single pass: a reference can be translated only if its target was added earlier,
// which fixes the order of the steps in run.
struct splitter {
    db_input& input;
    std::array<db_output, HALVES>& outputs;
    std::span<const std::uint8_t> marks;

    // These initialisers read the counts through `input`, which must therefore stay declared above
    // them and be open already.
    renumbering disks{input.counts().disks, 0};
    renumbering subdirs{input.counts().subdirs - 1, 1}; // both have the root
    renumbering files{input.counts().files, 0};

    // A reference into the other half cannot be written down.
    count_t new_number(const renumbering& table, count_t old_number, int half) const {
        const auto number = table.find(old_number, half);
        if (!number)
            input.read_error();
        return *number;
    }

    void split_disks() {
        // The disks come from disk_table, since split_main has already read them from the input;
        // each mark serves directly as an index into the outputs.
        for (count_t disk = 0; disk < marks.size(); ++disk) {
            disks.add(marks[disk]);
            outputs[marks[disk]].write(disk_table[disk]);
        }
    }

    void split_subdirs() {
        // Only the path of the old root is kept; its disk is set to 0 instead of being translated,
        // because the root belongs to neither half alone.
        const db_subdir root{0, input.next_subdir().path};
        for (db_output& output : outputs)
            output.write(root);
        for (count_t n = 1; n < input.counts().subdirs; ++n) {
            db_subdir subdir = input.next_subdir();
            // marks is indexed by old disk numbers, so the half must be looked up before the disk
            // is renumbered.
            const int half = marks[subdir.disk];
            subdir.disk = new_number(disks, subdir.disk, half);
            subdirs.add(half);
            outputs[half].write(subdir);
        }
    }

    void split_files() {
        for (count_t n = 0; n < input.counts().files; ++n) {
            db_file file = input.next_file();
            const int half = marks[file.disk];
            file.disk = new_number(disks, file.disk, half);
            // For a member, subdir holds the number of another file entry, not of a subdirectory.
            // Its own number is added afterwards, so it can refer only to entries before it.
            file.subdir = new_number(file.member ? files : subdirs, file.subdir, half);
            files.add(half);
            outputs[half].write(file);
        }
    }

    void run() {
        // A blank header takes up its place ahead of the records, as the counts of each half are
        // known only after the last file.
        for (db_output& output : outputs)
            output.write_header({});
        split_disks();
        split_subdirs();
        split_files();
        for (int half = 0; half < HALVES; ++half)
            outputs[half].patch_header({disks.count(half), subdirs.count(half), files.count(half)});
    }
};

output_names choose_file_names(argument_list arguments) {
    output_names names;
    set_file_name(names[0], "1ST_HALF", db_name, start_directory);
    set_file_name(names[1], "2ND_HALF", db_name, start_directory);

    // Since the configuration comes first, cnf_name is already settled when a "=" for the input
    // derives db_name from it. A "=" in any other position keeps the default.
    path_name* const named[ARGUMENT_COUNT] = {&cnf_name, &db_name, &names[0], &names[1]};
    for (std::size_t at = 0; at < std::min(arguments.size(), std::size(named)); ++at) {
        if (arguments[at] != "=")
            take_file_name(*named[at], arguments, at);
        else if (at == INPUT && !name_db_after_cnf())
            quit_unfinished();
    }
    report_extra_arguments(arguments, ARGUMENT_COUNT);
    return names;
}

void open_input(db_input& input) {
    get_dirname(FOR_INPUT);
    if (esc_flag)
        quit_unfinished();
    if (!input.open(db_name))
        give_up("Can't open file\n");
    print_line(input.describe());
}

void create_outputs(std::array<db_output, HALVES>& outputs, output_names& names, db_layout layout) {
    for (int half = 0; half < HALVES; ++half) {
        put_prompt(work_format("\nEnter/edit name for output database number %d:\n", half + 1));
        edit_name(names[half]);
        if (esc_flag)
            quit_unfinished();
        // Checked in the second round only, when both names are final, and before the second
        // output is created.
        if (half > 0 && dos_same_file(names[0], names[1]))
            give_up("The two output databases need different names\n");
        // A nonzero result means that the file must not be written.
        if (ok_to_write(names[half].data()))
            quit_unfinished();
        if (!outputs[half].create(names[half], layout))
            give_up("Can't open output file\n");
    }
}

[[noreturn]] void abort_split(const output_names& names) {
    // Gives each name that does not exist an empty file; an existing file is left alone.
    for (const path_name& name : names)
        if (!dos_exists(name))
            dos_create(name, stream_mode::binary);
    clr_screen();
    give_up("\nAborting, zero-byte output files have already been created\n");
}

} // namespace

void split_main(argument_list arguments) {
    start_utility(TEXTS);
    output_names names = choose_file_names(arguments);
    read_settings();

    db_input input;
    open_input(input);
    heap_array<count_t> order_array;
    heap_array<std::uint8_t> mark_array;
    const auto order = allocate(order_array, input.counts().disks);
    const auto marks = allocate(mark_array, input.counts().disks);
    // The disks are read here because pick_volumes shows disk_table; this leaves the input at its
    // first subdirectory, where splitter continues.
    for (volrec& disk : allocate(disk_table, input.counts().disks))
        disk = input.next_disk();

    std::array<db_output, HALVES> outputs;
    // Neither half can hold more records than the input, so the input's layout is large enough for
    // both.
    create_outputs(outputs, names, input.layout());
    if (!pick_volumes(order, marks))
        abort_split(names);

    gotoxy(0, scr_rows - 1);
    put_prompt("\nWriting...");
    show_progress();
    splitter{input, outputs, marks}.run();
    // An output that replaces the input goes last, so that no disk is ever in neither file.
    const bool first_is_input = dos_same_file(names[0], db_name);
    // The bool is used as an index: if the first name is the input, output 1 is passed first and
    // output 0 last. Otherwise output 0 goes first, which also suits a second name that is the
    // input.
    db_output::commit_both(outputs[first_is_input], outputs[!first_is_input]);
    close_down();
}
