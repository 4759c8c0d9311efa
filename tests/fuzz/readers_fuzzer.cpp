#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "tests/fuzz/machine.h"
#include "tests/support/archives.h"
#include "tests/support/machine.h"

namespace {

// A reader takes the extension from the catalogue's entry, so one file serves for all.
void offer(test_machine& machine, content_reader reader, const char* catalogued_as,
           int enabled = READ_ALL) {
    size_tables(20, 2, 1);
    add_disk("FUZZ");
    add_file(catalogued_as);
    ndisks = 0; // as while it is being indexed
    stop_flag = false;
    // Any disk that is asked for is in the drive already.
    machine.drop_keys();
    machine.type("  ");
    reader("A:\\*.*", "TEST.BIN", enabled);

    ndisks = 1;
    if (!catalog_faults().empty())
        std::abort();
    for (const std::string& entry : describe_entries())
        if (entry.find_first_of("\r\n") != entry.npos)
            std::abort();
}

} // namespace

// The corpus directory (the first argument that is not an option) gets a start in the formats that
// have no fixture.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path corpus = corpus_directory(*argc, *argv);
    if (corpus.empty())
        return 0;
    const std::string arc = arc_member("A") + ARC_END;
    int number = 0;
    for (const std::string& seed :
         {zoo_archive(), hyp_member("HP", "a"),
          lbr_library(lbr_entry("A       B  ", 1, lbr_stamp(999))),
          lbr_library(lbr_entry("A       B  ", 1, "07/04/8512:30:44"), "********DIR"),
          arc + "\xFE\1" + u16(1) + u32(4) + "note",
          arc + filled("note", 96) + filled("PK\xAA\x55" + u32(arc.size() + 32), 32),
          filled("MZ", 300) + lzh_member(0, "a", "") + END_BYTE})
        write_file(corpus / ("seed" + std::to_string(++number)), seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test_machine& machine = []() -> test_machine& {
        test_machine& only = fuzz_machine();
        opt_archive_comments = 1;
        return only;
    }();

    // Each input is offered to every reader, and to the searches in self-extracting programs.
    write_file(machine.drive('A') / "TEST.BIN", {reinterpret_cast<const char*>(data), size});
    for (const content_reader reader : {arcadd, arjadd, hypadd, lbradd, lzhadd, zipadd, zooadd,
                                        bmpadd, gifadd, jpgadd, pcxadd, tifadd})
        offer(machine, reader, "TEST.ARJ");
    // These have a mode too that reads the comments alone.
    for (const content_reader reader : {arcadd, arjadd, zipadd, zooadd})
        offer(machine, reader, "TEST.ARJ", READ_COMMENTS_ONLY);
    for (const arc_handler& row : sfx_handlers)
        offer(machine, row.reader, "TEST.EXE");
    machine.shown();
    machine.standard_output.clear();
    return 0;
}
