// Working on a full catalogue.
#include "bench/bench.h"

#include "catalog/model/settings.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "catalog/reports/listing.h"
#include "catalog/storage/dbfile.h"
#include "tests/support/catalog.h"

#include <cstdio>
#include <random>

namespace {

constexpr count_t FULL = 16383;

// Writes the same entries as lines of extension, name and size, in that order, so that sort's keys
// 1, 2 and 3n stand for the three keys chosen in the dialog.
void time_sort(test_machine& machine, count_t entries, const char* what) {
    fill_catalog(entries);
    std::string keys;
    for (count_t n = 0; n < entries; ++n) {
        const filerec& entry = file_table[n];
        keys.append(entry.ext).append(" ").append(entry.name).append(" ") +=
            std::to_string(entry.size) + '\n';
    }
    write_file("keys", keys);
    const double ms = best_time(
        [] {
            expect(select_files(SELECT_WITH_DIALOG) == 0 && sort_options(SORT_ASK) == 0,
                   "selected and sorted");
        },
        [&] { machine.type("\r2,1,6\r"); });
    report(what, ms, "sort, 1 thread",
           command_time("LC_ALL=C sort --parallel=1 -k1,1 -k2,2 -k3,3n keys >/dev/null"));
}

} // namespace

// The fixed seed gives the same catalogue for the same arguments, so figures from separate runs of
// the program can be compared.
void fill_catalog(count_t entries, count_t on_a_disk) {
    const char* const extensions[] = {"TXT", "EXE", "COM", "DOC", "ZIP", "GIF", "DAT", "C"};
    std::mt19937 random(1);
    // The additions cover rounding down. 16,383 entries with 200 on a disk need 82 disks and 820
    // subdirectories; the sums give 82 and 821.
    size_tables(entries + 1, entries / 20 + 2, entries / on_a_disk + 1);
    for (count_t n = 0; n < entries; ++n) {
        // The disk goes in first, then the folder, then the file: entry 200 adds DISK 1 and \DIR10
        // before its own name.
        if (n % on_a_disk == 0)
            add_disk("DISK " + std::to_string(n / on_a_disk));
        if (n % 20 == 0)
            add_subdir("\\DIR" + std::to_string(n / 20));
        // Three to eight letters, so the name fits the eight of a DOS name.
        std::string name(3 + random() % 6, ' ');
        for (char& letter : name)
            letter = static_cast<char>('A' + random() % 26);
        add_file(name + '.' + extensions[random() % std::size(extensions)],
                 {.size = static_cast<std::uint32_t>(random() % 1000000),
                  .comment = "A comment of an ordinary length, number " + std::to_string(n)});
    }
}

void bench_database(test_machine& machine) {
    fill_catalog(FULL);
    // The saves come first, because they leave the MORVALIS.DIR that cat copies below.
    const double save = best_time(putdb, [&] { machine.type("\r"); });
    const double load = best_time([] { getmrv(LOAD_DATABASE); }, [&] { machine.type("n\r"); });
    expect(nfiles == FULL && !db_dirty, "saved and loaded");
    // The old copy is removed so that cat writes a new file each time. The second term takes off
    // what starting rm costs; command_time has already taken the shell's start off both.
    const double cat =
        command_time("rm -f copy; cat MORVALIS.DIR >copy") - command_time("rm -f other");
    report("save 16,383 entries with comments", save, "cat", cat);
    // A save waits for the disk, which cat alone does not.
    report("", save, "cat and sync", command_time("cat MORVALIS.DIR >copy && sync copy ."));
    report("load them", load, "cat", cat);
}

void bench_sort(test_machine& machine) {
    time_sort(machine, FULL, "select and sort 16,383 entries by 3 keys");
}

void bench_listing(test_machine& machine) {
    fill_catalog(FULL);
    // Each pair holds the title and the keys that answer the questions for that kind of output.
    for (const auto& output :
         {std::pair{"a text file", "\r\rdOUT\r\r"}, {"an export file", "\r\re,nOUT\r"}}) {
        const double ms = best_time([] { find_files(LIST_SELECT_AND_SORT); },
                                    [&] {
                                        fs::remove("OUT");
                                        machine.type(output.second);
                                    });
        const auto lines = std::ranges::count(read_file("OUT"), '\n');
        // Only a lower bound, since a listing may have lines besides those of the entries.
        expect(lines >= FULL, "every entry listed");
        report((std::string("list 16,383 entries into ") + output.first).c_str(), ms, "cat",
               command_time("cat OUT >copy"));
        // Lines over milliseconds, times 1,000: 20,000 lines in 50 ms are 400,000 a second.
        std::printf("%-44s %8.0f lines a second\n", "", lines / ms * 1000);
    }
}
