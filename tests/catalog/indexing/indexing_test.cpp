/*
 * Indexes directories that stand for the disks in drives A and B, and checks the resulting tables,
 * messages and label files. The fixture puts a small disk, FIRST, in drive A; a test changes the
 * drives, options or table sizes or sets a fault, then runs a command with exactly the keys it is
 * to take. Indexing a disk again under the same name brings in the earlier copy, whose texts pass
 * to the new one and which is replaced only if the new one is complete enough. size_tables sets
 * the limits and also empties the tables, so it separates the parts of a test.
 */
#include "catalog/indexing/carryover.h"
#include "catalog/indexing/indexing.h"
#include "catalog/indexing/maintain.h"
#include "catalog/indexing/vollabel.h"
#include "catalog/indexing/walk.h"
#include "catalog/query/copies.h"
#include "console/callbacks.h"
#include "tests/catalog/fixture.h"

namespace {

class Indexing : public CatalogTest {
protected:
    Indexing() {
        label('A', "FIRST");
        put('A', "README.TXT", "12345");
        put('A', "DOS/COMMAND.COM", "123");
    }

    // By default one disk, and then no more.
    std::string index(std::string_view keys = " x", int mode = INDEX_DISK) {
        // The space starts on the disk in drive A and x declines the next one. Where a message
        // waits for a key, the test has to pass one more.
        const std::string text = run([&] { diskadd(mode); }, keys);
        EXPECT_EQ(catalog_faults(), "");
        return text;
    }

    // The name is padded to 11 characters, hence the blanks in the expected strings. For a disk
    // that was read, files counts archive members but not .ID entries, and subdirs leaves out the
    // root.
    static std::string disk(count_t index) {
        const volrec& d = disk_table[index];
        return d.name.c_str() + " "s + std::to_string(d.files) + ' ' + std::to_string(d.subdirs) +
               ' ' + d.bootable;
    }

    // The position in describe_entries is the index in file_table. The function returns void
    // because ASSERT needs that; a failure leaves only this helper, and the test goes on.
    static void annotate(const std::string& entry, const char* comment, const char* category = "") {
        const lines entries = describe_entries();
        const auto found = std::ranges::find(entries, entry);
        ASSERT_NE(found, entries.end()) << entry;
        filerec& record = file_table[found - entries.begin()];
        ASSERT_TRUE(set_text(record.comment, comment) && set_text(record.category, category));
    }

