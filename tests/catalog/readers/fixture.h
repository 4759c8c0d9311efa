/*
 * Runs an archive reader on a file on the test's drive A: and keeps its result, its output and the
 * catalogue it leaves for the test to check. read() writes the file and hands over to
 * read_on_disk(), which starts a new catalogue holding just that file and lets offer() choose the
 * reader. The protected settings take effect at the next read and hold until the test changes
 * them.
 */
#pragma once

#include "catalog/readers/readers.h"
#include "console/text.h"
#include "tests/catalog/fixture.h"

class ReaderTest : public CatalogTest {
protected:
    ReaderTest() { opt_archive_comments = 1; }

    // Hands a file of drive A: to the readers that the tables have for its extension.
    reader_result read_on_disk(const std::string& name, std::string_view keys = "") {
        size_tables(file_limit, 2, 1);
        add_disk("D");
        const filerec& entry = add_file(name, {.category = "as it was"});
        stop_flag = false;
        ndisks = 0;
        // Set only after the catalogue is built, so that the set-up does not use up the allowance.
        allocations_before_failure = failing_allocation;
        reader_result result = READER_OTHER_FORMAT;
        messages = run([&] { result = offer(name, entry.ext); }, keys);
        ndisks = 1;
        EXPECT_EQ(catalog_faults(), "");
        return result;
    }
    reader_result read(const std::string& bytes, const std::string& name,
                       std::string_view keys = "") {
        write_file(drive('A') / name, bytes);
        return read_on_disk(name, keys);
    }
    reader_result read_fixture(const fs::path& path) {
        return read(read_file(fixtures / path), upper_case(path.filename().string()));
    }

    // The archive's comment, then its members.
    static lines contents() {
        lines found = {std::string(file_table[0].comment.view())};
        // If a description had no '/', npos + 1 would wrap to 0 and keep the whole text.
        for (count_t index = 1; index < nfiles; ++index)
            found.push_back(describe(index).substr(describe(index).find('/') + 1));
        return found;
    }

    int enabled = READ_ALL;
    count_t file_limit = 100;
    int failing_allocation = -1;
    std::string messages;

private:
    reader_result offer(const std::string& name, const file_ext& ext) const {
        // The first row that matches the extension decides, even if its reader finds another
        // format; the sfx readers are tried only when no row matches.
        for (const arc_handler& row : arc_handlers)
            if (match_pattern(row.ext, ext.c_str()))
                return row.reader("A:\\*.*", name, enabled);
        reader_result result = READER_OTHER_FORMAT;
        for (const arc_handler& row : sfx_handlers)
            if (result == READER_OTHER_FORMAT)
                result = row.reader("A:\\*.*", name, enabled);
        return result;
    }
};
