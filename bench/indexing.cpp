// Indexing trees like those of real disks, and the largest ones that a catalogue can hold.
#include "bench/bench.h"

#include "catalog/indexing/indexing.h"
#include "catalog/indexing/maintain.h"
#include "catalog/model/settings.h"
#include "console/callbacks.h"
#include "tests/support/catalog.h"

namespace {

// Indexes drive A: into a catalogue that `prepare` sets up.
double indexing_time(test_machine& machine, const std::function<void()>& prepare) {
    write_file(machine.drive('A') / ".morvalis-label", "DISK");
    return best_time([] { diskadd(INDEX_DISK); },
                     [&] {
                         prepare();
                         machine.type(" x");
                     },
                     processor_ms);
}

// Three subdirectories in each directory, down to the given depth, and eight files.
void grow_tree(const fs::path& directory, int depth) {
    for (int n = 0; n < 8; ++n)
        write_file(directory / ((n ? "a_source_file_" : "f") + std::to_string(n) + ".hpp"), "x");
    for (int n = 0; depth > 0 && n < 3; ++n)
        grow_tree(directory / ("subdirectory " + std::to_string(n)), depth - 1);
}

} // namespace

void bench_deep_tree(test_machine& machine) {
    // Below a chain of twelve folders, so that most paths are longer than 63 characters.
    fs::path top = machine.drive('A');
    for (int level = 0; level < 12; ++level)
        top /= "a folder of level " + std::to_string(level);
    grow_tree(top, 7);
    const double ms = indexing_time(machine, [] { size_tables(30000, 4000, 1); });
    expect(nfiles == 3280 * 9 + 12, "every file and directory catalogued");
    report("index 26,240 long names, 20 levels deep", ms, "find",
           command_time("find ../a -printf '%s %T@\\n' >/dev/null", processor_ms));
}

// Opening a file for its reader must cost no more in a crowded folder far down a tree.
void bench_crowded_folder(test_machine& machine) {
    fs::path folder = machine.drive('A');
    for (int level = 0; level < 20; ++level) {
        write_file(folder / "notes on this folder.txt", "x");
        folder /= "a folder of level " + std::to_string(level);
    }
    const std::string picture =
        read_file(fs::path(SOURCE_DIR) / "examples/pictures/PHOTOS/SKY.JPG");
    for (int n = 0; n < 20000; ++n)
        write_file(folder / ("IMG_20240501_" + std::to_string(100000 + n) + ".jpg"), picture);
    const double ms = indexing_time(machine, [] { size_tables(30000, 100, 1); });
    expect(nfiles == 20041 && file_table[nfiles - 1].category, "every picture read");
    report("index 20,000 pictures, 20 levels deep", ms, "find, head",
           command_time("find ../a -type f -exec head -c 512 {} + >/dev/null", processor_ms));
}

void bench_reindex(test_machine& machine) {
    // 32,258 subdirectories of the root, all with the same 29 names and a DESCRIPT.ION. The files
    // are hard links, which are quicker to make.
    constexpr int DIRECTORIES = 32258;
    std::string of_files;
    for (int n = 0; n < 29; ++n) {
        const std::string name = "file" + std::to_string(n) + ".txt";
        write_file(machine.drive('B') / name, "x");
        of_files += name + " about this file\r\n";
    }
    write_file(machine.drive('B') / "descript.ion", of_files);
    std::string of_directories;
    for (int n = 0; n < DIRECTORIES; ++n) {
        const std::string name = "dir" + std::to_string(n);
        fs::copy(machine.drive('B'), machine.drive('A') / name,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links);
        of_directories += name + " about this directory\r\n";
    }
    write_file(machine.drive('A') / "descript.ion", of_directories);

    const double first_ms =
        indexing_time(machine, [] { size_tables(2000100, 2 * DIRECTORIES + 2, 2); });
    expect(nfiles == 1000000, "every entry catalogued");
    for (count_t index = 0; index < nfiles; ++index)
        expect(set_text(file_table[index].comment, "old") &&
                   set_text(file_table[index].category, "kept"),
               "memory");
    opt_descriptions = 1;
    const double again_ms = indexing_time(machine, [] {});
    const filerec& last = file_table[nfiles - 1];
    expect(nfiles == 1000000 && last.comment.view() == "about this file" && last.category,
           "descriptions read and categories carried over");
    report("re-index 1,000,000 described entries", again_ms, "first indexing", first_ms);
}

void bench_purge(test_machine&) {
    const auto fill = [] {
        size_tables(1000000, 5001, 5000);
        for (int disk = 0; disk < 5000; ++disk) {
            add_disk("DISK" + std::to_string(disk % 2500));
            add_subdir("\\DIR");
            for (int n = 0; n < 200; ++n)
                add_file("FILE.TXT", {.comment = "short"});
        }
    };
    const double ms = best_time(purge_dups, fill, processor_ms);
    expect(ndisks == 2500 && nfiles == 500000, "every second disk purged");
    const double one_ms =
        best_time([] { remove_volume(disk_table[0].name, "", 0); }, fill, processor_ms);
    report("purge 2,500 of 5,000 disks (1M entries)", ms, "removing one", one_ms);
}
