/*
 * Drives the splitting utility through its name questions and its pick screen, then compares both
 * output files byte for byte with databases spelt out by the fixture. Disks marked on the pick
 * screen go to the second file and the others to the first. Split runs the utility to its end,
 * while PickScreen stops it at the wait after the last key, to look at the cursor, the order and
 * the colours.
 */
#include "tests/utilities/fixture.h"

#include <sys/stat.h>

namespace {

class Split : public UtilityTest {
protected:
    // `keys` are those for the pick screen.
    int split(const std::string& input, const std::string& keys) {
        // Outputs of an earlier call are removed so that the three Enters, which accept the
        // offered names, meet the same questions each time.
        write_file("MORVALIS.DIR", input);
        fs::remove("1ST_HALF.DIR");
        fs::remove("2ND_HALF.DIR");
        return at_terminal(split_main, {}, "\r\r\r" + keys);
    }
    static lines halves() { return {read_file("1ST_HALF.DIR"), read_file("2ND_HALF.DIR")}; }
};

TEST_F(Split, UndoesAJoinAlongTheSameLine) {
    for (const db_layout layout : BOTH_LAYOUTS) {
        // A blank marks the disk under the cursor and moves down, so two of them from the second
        // row mark BERRY and CHERRY.
        EXPECT_EQ(split(fruit.bytes(layout), "{Down}  w"), 0);
        EXPECT_THAT(halves(), ElementsAre(apples.bytes(layout), berries.bytes(layout)));
        split(fruit.bytes(layout), "W");
        EXPECT_THAT(halves(), ElementsAre(fruit.bytes(layout), database{}.bytes(layout)));
    }
    // Marks BERRY alone, so the first half keeps APPLE and CHERRY, which are not neighbours in the
    // input.
    split(fruit.bytes(), "{Down} w");
    EXPECT_THAT(loaded("1ST_HALF.DIR"), testing::Contains("CHERRY:\\C:C.ZIP/IN.C =note #kind"));
    EXPECT_THAT(loaded("2ND_HALF.DIR"), ElementsAre("BERRY:Root:.ID =the disk", "BERRY:\\B:B.TXT"));
}

TEST_F(Split, DisksAndSubdirectoriesWithoutEntriesKeepTheNumberingRight) {
    // The screen sorts by name, so the first blank marks A and the one after End marks D. In the
    // second file disk 3 becomes 1, subdirectory 4 becomes 2 and file 1 becomes 0, which M.X must
    // follow as a member of A.ZIP. B has no entries, yet it keeps its place in the first file.
    const database input = {{{"D"}, {"C"}, {"B"}, {"A"}},
                            {{0, "\\EMPTY"}, {1, "\\EMPTY"}, {1, "\\C"}, {3, "\\A"}},
                            {{"C.X", 1, 3}, {"A.ZIP", 3, 4}, {"M.X", 3, 1, MEMBER}}};
    const database first = {{{"C"}, {"B"}}, {{0, "\\EMPTY"}, {0, "\\C"}}, {{"C.X", 0, 2}}};
    const database second = {
        {{"D"}, {"A"}}, {{0, "\\EMPTY"}, {1, "\\A"}}, {{"A.ZIP", 1, 2}, {"M.X", 1, 0, MEMBER}}};
    split(input.bytes(), " {End} w");
    EXPECT_THAT(halves(), ElementsAre(first.bytes(), second.bytes()));
}

TEST_F(Split, AnEntryThatPointsIntoTheOtherHalfIsAReadError) {
    // The blank marks APPLE, which parts it from the other two. B.TXT then points to a
    // subdirectory of APPLE, IN.C to an archive on APPLE, and IN.A to an archive on CHERRY. All
    // three indexes are within their tables, so a range check alone does not find them.
    for (const auto& [file, subdir] : {std::pair{4, 1}, {6, 1}, {2, 5}}) {
        database input = fruit;
        input.files[file].subdir = subdir;
        // The blank after w is the one more key that a failed run takes at a terminal.
        EXPECT_EQ(split(input.bytes(), " w "), 1);
        EXPECT_THAT(said, HasSubstr("Error reading input file"));
    }
}

TEST_F(Split, OneFileCannotBeBothOutputs) {
    write_file("MORVALIS.DIR", fruit.bytes());
    // A: and C: are now one directory, so A:NEW is the same file as NEW although its path differs.
    insert_disk('A', drive('C'));
    for (const char* second : {"NEW", "new.dir", "\\.\\NEW", "A:NEW"}) {
        EXPECT_EQ(in_script(split_main, {"*", "*", "NEW", second}, "\n\n\n"), 1);
        EXPECT_THAT(said, HasSubstr("need different names")) << second;
    }
    EXPECT_EQ(in_script(split_main, {"*", "*", "MORVALIS", "morvalis"}, "\n\ny\n"), 1);
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));
    // The same name in another directory is another file.
    EXPECT_EQ(in_script(split_main, {"*", "*", "NEW", "B:NEW"}, "\n\n\nw"), 0);
}

