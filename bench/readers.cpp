// Looking inside archives and pictures.
#include "bench/bench.h"

#include "catalog/indexing/walk.h"
#include "catalog/readers/readers.h"
#include "platform/drives.h"
#include "tests/support/catalog.h"

// Packs the files of drive B into an archive on drive A with each format's own tool, then times
// the reader against a tool that lists the same archive.
void bench_archives(test_machine& machine) {
    constexpr int MEMBERS = 10000;
    for (int n = 0; n < MEMBERS; ++n)
        write_file(machine.drive('B') / ("member" + std::to_string(n) + ".txt"), "x");
    const struct {
        std::string name;
        content_reader reader;
        std::string pack;
        std::string list;
    } formats[] = {
        {"BIG.ZIP", zipadd, "zip -q", "zipinfo -1"},
        {"BIG.ARJ", arjadd, "arj a", "arj l"},
        {"BIG.LZH", lzhadd, "jlha aq", "lhasa l"},
    };
    for (const auto& format : formats) {
        // Starts with a blank because it is joined straight onto both the packing and the listing
        // command.
        const std::string path = " ../a/" + format.name;
        // Run from inside ../b, so that the shell's * gives bare names and the members are stored
        // without a path.
        expect(run_command("cd ../b && " + format.pack + path + " *").status == 0,
               format.pack.c_str());
        const double ms = best_time([&] { format.reader("A:\\*.*", format.name, READ_ALL); },
                                    [&] {
                                        // The catalogue is made anew for each run, with the
                                        // archive as its one entry. Without this the members of
                                        // earlier runs would add up and the count of 10,001 below
                                        // would fail.
                                        size_tables(2 * MEMBERS, 2, 1);
                                        dos_disk_reset();
                                        add_disk("D");
                                        add_file(format.name);
                                    });
        expect(nfiles == 1 + MEMBERS, "every member catalogued");
        report(("read the 10,000 members of " + format.name).c_str(), ms, format.list.c_str(),
               command_time(format.list + path + " >/dev/null"));
    }
}

void bench_pictures(test_machine& machine) {
    constexpr count_t PICTURES = 2000;
    // As if each had 50 KB of pixels.
    const char* samples[] = {"colour.gif", "colour.jpg", "colour.bmp", "palette.pcx", "colour.tif"};
    // The five samples take turns, 400 files of each: picture 7 is a copy of colour.bmp.
    for (count_t n = 0; n < PICTURES; ++n) {
        const fs::path sample = fs::path(SOURCE_DIR) / "tests/fixtures/pictures" / samples[n % 5];
        // The / binds before the +=, so the extension is joined to the finished path without a
        // separator, as in "picture 7.bmp". The padding follows the sample's own bytes and leaves
        // its header in place.
        write_file(machine.drive('A') / ("picture " + std::to_string(n)) += sample.extension(),
                   read_file(sample) + std::string(50000, 'x'));
    }
    const double ms = best_time([] { mrvifl("A:\\", INDEX_DISK, false); },
                                [] {
                                    size_tables(2 * PICTURES, 2, 1);
                                    dos_disk_reset();
                                });
    // The count would be right even if no picture had been opened; the category on each entry
    // shows that its content was read.
    expect(nfiles == PICTURES &&
               std::all_of(file_table.data(), file_table.data() + nfiles,
                           [](const filerec& entry) { return bool(entry.category); }),
           "every picture described");
    report("index 2,000 pictures", ms, "file", command_time("file ../a/* >/dev/null"));
}
