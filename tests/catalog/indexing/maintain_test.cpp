/*
 * Checks the commands that work on whole disks of the catalogue: removing, renaming, clearing and
 * purging duplicates. The fixture builds three small disks; a test types keys into a command
 * through run(), then reads both the text shown and the shared tables. Disks, subdirectories and
 * entries refer to each other by index, so after a removal catalog_faults() is asked whether the
 * links still agree. db_dirty and sel_valid show whether the command counted as a change.
 */
#include "catalog/indexing/maintain.h"
#include "tests/catalog/fixture.h"

namespace {

class Maintenance : public CatalogTest {
protected:
    Maintenance() {
        // Each disk brings three entries (TOP, PACK.ZIP and its member IN) and one subdirectory,
        // so disk 1 starts at entry 3. Only Two has lower-case letters, which a command that
        // upper-cases its input cannot match.
        for (const std::string name : {"ONE", "Two", "THREE"}) {
            add_disk(name);
            add_file("TOP", {.comment = name});
            add_subdir('\\' + name);
            add_file("PACK.ZIP");
            add_member("IN");
        }
        sel_valid = true;
    }
};

TEST_F(Maintenance, FindsADisksFirstEntry) {
    EXPECT_THAT((std::array{first_of_disk(0), first_of_disk(1), first_of_disk(2)}),
                ElementsAre(0u, 3u, 6u));
    nfiles = 0;
    EXPECT_EQ(first_of_disk(1), 0u);
}

TEST_F(Maintenance, RemovingTheMiddleDiskRenumbersAllBehindIt) {
    // Plain e looks for the name in capitals and misses; Ctrl-E takes it as typed and finds the
    // disk.
    EXPECT_THAT(run(remove_disks, "etwo\r{^E}Two\r\r"),
                AllOf(HasSubstr("Volume TWO        not found in database"),
                      HasSubstr("Volume Two         deleted")));
    EXPECT_THAT(describe_entries(),
                ElementsAre("ONE:Root:TOP. =ONE", "ONE:\\ONE:PACK.ZIP", "ONE:\\ONE:PACK.ZIP/IN.",
                            "THREE:Root:TOP. =THREE", "THREE:\\THREE:PACK.ZIP",
                            "THREE:\\THREE:PACK.ZIP/IN."));
    // The shared root is subdirectory 0, so the subdirectory of THREE moves from 3 to 2 and its
    // disk number drops from 2 to 1.
    EXPECT_EQ(std::tuple(ndisks, nsubdirs, subdir_disk[2]), std::tuple(2u, 3u, 1u));
    EXPECT_EQ(catalog_faults(), "");
    EXPECT_TRUE(db_dirty);
    EXPECT_FALSE(sel_valid);
}

TEST_F(Maintenance, ADiskIsRemovedByTheLabelInTheDrive) {
    EXPECT_THAT(run(remove_disks, " e\r"), HasSubstr("No volume name found"));
    label('A', "THREE");
    run(remove_disks, " \r");
    EXPECT_EQ(std::tuple(ndisks, nsubdirs, nfiles), std::tuple(2u, 3u, 6u));
}

TEST_F(Maintenance, ADiskIsRenamedOnlyToAFreeName) {
    const auto rename = [&](bool upper, const char* keys) {
        return run([&] { rename_disk(upper); }, keys);
    };
    EXPECT_THAT(rename(true, "two\r"), HasSubstr("Not found in database"));
    EXPECT_THAT(rename(true, "one\rthree\r"),
                HasSubstr("That name already exists in the database"));
    // Neither refused attempt may mark the catalogue as changed.
    EXPECT_FALSE(db_dirty);
    EXPECT_THAT(rename(false, "Two\rsecond\r"),
                HasSubstr("Name changed to second      in database."));
    EXPECT_EQ(describe(3), "second:Root:TOP. =Two");
    EXPECT_TRUE(db_dirty);
}

TEST_F(Maintenance, ClearingDefaultsToNoWhileThereIsUnsavedData) {
    db_dirty = true;
    EXPECT_THAT(run(clear_db, "\r"),
                HasSubstr("Warning: in-memory data has not been saved to disk"));
    EXPECT_EQ(ndisks, 3u);
    run(clear_db, "y");
    // One subdirectory is left because the root stays even in an empty catalogue.
    EXPECT_EQ(std::tuple(ndisks, nsubdirs, nfiles, db_dirty, sel_valid),
              std::tuple(0u, 1u, 0u, false, false));
    EXPECT_THAT(run(clear_db), HasSubstr("No disks in database"));
}

TEST_F(Maintenance, PurgingKeepsTheLatestAndFullestCopyOfEachName) {
    size_tables(20, 10, 10);
    const struct {
        const char* name;
        word day;
        count_t files;
    } disks[] = {{"A", 3, 10}, {"B", 1, 20}, {"A", 5, 4}, {"A", 5, 7}, {"C", 2, 1}, {"C", 2, 1}};
    // The subdirectory carries the position in the list, which tells the copies apart afterwards.
    // Of A, the later day 5 beats day 3, then 7 files beat 4, so \3 stays; the two C are equal and
    // the first, \4, stays.
    for (const auto& d : disks) {
        volrec& disk = add_disk(d.name);
        add_subdir("\\" + std::to_string(&d - disks));
        add_file("N.ZIP");
        add_member("M");
        disk.indexed = d.day;
        disk.files = d.files;
    }
    EXPECT_THAT(run(purge_dups),
                HasSubstr("Volume C           - duplicate deleted\n3 duplicates removed"));
    EXPECT_THAT(describe_entries(), ElementsAre("B:\\1:N.ZIP", "B:\\1:N.ZIP/M.", "A:\\3:N.ZIP",
                                                "A:\\3:N.ZIP/M.", "C:\\4:N.ZIP", "C:\\4:N.ZIP/M."));
    EXPECT_EQ(catalog_faults(), "");

    db_dirty = false;
    EXPECT_THAT(run(purge_dups), HasSubstr("0 duplicates removed"));
    EXPECT_FALSE(db_dirty);
}

} // namespace