TEST_F(Split, ReplacesBothFilesOrNeitherEvenWhenOneIsItsInput) {
    write_file("MORVALIS.DIR", fruit.bytes());
    write_file("OLD.DIR", "previous");
    // Each the very file it was.
    const auto inode = [](const char* name) {
        struct stat info {};
        return stat(name, &info) == 0 ? info.st_ino : 0;
    };
    const ino_t input = inode("MORVALIS.DIR");
    const ino_t old = inode("OLD.DIR");
    // Moves the failure one rename further in each pass and stops at the first run that succeeds,
    // so the test need not know how many renames a run makes.
    for (int renames = 0;; ++renames) {
        fail(file_op::rename, EIO, renames);
        if (in_script(split_main, {"*", "*", "MORVALIS", "OLD"}, "\n\ny\ny w") == 0)
            break;
        ASSERT_EQ(read_file("MORVALIS.DIR"), fruit.bytes()) << renames;
        ASSERT_EQ(read_file("OLD.DIR"), "previous") << renames;
        ASSERT_EQ(inode("MORVALIS.DIR"), input) << renames;
        ASSERT_EQ(inode("OLD.DIR"), old) << renames;
        ASSERT_THAT(names_in("."), ElementsAre("MORVALIS.DIR", "OLD.DIR"));
    }
    // The blank marked APPLE, so the apples go to the second name and the input's own name
    // receives the rest.
    EXPECT_EQ(read_file("MORVALIS.DIR"), berries.bytes());
    EXPECT_EQ(read_file("OLD.DIR"), apples.bytes());
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR", "OLD.DIR"));

    // Neither output exists beforehand here, so after the failure neither may be left.
    fail(file_op::rename, EIO, 1);
    EXPECT_EQ(split(fruit.bytes(), "w "), 1);
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR", "OLD.DIR"));
}

TEST_F(Split, AnAbortLeavesAnOldOutputAloneAndANewOneEmpty) {
    write_file("MORVALIS.DIR", fruit.bytes());
    write_file("1ST_HALF.DIR", "previous");
    EXPECT_EQ(at_terminal(split_main, {}, "\r\ry\r a "), 1);
    EXPECT_THAT(said, HasSubstr("Aborting, zero-byte output files have already been created"));
    // The old first output keeps its content, and the new second one stays behind with no bytes.
    EXPECT_THAT(halves(), ElementsAre("previous", ""));
    EXPECT_THAT(names_in("."), ElementsAre("1ST_HALF.DIR", "2ND_HALF.DIR", "MORVALIS.DIR"));
}

TEST_F(Split, AHeaderThatCannotBeReachedAgainIsAWriteError) {
    fail(file_op::seek, EIO);
    EXPECT_EQ(split(fruit.bytes(), "w "), 1);
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));

    // Written under the progress as the progress is, not shown as a message.
    fail(file_op::seek, EIO);
    // The first blank is for the message about the missing configuration file, which at_terminal
    // otherwise supplies.
    type(" \r\r\rw");
    // Stops at the wait that follows the error, while the messages are still on the screen.
    run_until_idle([] { split_main({}); });
    const int writing = scr_rows - 5;
    EXPECT_EQ(row(writing), "Writing...");
    EXPECT_EQ(row(writing + 1), "Error positioning to patch number of files");
    EXPECT_EQ(attribute(writing + 1, 0), attribute(writing, 0));
    EXPECT_EQ(row(writing + 2), "");
    EXPECT_EQ(row(writing + 3), "Error writing output file");
}

