// The largest catalogue that the size limits menu can be asked for. Times are processor times.
#include "bench/bench.h"

#include "catalog/model/settings.h"
#include "catalog/query/copies.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "catalog/storage/dbfile.h"
#include "tests/support/catalog.h"

#include <cstdio>
#include <fstream>
#include <random>

#include <malloc.h>

namespace {

// Odd on purpose for the mirrored disks: two times ENTRIES / 2 is 999,998, and NEW.TXT makes up
// the full number.
constexpr count_t ENTRIES = 999999;

// Folders list in name order, as the walk delivers them.
void add_folder(count_t files, std::mt19937& random) {
    const char* const extensions[] = {"TXT", "EXE", "COM", "DOC", "ZIP", "GIF", "DAT", "C"};
    std::vector<std::string> names(files);
    for (std::string& name : names) {
        name.resize(5 + random() % 4);
        std::ranges::generate(name, [&] { return static_cast<char>('A' + random() % 26); });
        name.append(".").append(extensions[random() % std::size(extensions)]);
    }
    // Sorted before anything is added, because add_file is called in this order. Sizes, dates and
    // comments are drawn afterwards, one set for each name.
    std::ranges::sort(names);
    add_subdir("\\DIR" + std::to_string(random() % 1000000));
    for (const std::string& name : names)
        add_file(name, {.size = static_cast<std::uint32_t>(random() % 1000000),
                        .date = dos_date(1990 + random() % 30, 1 + random() % 12, 1),
                        .comment = "Short note " + std::to_string(random() % 100000)});
}

// The disk WORK and its copy, which lacks one file.
void fill_mirrored(count_t folder_size) {
    // With folders of 20, each disk needs 25,000 of them, the last with 19 files. The 50,000
    // together fit in 999,999 / 20 + 3 = 50,002.
    size_tables(ENTRIES, ENTRIES / folder_size + 3, 2);
    for (const char* name : {"COPY", "WORK"}) {
        // Seeded anew for each disk, so that both get the same folders, names, sizes, dates and
        // comments. A generator shared by the two would leave no duplicates to find.
        std::mt19937 random(1);
        add_disk(name);
        for (count_t left = ENTRIES / 2; left > 0; left -= std::min(left, folder_size))
            add_folder(std::min(left, folder_size), random);
    }
    // Added after the loop, so it belongs to WORK, the last disk, and has no twin on COPY. The
    // backup check and the duplicate search both count on this one file.
    add_file("NEW.TXT");
}

// Writes the catalogue as text for sort. The fields are name, extension, date, size and disk, and
// the sort_keys of the queries refer to them by these numbers.
double sort_time(const std::string& keys) {
    std::ofstream lines("lines");
    for (count_t index = 0; index < nfiles; ++index) {
        const filerec& entry = file_table[index];
        lines << entry.name.view() << ' ' << entry.ext.view() << ' ' << entry.date << ' '
              << entry.size << ' ' << disk_of(entry).name.view() << '\n';
    }
    // Closed before the command runs, or the last lines could still be in the buffer when sort
    // reads the file.
    lines.close();
    return command_time("LC_ALL=C sort --parallel=1 " + keys + " lines >/dev/null", processor_ms);
}

void select_and_sort() {
    expect(select_files(SELECT_WITH_DIALOG) == 0 && sort_options(SORT_ASK) == 0, "sorted");
}

void find_unsaved() {
    expect(check_backups() == 0 && selected_names() == "NEW.TXT", "one file not backed up");
}

void find_duplicates() {
    expect(select_files(SELECT_WITH_DIALOG) == 0, "selected");
    dup_criteria(true);
    // Each file has its twin on the other disk except NEW.TXT, so 999,998 stay selected.
    expect(nsel == ENTRIES - 1, "all files but one duplicated");
}

// The answers are typed before each run and must match the questions its function asks. The sort
// keys give the anchor a like order to work out.
constexpr struct {
    const char* name;
    void (*run)();
    const char* answers;
    const char* sort_keys;
} queries[] = {
    {"select and sort", select_and_sort, "\r2,1,6\r", "-k2,2 -k1,1 -k4,4n"},
    {"backup check", find_unsaved, "work\r\r", "-k1,1 -k2,2 -k5,5 -k3,3nr"},
    {"duplicates", find_duplicates, "\r\r\r\r", "-k1,1 -k2,2 -k3,3n -k4,4n -k5,5"},
};

void time_queries(test_machine& machine, count_t folder_size, const char* shape) {
    std::printf("999,999 entries on a disk and its copy, %s\n", shape);
    fill_mirrored(folder_size);
    for (const auto& query : queries) {
        // Measured once for each query and set beside both of its ways of sorting.
        const double anchor = sort_time(query.sort_keys);
        for (opt_merge_sort = 0; opt_merge_sort < 2; ++opt_merge_sort)
            report(
                ("  " + (query.name + std::string(opt_merge_sort ? ", merge sort" : ""))).c_str(),
                best_time(
                    query.run, [&] { machine.type(query.answers); }, processor_ms),
                "sort, 1 thread", anchor);
    }
    // The loop counts with the option itself and leaves it at 2, so it has to be put back.
    opt_merge_sort = 0;
}

// A line of the kernel's account of this process, in bytes.
double process_bytes(const std::string& field) {
    const std::string status = read_file("/proc/self/status");
    // stod skips the blanks after the field's name and stops at the unit, so "VmRSS: 2048 kB"
    // gives 2,097,152. The field must include its colon.
    return std::stod(status.substr(status.find(field) + field.size())) * 1024;
}

void save_and_load() {
    putdb();
    getmrv(LOAD_DATABASE);
    expect(nfiles == ENTRIES && !db_dirty, "saved and loaded");
}

// The peak counts, not only what stays: a query's working memory has to be there as well.
void measure_memory(test_machine& machine) {
    size_tables(2, 2, 1);
    // Gives freed memory back to the system, so that what earlier benchmarks used does not count
    // in the starting figure.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // forgets the earlier peak
    const double before = process_bytes("VmRSS:");
    size_tables(ENTRIES, ENTRIES / 20 + 3, 2);
    machine.type("\r");
    getmrv(LOAD_DATABASE);
    const double loaded = process_bytes("VmRSS:") - before;
    opt_merge_sort = 1;
    for (const auto& query : queries) {
        machine.type(query.answers);
        query.run();
    }
    opt_merge_sort = 0;
    std::printf("%-44s %8.1f bytes, %.1f at the peak of the queries\n", "memory for one entry",
                loaded / ENTRIES, (process_bytes("VmHWM:") - before) / ENTRIES);
}

} // namespace

void bench_million(test_machine& machine) {
    time_queries(machine, ENTRIES, "in one folder");
    time_queries(machine, 20, "in folders of 20");
    // Works on the catalogue with folders of 20 that the last queries left. The first answer is
    // for the save and the other two keys are for the load.
    const double ms = best_time(
        save_and_load, [&] { machine.type("\rn\r"); }, processor_ms);
    report("save and load 999,999 entries", ms, "gzip -1",
           command_time("gzip -1 <MORVALIS.DIR >/dev/null", processor_ms));
    // Has to come last: it loads the database saved just above, and sizes its subdirectory table
    // for folders of 20.
    measure_memory(machine);
}
