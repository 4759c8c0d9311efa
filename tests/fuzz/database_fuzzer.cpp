#include "catalog/model/settings.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/dbrecords.h"
#include "console/messages.h"
#include "platform/files.h"
#include "tests/fuzz/machine.h"
#include "tests/support/bytes.h"
#include "tests/support/catalog.h"
#include "tests/support/machine.h"
#include "utilities/utilities.h"

namespace {

constexpr const char* FUZZED = "A:\\FUZZ.DIR";
// What the utilities write; none of it is kept.
constexpr const char* OUTPUTS[] = {"ID-ADDED.DIR", "ONE.DIR", "TWO.DIR", "MERGED.DIR"};

// As far as the file goes, whatever its counts say.
void read_records() {
    dos_stream stream = dos_open(FUZZED, stream_mode::binary);
    db_reader reader(stream, db_reader::markers::all_but_blank);
    db_counts counts;
    if (reader.read_signature() != db_reader::signature::known || !reader.read_version() ||
        !reader.read(counts) || !reader.has_room_for(counts))
        return;
    volrec disk;
    db_subdir subdir;
    db_file file;
    for (count_t n = 0; n < counts.disks; ++n)
        if (!reader.read(disk))
            return;
    for (count_t n = 0; n < counts.subdirs; ++n)
        if (!reader.read(subdir))
            return;
    for (count_t n = 0; n < counts.files; ++n)
        if (!reader.read(file))
            return;
}

void load(test_machine& machine) {
    size_tables(200, 100, 20);
    db_name = FUZZED;
    db_name_given = true;
    machine.drop_keys();
    // No to every question, and a key for every pause.
    machine.type(std::string(64, 'n'));
    bool ended = true;
    const std::optional<int> exit = test_machine::exit_status_of([&] {
        try {
            getmrv(LOAD_DATABASE);
        } catch (const out_of_keys&) {
            ended = false; // stopped where the program would have waited for ever
        }
    });
    // Where the program has ended, there is no catalogue left to check.
    if (!ended || exit)
        return;
    // Names are fields of fixed width and may hold any byte; indexes have to point into their
    // tables.
    if (!catalog_faults().empty())
        std::abort();
}

// The utilities check every index before they renumber by it.
void pass_through(test_machine& machine, void (*main)(argument_list),
                  std::vector<std::string_view> arguments, std::string_view keys) {
    machine.drop_keys();
    machine.type(keys);
    test_machine::exit_status_of([&] {
        try {
            main(arguments);
        } catch (const out_of_keys&) {
        }
    });
}

// Two disks, a subdirectory, an archive and its member, texts, in either layout.
std::string seed(bool standard) {
    const auto count = standard ? u16 : u32;
    std::string bytes = std::string(standard ? "MORVALIS\n5.34\n" : "MORVBULK\n5.34\n") + count(2) +
                        count(2) + count(4);
    for (const char* name : {"FIRST      ", "SECOND     "})
        bytes += name + u32(1457664) + u32(1024) + count(2) + u16(1) + u16(0x1E22) + 'N';
    bytes += count(0) + "\n" + count(1) + "\\TOOLS\n";
    const auto file = [&](const char* name, const char* ext, unsigned disk, unsigned subdir) {
        return filled(name, 9) + filled(ext, 4) + u16(0x1E22) + u16(0x4000) + u32(100) +
               count(disk) + count(subdir);
    };
    const unsigned member = standard ? 0x8000 : 0x80000000;
    return bytes + file("", "ID", 0, 0) + "Cthe disk\n " + file("README", "TXT", 0, 0) + "  " +
           file("PACK", "ZIP", 1, 1) + " Ctools\n" + file("IN", "EXE", 1 | member, 2) +
           "Cinside\nCtools\n";
}

} // namespace

// The corpus directory starts with a small database in each layout.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path corpus = corpus_directory(*argc, *argv);
    if (corpus.empty())
        return 0;
    write_file(corpus / "standard", seed(true));
    write_file(corpus / "extended", seed(false));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test_machine& machine = []() -> test_machine& {
        test_machine& only = fuzz_machine();
        only.input_is_terminal = false;
        return only;
    }();

    const fs::path drive = machine.drive('A');
    write_file(drive / "FUZZ.DIR", {reinterpret_cast<const char*>(data), size});
    read_records();
    load(machine);
    pass_through(machine, stamp_main, {"*", FUZZED}, "\n");
    pass_through(machine, split_main, {"*", FUZZED, "A:ONE", "A:TWO"}, "\n\n\n   w");
    pass_through(machine, merge_main, {"*", FUZZED, FUZZED, "A:MERGED", "-", "-"}, "y");
    for (const char* output : OUTPUTS)
        fs::remove(drive / output);
    machine.shown();
    machine.standard_output.clear();
    machine.standard_error.clear();
    return 0;
}