class PickScreen : public Split {
protected:
    // Leaves the screen as it is when the keys have been taken.
    void show(const database& input, const std::string& keys) {
        // The routine is left by an exception at the wait, so each call starts the utility afresh
        // with its questions.
        write_file("MORVALIS.DIR", input.bytes());
        type(" \r\r\r" + keys);
        run_until_idle([] { split_main({}); });
    }
};

TEST_F(PickScreen, TheKeysMoveOverColumnsAndPages) {
    // Six columns of 24 make a page of 144.
    const struct {
        int disks;
        const char* keys;
        int reached;
    } cases[] = {
        {60, "{Down}{Right}{Home}", 0},
        {60, "{End}", 23},
        {60, "{Left}{End}", 59},
        {60, "{Right}{Up}{Up}", 46},
        {60, "{Left}{Up}", 59},
        {60, "{Left}{End}{Down}", 48},
        {60, "{Right}{End}{Down}{Down}", 25},
        {60, "{End}{Left}", 47},
        {60, "{End}{Left}{Left}", 23},
        {60, "{End}{Right}{Right}", 23},
        {60, "{Down}{^Right}", 49},
        {60, "{Down}{^Right}{^Left}", 1},
        {60, "{^End}", 59},
        {60, "{End} ", 24},
        {60, "{^End} ", 0},
        {60, "{Down}x\r{Esc}", 1},
        {60, "{Down}{PgUp}", 0},
        {144, "{PgDn}", 143},
        {145, "{^End} ", 0},
        {145, "{^Right}{Right}", 0},
        {145, "{Down}{PgDn}{Down}{Left}", 144},
        {300, "{PgDn}{PgDn}{Down}{PgUp}", 144},
        {300, "{PgDn}{Right}{Down}s\r", 25},
    };
    for (const auto& c : cases) {
        database input;
        // Counts down, so the file holds the names in reverse and only a sorted screen has 1000 +
        // n at position n.
        for (int n = c.disks; n-- > 0;)
            input.disks.push_back({std::to_string(1000 + n)});
        show(input, c.keys);
        // Brings cur_row and cur_col up to date; the name starts at the cursor.
        get_curpos();
        EXPECT_EQ(row(cur_row).substr(cur_col, 4), std::to_string(1000 + c.reached)) << c.keys;
    }
}

TEST_F(PickScreen, MarksStayWithTheirDisksThroughEveryOrder) {
    // The values are large on purpose: 0xF0000000 bytes free is negative as a signed number, and a
    // DOS date in 2060 has 80 in its year bits, or 80 * 512 = 40960, beyond a signed 16-bit
    // number. Two equal dates make the order of ties visible.
    const database input = {{{"DISK 2", 5, dos_date(1990, 1, 1)},
                             {"DISK 10", 0xF0000000, dos_date(1990, 1, 1)},
                             {"DISK 3", 7, dos_date(2060, 1, 1)}}};
    const std::pair<const char*, lines> cases[] = {
        {"", {"DISK 10", "DISK 2", "DISK 3"}},         {"s1\r", {"DISK 10", "DISK 3", "DISK 2"}},
        {"S2\r", {"DISK 3", "DISK 10", "DISK 2"}},     {"s4\r3\r", {"DISK 2", "DISK 3", "DISK 10"}},
        {"s3\rsx\r", {"DISK 10", "DISK 2", "DISK 3"}},
    };
    for (const auto& c : cases) {
        // In the first order DISK 2 is in the second row, so this marks it before any sorting.
        show(input, "{Down} "s + c.first);
        EXPECT_EQ((lines{row(0), row(1), row(2)}), c.second) << c.first;
        // The highlight has to follow the name, not the row it was set in.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(attribute(r, 0), row(r) == "DISK 2" ? hilite_attr : normal_attr);
        EXPECT_THAT(row(24), EndsWith("S - sort, W - write, A - abort"));
    }
}

TEST_F(PickScreen, CopesWithNoDisks) {
    // Marking, moving and sorting have nothing to work on here, and writing still gives two
    // complete files without entries.
    EXPECT_EQ(split(database{}.bytes(), " {End}{Up}{Left}{PgDn}{^End}s1\r w"), 0);
    EXPECT_THAT(halves(), testing::Each(database{}.bytes()));
}

} // namespace
