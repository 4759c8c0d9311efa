// Reading directories.
#include "bench/bench.h"

#include "catalog/indexing/walk.h"
#include "platform/drives.h"
#include "tests/support/catalog.h"

namespace {

// Every other name is a long one and needs an alias.
std::string nth_name(int n) {
    // 7 gives "f7.txt" and 8 gives "a longer file name 8.txt".
    return (n % 2 ? "f" : "a longer file name ") + std::to_string(n) + ".txt";
}

// Runs before each timed walk, so that every run starts with no entries. 16,384 leaves room for
// the 15,750 that the walk adds.
void empty_catalog() {
    size_tables(16384, 16384, 1);
    dos_disk_reset();
}

} // namespace

void bench_directory(test_machine& machine) {
    for (int n = 0; n < 20000; ++n)
        write_file(machine.drive('A') / nth_name(n), "");
    const double ms = best_time(
        [] {
            dir_search search;
            int count = 0;
            for (auto* entry = dos_find_first(search, "A:\\*.*", 0); entry;
                 entry = dos_find_next(search))
                ++count;
            // Checked inside the timed work, so a run that stops early ends the program instead of
            // passing for a fast one.
            expect(count == 20000, "every entry found");
        },
        dos_disk_reset);
    // Printing size and time makes find look up each file; names alone could come from reading the
    // directory.
    report("list a directory of 20,000 entries", ms, "find",
           command_time("find ../a -maxdepth 1 -printf '%s %T@\\n' >/dev/null"));
}

void bench_walk(test_machine& machine) {
    // 30 directories with 24 subdirectories each, and 20 files in every one of them.
    for (int n = 0; n < 15000; ++n) {
        // File 530 is in directory 26, which is "directory 1/sub1"; directory 25 is "directory 1"
        // itself.
        const int directory = n / 20;
        fs::path path = machine.drive('A') / ("directory " + std::to_string(directory / 25));
        if (directory % 25 != 0)
            path /= "sub" + std::to_string(directory % 25);
        write_file(path / nth_name(n), "x");
    }
    const double ms = best_time([] { mrvifl("A:\\", INDEX_DISK, false); },
                                [] {
                                    empty_catalog();
                                    dir_lines = 0;
                                });
    // 15,000 files and 750 directories, which are entries too.
    expect(nfiles == 15750, "every file and directory catalogued");
    report("index 15,000 files in 750 directories", ms, "find",
           command_time("find ../a -printf '%s %T@\\n' >/dev/null"));
}
