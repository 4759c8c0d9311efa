/*
 * Writes catalogues with counts on both sides of the 16-bit layout's limit, reads them back or
 * merges them, and compares header bytes, entries and indexes. A catalogue is built in the global
 * tables; at the main menu w saves it and g loads it. Descriptions taken before the load serve as
 * the expected result after it.
 */
#include "catalog/storage/dbfile.h"
#include "tests/extended/fixture.h"

namespace {

const char* const COMPATIBLE =
    "\nSaved database is compatible with non-extended Morvalis\n\nReady\n";

class ExtendedDatabase : public ExtendedTest {
protected:
    // The last entry is a member of an archive in the last directory of the last disk.
    static void build(count_t files, count_t subdirs, count_t disks) {
        // Twice the room, so that a catalogue can be merged with its own saved copy: 40000 disks
        // become 80000 in the same tables.
        size_tables(2 * files, 2 * subdirs, 2 * disks);
        while (ndisks < disks)
            add_disk('D' + std::to_string(ndisks));
        while (nsubdirs < subdirs)
            add_subdir('\\' + std::to_string(nsubdirs));
        // Stops one short, because the archive member below takes the last place.
        while (nfiles < files - 1)
            add_file(std::to_string(nfiles) + ".ZIP");
        add_member("LAST.TXT", {.comment = "note", .category = "kind"});
    }
};

TEST_F(ExtendedDatabase, TheLayoutIsStandardUntilOneCountOutgrowsIt) {
    // One count of 16384 is enough to change the signature and widen the three header counts to 32
    // bits. The header runs disks, subdirectories, files, the reverse of the fields here: {3,
    // 16384, 1} is written as 1, 16384, 3.
    const struct {
        count_t files, subdirs, disks;
        std::string header;
    } cases[] = {
        {16383, 16383, 16383, "MORVALIS\n5.34\n" + u16(16383) + u16(16383) + u16(16383)},
        {16384, 2, 1, "MORVBULK\n5.34\n" + u32(1) + u32(2) + u32(16384)},
        {3, 16384, 1, "MORVBULK\n5.34\n" + u32(1) + u32(16384) + u32(3)},
        {3, 2, 16384, "MORVBULK\n5.34\n" + u32(16384) + u32(2) + u32(3)},
        {70003, 70002, 70001, "MORVBULK\n5.34\n" + u32(70001) + u32(70002) + u32(70003)},
    };
    for (const auto& [files, subdirs, disks, header] : cases) {
        build(files, subdirs, disks);
        const lines entries = describe_entries();
        EXPECT_EQ(at_menu("w\r").find(COMPATIBLE) != std::string::npos,
                  header.starts_with("MORVALIS"));
        EXPECT_EQ(read_file("MORVALIS.DIR").substr(0, header.size()), header);

        EXPECT_THAT(at_menu("gn\r"), HasSubstr("Database load completed"));
        EXPECT_TRUE(describe_entries() == entries) << files;
    }
    // The last case put its files and subdirectories on disk 70000. The file count is kept in
    // full, while the subdirectory count stops at 65535.
    EXPECT_EQ(disk_table[70000].files, 70003u);
    EXPECT_EQ(disk_table[70000].subdirs, 65535u);
}

TEST_F(ExtendedDatabase, AMergeMovesIndexesBeyondSixteenBits) {
    build(40000, 40000, 40000);
    at_menu("w\r");
    run([] { getmrv(LOAD_DATABASE); }, "y\rq");
    // Both halves share one subdirectory entry, hence 79999 and not 80000.
    EXPECT_EQ(std::tuple(nfiles, nsubdirs, ndisks), std::tuple(80000u, 79999u, 80000u));
    EXPECT_EQ(describe(79999), "D39999:\\39999:39998.ZIP/LAST.TXT =note #kind");
    EXPECT_EQ(file_table[79999].subdir, 79998u);
    EXPECT_EQ(catalog_faults(), "");

    // A third copy no longer fits: 80000 + 40000 files, and 79999 + 39999 subdirectories.
    EXPECT_THAT(at_menu("gy\r "),
                HasSubstr("requires 120000 files, 119998 subdirectories, 120000 disks"));
}

TEST_F(ExtendedDatabase, TheLongestCommentSurvivesASaveAndALoad) {
    at_menu("ozc2000\rrr");
    // The 2000 typed is cut to the longest length allowed.
    EXPECT_EQ(max_comment, 1535);
    add_disk("ONE");
    add_file("A.TXT", {.comment = std::string(1535, 'c'), .category = "after"});
    const lines entries = describe_entries();
    at_menu("w\rgn\r");
    EXPECT_EQ(describe_entries(), entries);
}

} // namespace
