// Columns, covers and labels, beside the plain listing of the same entries.
#include "bench/bench.h"

#include "catalog/reports/columns.h"
#include "catalog/reports/labels.h"
#include "catalog/reports/listing.h"
#include "catalog/reports/printdef.h"

#include <cstdio>

namespace {

// Times a command that writes OUT, in processor time. The old file is removed and the same keys
// are typed before each run, so that the runs are alike.
double time_output(test_machine& machine, const std::function<void()>& command, const char* keys) {
    const double ms = best_time(
        command,
        [&] {
            fs::remove("OUT");
            machine.type(keys);
        },
        processor_ms);
    // Keys left over would mean that the command asked fewer questions than expected and perhaps
    // did other work.
    expect(!machine.keys_left() && fs::file_size("OUT") > 0, "written");
    return ms;
}

void plain_listing() {
    find_files(LIST_SELECT_AND_SORT);
}

// The plain listing is timed once on this catalogue and serves as the anchor for both covers and
// labels.
void time_disks(test_machine& machine, std::uint32_t entries, std::uint32_t on_a_disk) {
    fill_catalog(entries, on_a_disk);
    const double plain = time_output(machine, plain_listing, "\r3,1\rdOUT\r\r\r");
    const auto time = [&](const char* what, const std::function<void()>& command,
                          const char* keys) {
        const double ms = time_output(machine, command, keys);
        char title[80];
        std::snprintf(title, sizeof title, "%s, %u entries on %u disks", what, entries,
                      entries / on_a_disk);
        report(title, ms, "sorted listing", plain);
        // 32 ms for 16,000 entries is 2.00 us each, a figure that can be compared between
        // catalogues of different sizes.
        std::printf("%-44s %8.2f us an entry\n", "", ms * 1000 / entries);
    };
    time(
        "covers", [] { multi_column(DISK_COVERS); }, "2\rdOUT\r\r\r1\r\r");
    time("labels", print_labels, "\rdOUT\r\r\rn");
}

} // namespace

void bench_reports(test_machine& machine) {
    write_file("MRVPRINT.DEF", read_file(SOURCE_DIR "/examples/printers/plain.def"));
    machine.type("{^End}MRVPRINT.DEF\r");
    expect(read_printdef(true) == 0, "printer definition read");

    fill_catalog(16383);
    const double plain = time_output(machine, plain_listing, "\r\rdOUT\r\r");
    const double columns = time_output(
        machine, [] { multi_column(LIST_SELECT_AND_SORT); }, "3\rdOUT\r\r\r\r");
    report("list 16,383 entries in three columns", columns, "plain listing", plain);

    // The first two differ only in disks, 80 against 800, and show what a disk costs. The third
    // keeps 20 entries to a disk and grows to 50,000 disks.
    time_disks(machine, 16000, 200);
    time_disks(machine, 16000, 20);
    time_disks(machine, 1000000, 20);
}
