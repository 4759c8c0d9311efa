/*
 * Runs stamp_main and checks where it puts .ID entries and how it moves the indexes of members
 * along with them. stamp writes the input under the default name, clears the default output and
 * runs with a single Enter. The later tests cover prompts at a terminal, failures that must leave
 * no new file behind, and the largest counts.
 */
#include "tests/utilities/fixture.h"

namespace {

class Stamp : public UtilityTest {
protected:
    // An output left from before would need an answer too; the test that keeps one adds a y to the
    // keys.
    int stamp(const std::string& input) {
        write_file("MORVALIS.DIR", input);
        fs::remove("ID-ADDED.DIR");
        return in_script(stamp_main, {"*", "*"}, "\n");
    }
};

TEST_F(Stamp, PutsAnIdEntryBeforeEachDiskAndSubdirectoryThatLacksOne) {
    using files = std::vector<database::file>;
    // Input and expected output. An entry in a subdirectory also brings its disk an .ID in the
    // root, as in the second case, but a disk or subdirectory that holds nothing gets none. In the
    // fifth case M.X names its archive by index: two new entries move A.ZIP from 2 to 4, so the 2
    // has to become 4. A DUMMY_EN.TRY at the head of its place turns into the .ID and keeps its
    // texts; a second one stays.
    const std::pair<files, files> cases[] = {
        {{{"A.X", 0, 0}, {"B.X", 0, 0}}, {{".ID", 0, 0}, {"A.X", 0, 0}, {"B.X", 0, 0}}},
        // The first disk and its subdirectory hold nothing.
        {{{"A.X", 1, 2}, {"B.X", 1, 2}},
         {{".ID", 1, 0}, {".ID", 1, 2}, {"A.X", 1, 2}, {"B.X", 1, 2}}},
        {{{"A.X", 0, 0}, {".ID", 0, 1}, {"B.X", 0, 1}},
         {{".ID", 0, 0}, {"A.X", 0, 0}, {".ID", 0, 1}, {"B.X", 0, 1}}},
        {{{"DUMMY_EN.TRY", 0, 0, !MEMBER, "Cnote\n "}, {"DUMMY_EN.TRY", 0, 0}},
         {{".ID", 0, 0, !MEMBER, "Cnote\n ", false}, {"DUMMY_EN.TRY", 0, 0}}},
        // A member's index looks like that of another subdirectory.
        {{{"A.X", 0, 0}, {"B.X", 0, 0}, {"A.ZIP", 0, 1}, {"M.X", 0, 2, MEMBER}, {"C.X", 0, 1}},
         {{".ID", 0, 0},
          {"A.X", 0, 0},
          {"B.X", 0, 0},
          {".ID", 0, 1},
          {"A.ZIP", 0, 1},
          {"M.X", 0, 4, MEMBER},
          {"C.X", 0, 1}}},
        // A first record that says it is a member is still taken for what its name says.
        {{{".X", 0, 0, MEMBER}}, {{".X", 0, 0, MEMBER}}},
        {{{"DUMMY_EN.TRY", 0, 0, MEMBER}}, {{".ID", 0, 0, MEMBER, "  ", false}}},
    };
    for (const auto& c : cases) {
        // c must stay a reference: its distance from the start of the array is the case number
        // that a failure prints.
        SCOPED_TRACE(&c - cases);
        for (const db_layout layout : BOTH_LAYOUTS) {
            const std::string expected =
                database{berries.disks, berries.subdirs, c.second}.bytes(layout);
            EXPECT_EQ(stamp(database{berries.disks, berries.subdirs, c.first}.bytes(layout)), 0);
            EXPECT_EQ(read_file("ID-ADDED.DIR"), expected);

            // A second pass over its own output must add nothing.
            EXPECT_EQ(stamp(expected), 0);
            EXPECT_EQ(read_file("ID-ADDED.DIR"), expected);
            EXPECT_EQ(standard_output, "** Done **\n");
        }
    }
}

TEST_F(Stamp, AsksAgainUntilItHasAnInputAndAnOutput) {
    write_file("HERE.DIR", apples.bytes());
    // GONE.DIR does not open, NO\WAY cannot be made, and n turns down the first offer to replace
    // HERE.DIR. The y then lets the output replace its own input.
    EXPECT_EQ(at_terminal(stamp_main, {"*", "GONE"},
                          "{^End}HERE.DIR\r{^End}NO\\WAY\r{^End}HERE.DIR\rn{^End}HERE.DIR\ry"),
              0);
    for (const char* text :
         {"Can't open file C:\\GONE.DIR\n", "1 disks, 2 subdirectories, 3 files\n",
          "Can't open output file NO\\WAY\n", "2 .ID entries made\n** Done **"})
        EXPECT_THAT(said, HasSubstr(text));
    EXPECT_THAT(loaded("HERE.DIR"),
                ElementsAre("APPLE:Root:.ID", "APPLE:Root:ROOT.TXT", "APPLE:\\A:.ID",
                            "APPLE:\\A:A.ZIP #packed", "APPLE:\\A:A.ZIP/IN.A"));
}

TEST_F(Stamp, EndsAFailureAsAlwaysAndStillWithStatus1) {
    write_file("MORVALIS.DIR", berries.bytes(db_layout::standard, "1.10"));
    // A key for each message.
    EXPECT_EQ(at_terminal(stamp_main, {"*", "*"}, "ab"), 1);
    EXPECT_THAT(said, AllOf(HasSubstr("any MORVALIS 2.xx or 3.xx version to convert it to a form "
                                      "which this\nroutine can handle.\n"),
                            HasSubstr("\nBad version - hit any key\n"), EndsWith("** Done **\n")));

    // The seek fails when the header is to be rewritten, after the records have been written.
    fail(file_op::seek, EIO);
    EXPECT_EQ(stamp(apples.bytes()), 1);
    EXPECT_THAT(said, EndsWith("Error positioning to patch number of files\n"
                               "Error writing output file\n\n** Done **\n"));
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));

    // The permissions of the output it replaces are a part of it, as its bytes are.
    write_file("ID-ADDED.DIR", "previous");
    ASSERT_EQ(chmod("ID-ADDED.DIR", 0644), 0);
    // A refused mode is told as a write error, not as a close error, and the old output survives
    // it.
    fail(file_op::set_mode, EPERM);
    EXPECT_EQ(in_script(stamp_main, {"*", "*"}, "\ny"), 1);
    EXPECT_THAT(said, EndsWith("Error writing output file\n\n** Done **\n"));
    EXPECT_EQ(read_file("ID-ADDED.DIR"), "previous");
    EXPECT_THAT(names_in("."), ElementsAre("ID-ADDED.DIR", "MORVALIS.DIR"));
}

TEST_F(Stamp, OnlyTheExtendedLayoutMayGrowBeyond15Bits) {
    // The one .ID makes 32767 entries, which still fit; the file added next makes 32768.
    database full = {{{"FULL"}}, {}, {32766, {"A.X", 0, 0}}};
    EXPECT_EQ(stamp(full.bytes()), 0);
    full.files.push_back({"A.X", 0, 0});
    EXPECT_EQ(stamp(full.bytes()), 1);
    EXPECT_THAT(said, HasSubstr("32768 entries are too many"));
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.DIR"));

    // The root gets an .ID too, though it holds no file: 70001 + 70000 files = 140001, the count
    // at offset 22 of the header.
    database deep = {{{"DEEP"}}, {70000, {0, "\\D"}}};
    for (unsigned subdir = 1; subdir <= 70000; ++subdir)
        deep.files.push_back({"A.X", 0, subdir});
    EXPECT_EQ(stamp(deep.bytes(db_layout::extended)), 0);
    EXPECT_THAT(said, HasSubstr("70001 .ID entries made"));
    EXPECT_EQ(read_file("ID-ADDED.DIR").substr(22, 4), u32(140001));
}

} // namespace