    static lines annotated() {
        lines entries = describe_entries();
        // Names are stored without blanks, long ones in a short form, so a blank can only come
        // before a comment or category.
        std::erase_if(entries,
                      [](const std::string& entry) { return entry.find(' ') == entry.npos; });
        return entries;
    }
};

TEST_F(Indexing, TakesDiskAfterDiskFromBothDrivesInTurn) {
    label('B', "SECOND");
    put('B', "PACK.ZIP", read_file(fixtures / "zip/comments.zip"));
    write_file(scratch / "third/.morvalis-label", "THIRD");
    write_file(scratch / "third/DOS/OTHER", "");
    drive2.set_letter('B');
    // These two spaces read drives A and B. The disk in A is exchanged after them, and the space
    // passed to index reads it as the third.
    type("  ");
    then([&] {
        insert_disk('A', scratch / "third");
        disk_total = disk_free = std::uint64_t{1} << 40;
    });
    EXPECT_THAT(index(" x"),
                HasSubstr("Hit space bar to read next disk from drive B, any other key if done:\n\n"
                          "Volume name: SECOND\nIndexing...\n"));

    EXPECT_THAT(describe_entries(),
                ElementsAre("FIRST:Root:.ID", "FIRST:Root:README.TXT", "FIRST:\\DOS:.ID",
                            "FIRST:\\DOS:COMMAND.COM", "SECOND:Root:.ID", "SECOND:Root:PACK.ZIP",
                            "SECOND:Root:PACK.ZIP/README.TXT", "SECOND:Root:PACK.ZIP/TOOL.EXE",
                            "THIRD:Root:.ID", "THIRD:\\DOS:.ID", "THIRD:\\DOS:OTHER."));
    EXPECT_THAT((lines{disk(0), disk(1), disk(2)}),
                ElementsAre("FIRST       2 1 Y", "SECOND      3 0 N", "THIRD       1 1 N"));
    // The indexing date comes from the test clock, whereas the .ID entry checked below has the
    // date of the label.
    EXPECT_EQ(std::tuple(disk_table[0].total, disk_table[0].free, disk_table[0].indexed),
              std::tuple(1457664u, 512000u, dos_date(1995, 3, 15)));
    // The low 32 bits of 2 to the power of 40 are zero, so merely cutting the size to 32 bits
    // would give 0 here.
    EXPECT_GT(disk_table[2].free, 4000000000u);
    EXPECT_EQ(std::pair(file_table[0].date, file_table[0].time),
              std::pair(dos_date(1994, 10, 10), dos_time(9, 0, 0)));
    EXPECT_TRUE(db_dirty);
}

// README.TXT has 5 bytes and COMMAND.COM 3, which gives a total of 8 with nothing free.
TEST_F(Indexing, ADiskOfUnknownSizeGetsTheSumOfItsFiles) {
    disk_total = disk_free = 0;
    index();
    EXPECT_EQ(std::pair(disk_table[0].total, disk_table[0].free), std::pair(8u, 0u));
}

// The cases share one disk and their order matters: the one with lwork writes the label WORK,
// which the two after it find. A null name means that nothing gets catalogued.
TEST_F(Indexing, AnUnlabelledDiskIsNamedAsTheUserChooses) {
    const struct {
        int mode;
        const char* keys;
        const char* name;
        const char* message;
    } cases[] = {
        {INDEX_DISK, " \r", nullptr,
         "No volume name found, enter\n    L  - to write a label on the disk in drive A\n"},
        {INDEX_DISK, " e\r dx", nullptr, "A:\\DOS\\*.*\n  COMMAND.COM\n"},
        {INDEX_DISK, " l{Esc}", nullptr, "*** Command aborted ***"},
        {INDEX_DISK, " ebackup\rx", "BACKUP     ", "Name used but not written to disk"},
        {INDEX_DISK, " {^E}Backup\rx", "Backup     ", "Name used but not written to disk"},
        {INDEX_OWN_NAME, "\r \r", nullptr, "Disk is unlabeled, enter name to use in database:"},
        {INDEX_DISK, " lwork\rx", "WORK       ", "New volume label WORK        written"},
        {INDEX_OWN_NAME, "\r \rx", "WORK       ",
         "Volume label is WORK        enter name in database if different:"},
        {INDEX_OWN_NAME, "y Own\rx", "Own        ", "Name used but not written to disk"},
    };
    // A label of blanks alone counts as none.
    label('A', "   ");
    EXPECT_THAT(index(" \r"), HasSubstr("No volume name found"));
    fs::remove(drive('A') / ".morvalis-label");
    for (const auto& c : cases) {
        size_tables(20, 10, 10);
        EXPECT_THAT(index(c.keys, c.mode), HasSubstr(c.message)) << c.keys;
        EXPECT_EQ(nfiles, c.name ? 4u : 0u);
        EXPECT_STREQ(ndisks ? disk_table[0].name.c_str() : nullptr, c.name);
    }
}

// The label's date is compared with that of the earlier copy's .ID entry. Equal dates mean the
// same disk, different ones another disk of that name, and without such an entry the date is not
// available.
TEST_F(Indexing, TheQuestionAboutAnEarlierCopyDependsOnTheLabelsDate) {
    const char* const no_date =
        "This volume is already in the database (date not available), replace it?";
    opt_ask_replace = 1;
    add_disk("FIRST"); // and the file table is empty
    EXPECT_THAT(index(" n"), HasSubstr(no_date));
    add_disk("OTHER"); // whose .ID entry is not FIRST's, whatever its date
    // FIRST has no entries, so the first one in the table belongs to OTHER. Its date equals that
    // of the label in the drive, and taking it for FIRST's would change the question.
    add_file(".ID", {0, dos_date(1994, 10, 10), dos_time(9, 0, 0)});
    EXPECT_THAT(index(" \rx"), AllOf(HasSubstr(no_date), HasSubstr("Volume FIRST       replaced")));

    const lines before = describe_entries();
    EXPECT_THAT(index(" n"), HasSubstr("This looks like a previously cataloged disk, re-index?"));
    // DOS file times count in steps of two seconds, so this is the smallest difference an entry
    // can show.
    label('A', "FIRST", "1994-10-10 09:00:02");
    EXPECT_THAT(index(" n"),
                HasSubstr("volume date, this appears to be a different disk, index anyway?"));
    EXPECT_EQ(describe_entries(), before);
    EXPECT_EQ(ndisks, 2u);
}

TEST_F(Indexing, CommentsCarryOverToTheSameFiles) {
    const std::string zip = read_file(fixtures / "zip/comments.zip");
    put('A', "ARC/PACK.ZIP", zip);
    put('A', "ARC/FOO.ZIP", "");
    index();
    annotate("FIRST:Root:.ID", "the disk");
    annotate("FIRST:Root:README.TXT", "kept", "doc");
    annotate("FIRST:\\DOS:.ID", "system");
    annotate("FIRST:\\DOS:COMMAND.COM", "moved away");
    annotate("FIRST:\\ARC:FOO.ZIP", "repacked");
    annotate("FIRST:\\ARC:PACK.ZIP/TOOL.EXE", "member");

    // Name and size stay the same but the directory changes, so this comment is not carried over.
    fs::rename(drive('A') / "DOS/COMMAND.COM", drive('A') / "COMMAND.COM");
    fs::rename(drive('A') / "ARC/FOO.ZIP", drive('A') / "ARC/FOO.ARJ");
    // A copy of the archive under another name gets nothing: TOOL.EXE keeps its comment only
    // within PACK.ZIP.
    put('A', "ARC/OTHER.ZIP", zip);
    put('A', "ARC/TOOL.EXE", "not the member's size");
    // Lets FOO.ARJ inherit from FOO.ZIP, as only the archive extension differs. With the option
    // off further down, FOO.LZH no longer inherits from FOO.ARJ.
    opt_ignore_arc_ext = 1;
    index();
    EXPECT_EQ(ndisks, 1u);
    EXPECT_THAT(annotated(),
                ElementsAre("FIRST:Root:.ID =the disk", "FIRST:Root:README.TXT =kept #doc",
                            "FIRST:\\ARC:FOO.ARJ =repacked",
                            "FIRST:\\ARC:PACK.ZIP/TOOL.EXE =member", "FIRST:\\DOS:.ID =system"));

    // A comment from the disk wins; the catalogue's category does.
    fs::rename(drive('A') / "ARC/FOO.ARJ", drive('A') / "ARC/FOO.LZH");
    put('A', "DESCRIPT.ION", "README.TXT fresh\n");
    opt_descriptions = 1;
    opt_ignore_arc_ext = 0;
    index();
    EXPECT_THAT(annotated(), AllOf(testing::Contains("FIRST:Root:README.TXT =fresh #doc"),
                                   Not(testing::Contains(HasSubstr("FOO")))));
}

TEST_F(Indexing, OfSeveralOldEntriesTheFirstCommentAndTheLastCategoryCarryOver) {
    add_disk("OLD");
    add_file("A.ZIP");
    add_member("TWICE", {.size = 1, .category = "early"});
    add_member("TWICE", {.size = 2, .comment = "first", .category = "late"});
    add_member("TWICE", {.size = 3, .comment = "second"});
    add_member("BOTH", {.comment = "unpacked", .category = "early"});
    add_file("BOTH", {.size = 4, .comment = "loose", .category = "late"});
    add_file("LOOSE", {.comment = "packed"});
    add_disk("OTHER");
    add_file("B.ZIP", {.comment = "another disk's"});
    // Divides the table: the old entries lie before this index, and those that are to receive
    // texts start at it.
    const count_t first_new = nfiles;
    add_disk("NEW");
    add_file("A.ZIP");
    add_member("TWICE");
    add_file("B.ZIP");
    add_member("TWICE");
    add_member("LOOSE");
    add_member("LOOSE", {.date = 1});
    add_file("BOTH");
    // A.ZIP/TWICE matches three old entries whatever their sizes, and takes its comment and
    // category from the second. TWICE in B.ZIP gets nothing from A.ZIP. LOOSE went from a plain
    // file into an archive, which counts as the same file only if the date agrees, so the one
    // dated 1 stays empty. BOTH takes its comment from the old member, which comes first, and its
    // category from the old plain file.
    ASSERT_TRUE(carry_over_texts(0, first_new));
    const lines entries = describe_entries();
    EXPECT_THAT(lines(entries.begin() + first_new, entries.end()),
                ElementsAre("NEW:Root:A.ZIP", "NEW:Root:A.ZIP/TWICE. =first #late",
                            "NEW:Root:B.ZIP", "NEW:Root:B.ZIP/TWICE.",
                            "NEW:Root:B.ZIP/LOOSE. =packed", "NEW:Root:B.ZIP/LOOSE.",
                            "NEW:Root:BOTH. =unpacked #late"));
}

TEST_F(Indexing, CommentsStayWithLongNamesWhateverHappensAroundThem) {
    put('A', "holiday-rome.txt");
    put('A', "photos inbox/A.GIF");
    put('A', "photos sorted/B.GIF");
    index();
    const lines before = describe_entries();
    // Entry 2 is the long-named file in the root; 5 and 7 are the .ID entries of the two photo
    // directories.
    annotate(before[2], "about Rome");
    annotate(before[5], "inbox");
    annotate(before[7], "sorted");
    const lines expected = annotated();

    // Begins with the same letters as holiday-rome.txt and sorts before it. If short names were
    // numbered in order of appearance, it would take over the name that carries the comment.
    put('A', "holiday-oslo.txt");
    put('A', "holiday-rome.txt", "rewritten");
    // The contents move, but each directory's comment has to stay with its own .ID entry.
    fs::rename(drive('A') / "photos inbox/A.GIF", drive('A') / "photos sorted/A.GIF");
    index();
    EXPECT_EQ(annotated(), expected);
}

TEST_F(Indexing, CommentsCarryOverHoweverTheStartDirectoryIsSpelled) {
    put('A', "my documents/deeper/LETTER");
    // The detour through .. must be stored as the same directory that the later run from the root
    // finds, or LETTER would have no earlier entry to inherit from.
    start_path = "A:/my documents/../my documents/deeper";
    index();
    annotate(describe(1), "kept");
    start_path = "A:";
    index();
    EXPECT_THAT(annotated(), ElementsAre(EndsWith("\\DEEPER:LETTER. =kept")));
}

TEST_F(Indexing, ALongNameMeansTheSameFileOnEveryDisk) {
    put('A', "report-2023.txt", "the only copy");
    put('A', "report-2024.txt");
    label('B', "BACKUP");
    put('B', "report-2024.txt");
    drive2.set_letter('B');
    index("  x");
    // report-2024.txt is on both disks, report-2023.txt on FIRST alone. If long names were
    // numbered disk by disk, the only long name on BACKUP could pass for report-2023.txt and hide
    // that it has no second copy.
    run(check_backups, "first\r1\rrep*\r\r");
    ASSERT_EQ(nsel, 1u);
    // "the only copy" has 13 characters, so the size tells which of the two reports was selected.
    EXPECT_EQ(file_table[selected_index(0)].size, 13u);
}

TEST_F(Indexing, ADiskNotReadInFullNeverReplacesItsEarlierCopy) {
    size_tables(7, 10, 10);
    index();
    annotate("FIRST:\\DOS:COMMAND.COM", "precious");
    // The first copy takes 4 of the 7 entries. The second gets three, the two .ID entries and
    // README.TXT, and stops at COMMAND.COM, which makes 1 file and 1 subdirectory.
    EXPECT_THAT(index("   "),
                AllOf(HasSubstr("Reached limit of 7 files"), HasSubstr("has been preserved")));
    EXPECT_EQ(disk(1), "Incomplete  1 1 N");
    // Purging duplicates must not give up the annotated entry in favour of the incomplete disk.
    run(purge_dups);
    EXPECT_THAT(annotated(), ElementsAre("FIRST:\\DOS:COMMAND.COM =precious"));

    // A directory that cannot be read matters only if the earlier copy had something in it.
    size_tables(20, 10, 10);
    put('A', "lost+found/X");
    std::string unreadable = "lost+found/";
    // Captures unreadable by reference, so the assignment below moves the fault to another
    // directory.
    fault = [&](file_op, const std::string& path) {
        return path.ends_with(unreadable) ? EACCES : 0;
    };
    index("  x");
    EXPECT_EQ(ndisks, 1u);
    unreadable = "DOS/";
    EXPECT_THAT(index("  x"), HasSubstr("has been preserved"));
    EXPECT_THAT(describe_entries(), testing::Contains("FIRST:\\DOS:COMMAND.COM"));
}

TEST_F(Indexing, ADiskNotReadInFullSaysSoAtItsEnd) {
    EXPECT_THAT(index(), Not(HasSubstr("Not all")));

    size_tables(100, 100, 10);
    fs::path deep;
    for (int level = 0; level < 20; ++level)
        put('A', (deep /= "aaaaaaaa.aaa") / "X");
    fault = [](file_op, const std::string& path) { return path.ends_with("DOS/") ? EACCES : 0; };
    EXPECT_THAT(index("  x"),
                HasSubstr("Not all of the disk was read, at least 2 directories left out"));
    // README.TXT and the X of 19 levels make 20 files; DOS and those 19 levels make 20
    // subdirectories. DOS counts here although its contents are missing, so it is left out of the
    // reading only, together with the 20th level.
    EXPECT_EQ(disk(0), "FIRST       20 20 N");

    // Stopped at "--More--": the directory it was in, and those it had not come to.
    size_tables(100, 100, 10);
    label('B', "EMPTY");
    for (int i = 10; i < 40; ++i)
        fs::create_directory(drive('B') / std::to_string(i));
    insert_disk('A', drive('B'));
    // 23 of the 30 directories reach the catalogue. The 7 not come to and the one being listed at
    // the interruption make 8.
    EXPECT_THAT(index(" {^C} "),
                HasSubstr("Not all of the disk was read, at least 8 directories left out"));
    EXPECT_EQ(disk(0), "EMPTY       0 23 N");
}

// Each directory left out holds a directory and a file more, which the walk never saw.
TEST_F(Indexing, ADirectoryLeftOutUnlistedGivesOnlyALowerBound) {
    fs::path deep; // the 20th level is too deep
    for (int level = 0; level < 20; ++level)
        deep /= "aaaaaaaa.aaa";
    const std::tuple<fs::path, const char*, const char*> cases[] = {
        {deep, "", "    x"}, // two keys at "--More--", past the levels without files
        {"locked", "locked/", "  x"},
    };
    for (const auto& [left_out, unreadable, keys] : cases) {
        SCOPED_TRACE(left_out);
        // ndisks grows with each case, so the second disk gets another name and is not taken for a
        // new copy of the first.
        const std::string name = "PARTIAL" + std::to_string(ndisks);
        const fs::path root = scratch / name;
        write_file(root / ".morvalis-label", name + '\n');
        write_file(root / left_out / "below/lost", "");
        insert_disk('A', root);
        // Every path ends with an empty suffix, so the first character is tested before ends_with.
        fault = [locked = unreadable](file_op, const std::string& path) {
            return *locked && path.ends_with(locked) ? EACCES : 0;
        };
        EXPECT_THAT(index(keys),
                    HasSubstr("Not all of the disk was read, at least 1 directory left out"));
    }
}

// Where EACCES costs one directory and the walk goes on, EIO gives up the disk. What was read by
// then, README.TXT and the entry for DOS, is kept under another name, so the complete copy of
// FIRST survives.
TEST_F(Indexing, ADeviceErrorDuringTheWalkLeavesASickDiskBesideTheOldCopy) {
    index();
    fault = [](file_op, const std::string& path) { return path.ends_with("DOS/") ? EIO : 0; };
    EXPECT_THAT(
        index("  "),
        HasSubstr(
            "General failure error reading disk.\nVolume name changed to \"Sick Disk\" in database."));
    EXPECT_THAT((lines{disk(0), disk(1)}), ElementsAre("FIRST       2 1 Y", "Sick Disk   1 1 N"));

    // With the label unreadable nothing has been built yet, so no further disk appears.
    fail(file_op::read, ENOMEDIUM); // already at the label
    EXPECT_THAT(index("  "), HasSubstr("Drive not ready error reading disk.\n - hit any key"));
    EXPECT_EQ(ndisks, 2u);
}

TEST_F(Indexing, AnArchiveThatCannotBeOpenedIsReportedOnALineOfItsOwn) {
    put('A', "PACK.ZIP", read_file(fixtures / "zip/comments.zip"));
    // Only opening the archive fails. Its own entry comes from the directory listing and therefore
    // stays.
    fault = [](file_op op, const std::string& path) {
        return op == file_op::open && path.ends_with("PACK.ZIP") ? EACCES : 0;
    };
    EXPECT_THAT(index(), HasSubstr("Indexing...\nUnable to open A:\\PACK.ZIP\n"));
    EXPECT_THAT(describe_entries(), testing::Contains("FIRST:Root:PACK.ZIP"));
}

TEST_F(Indexing, FullTablesAreRefusedBeforeAnythingIsBuilt) {
    size_tables(20, 10, 1);
    add_disk("FULL");
    EXPECT_THAT(index(" "), HasSubstr("Reached limit of 1 disks"));
    size_tables(1, 10, 10);
    add_disk("FULL");
    add_file("LAST");
    EXPECT_THAT(index(" "), HasSubstr("Reached limit of 1 files"));
    // The root takes the only subdirectory slot, so README.TXT is indexed and DOS is left out.
    size_tables(20, 1, 10);
    EXPECT_THAT(index("   "), AllOf(HasSubstr("Reached limit of 1 subdirectories"),
                                    HasSubstr("at least 1 directory left out")));
    EXPECT_EQ(disk(0), "FIRST       1 0 N");

    size_tables(20, 1, 10);
    // Starting in DOS needs a slot for DOS itself. Without one there is nothing to index, and no
    // empty disk may remain in the catalogue.
    start_path = "A:DOS";
    index("  ");
    EXPECT_EQ(std::pair(ndisks, nfiles), std::pair(0u, 0u));
}

TEST_F(Indexing, StartsFromTheConfiguredDirectory) {
    put('A', "my documents/deeper/LETTER");
    // A null entry stands for a start that must be refused: README.TXT is not a directory, and D*
    // is not expanded although DOS would fit it. Case, a trailing backslash and trailing blanks do
    // not matter.
    const std::pair<const char*, const char*> cases[] = {
        {"A:\\", "FIRST:Root:README.TXT"},
        {"A:dos\\  ", "FIRST:\\DOS:COMMAND.COM"},
        {"A:/my documents/deeper", "FIRST:\\MY_D~02I\\DEEPER:LETTER."},
        {"A:README.TXT", nullptr},
        {"A:D*", nullptr},
    };
    for (const auto& [path, first_file] : cases) {
        size_tables(20, 10, 10);
        start_path = path;
        const std::string text = index();
        EXPECT_EQ(text.find("Starting subdirectory not found") == text.npos, first_file != nullptr)
            << path;
        // Entry 0 is the .ID of the starting directory, so its first file is entry 1.
        EXPECT_EQ(nfiles ? describe(1) : "nothing", first_file ? first_file : "nothing");
    }
}

TEST_F(Indexing, ADummyEntryHasNoFiles) {
    opt_auto_comment = 1;
    // With opt_auto_comment on, the comment pass follows the indexing; F10 leaves it, and x then
    // declines the next disk.
    index(" {F10}x", INDEX_DUMMY);
    EXPECT_EQ(disk(0), "FIRST       1 0 ?");
    opt_dummy_tree = 1;
    index(" {F10}x", INDEX_DUMMY);
    EXPECT_THAT(describe_entries(), ElementsAre("FIRST:Root:.ID", "FIRST:\\DOS:.ID"));
    EXPECT_EQ(selected_names(), ".ID .ID"); // handed to the comment pass
    // The refusal comes before any question, so no keys are passed.
    opt_id_entries = 0;
    EXPECT_THAT(index("", INDEX_DUMMY), HasSubstr("Must enable .ID entries to make dummy entries"));
}

TEST_F(Indexing, DirectoriesAreListedEvenAfterAnInterruption) {
    EXPECT_THAT(
        run(list_dir, "\r "),
        HasSubstr("Volume label is FIRST\nA:\\*.*\n  README.TXT\nA:\\DOS\\*.*\n  COMMAND.COM\n"));
    // The state an interrupted command leaves behind. The listing has to clear it, or it would
    // stop before showing a file.
    stop_flag = true;
    EXPECT_THAT(run(list_dir, "a:\\dos\\*.com\r "), HasSubstr("A:\\DOS\\*.COM\n  COMMAND.COM\n"));
    // Listing walks the disk but catalogues nothing; the one subdirectory is the root, which has
    // its slot even in an empty catalogue.
    EXPECT_EQ(std::tuple(ndisks, nfiles, nsubdirs), std::tuple(0u, 0u, 1u));
}

TEST_F(Indexing, LabelsAreRenamedCreatedOrRefused) {
    EXPECT_THAT(run(label_disk, "work\r"),
                AllOf(HasSubstr("Volume name: FIRST"), HasSubstr("Volume label changed to WORK")));
    // Renaming keeps the label's date, by which a later indexing recognises the disk. A label
    // created anew, as on drive B below, gets the time of the test clock.
    EXPECT_EQ(read_file(drive('A') / ".morvalis-label"), "WORK\n1994-10-10 09:00:00\n");
    fail(file_op::create, EROFS);
    EXPECT_THAT(run(label_disk, "no\r "), HasSubstr("Unable to change volume name"));

    label_drive.set_letter('B');
    fail(file_op::create, EROFS);
    EXPECT_THAT(run(label_disk, "no\r "),
                AllOf(HasSubstr("Disk is not labeled"), HasSubstr("Unable to write volume name")));
    // A failed attempt must not leave a label file behind, as the disk would then seem to be
    // labelled.
    EXPECT_THAT(names_in(drive('B')), IsEmpty());
    // The name is put in capitals and cut to the 11 characters of a label, which drops the plus
    // sign.
    run(label_disk, "elevenchars+\r");
    EXPECT_EQ(read_file(drive('B') / ".morvalis-label"), "ELEVENCHARS\n1995-03-15 10:20:30\n");
}

} // namespace
