// Importing comments into a large catalogue.
#include "bench/bench.h"

#include "catalog/comments/import.h"
#include "catalog/query/sort.h"
#include "console/options.h"
#include "console/text.h"
#include "tests/support/catalog.h"

#include <numeric>

void bench_import(test_machine& machine) {
    constexpr count_t LINES = 100000;
    fill_catalog(10 * LINES);
    std::string text;
    for (count_t line = 0; line < LINES; ++line) {
        const filerec& entry = file_table[10 * line];
        text += pad_to(format_name(entry.name, entry.ext, NAME_DOTTED), 13) + "Imported comment\n";
    }
    write_file("LIST", text);
    const double ms = best_time(mrvimport, [&] { machine.type("list\r\ry\r\r\r\ry\r"); });
    for (count_t line = 0; line < LINES; ++line)
        expect(file_table[10 * line].comment.view() == "Imported comment", "every line imported");

    // The import has left its sort keys in force, and its own time includes this sort.
    report("import 100,000 lines into 1,000,000 entries", ms, "sorting them",
           best_time([] { sort_options(SORT_KEYS_SET); },
                     [] { std::iota(sel_list.data(), sel_list.data() + nsel, 0); }));
}
