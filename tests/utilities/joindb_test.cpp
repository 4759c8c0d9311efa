/*
 * Runs merge_main on small databases built in memory and compares its output bytes, exit status
 * and messages with what is expected. give lays down both inputs and clears the output, and join
 * runs the merge on them with scripted keys. Tests that need other arguments or a terminal call
 * in_script or at_terminal themselves.
 */
#include "console/callbacks.h"
#include "tests/utilities/fixture.h"

namespace {

class Join : public UtilityTest {
protected:
    // MERGED.DIR has to go, or a run that wrote nothing could pass on the output of the one
    // before.
    static void give(const std::string& first, const std::string& second) {
        write_file("ONE.DIR", first);
        write_file("TWO.DIR", second);
        fs::remove("MERGED.DIR");
    }
    // The default keys are two Enters; with a category as fifth argument one is enough.
    int join(std::string_view keys = "\n\n") {
        return in_script(merge_main, {"*", "ONE", "TWO", "*"}, keys);
    }
};

TEST_F(Join, NumbersTheSecondInputOnFromTheFirstInAnyMixOfLayouts) {
    for (const db_layout first : BOTH_LAYOUTS) {
        for (const db_layout second : BOTH_LAYOUTS) {
            give(apples.bytes(first), berries.bytes(second));
            EXPECT_EQ(join(), 0);
            EXPECT_EQ(read_file("MERGED.DIR"), fruit.bytes());
        }
    }
    EXPECT_THAT(loaded("MERGED.DIR"),
                ElementsAre("APPLE:Root:ROOT.TXT", "APPLE:\\A:A.ZIP #packed",
                            "APPLE:\\A:A.ZIP/IN.A", "BERRY:Root:.ID =the disk", "BERRY:\\B:B.TXT",
                            "CHERRY:\\C:C.ZIP", "CHERRY:\\C:C.ZIP/IN.C =note #kind"));

    // An empty input on either side adds nothing to the numbers of the other, so fruit comes
    // through unchanged.
    for (const auto& [first, second] : {std::pair{database{}, fruit}, {fruit, database{}}}) {
        give(first.bytes(), second.bytes());
        join();
        EXPECT_EQ(read_file("MERGED.DIR"), fruit.bytes());
    }
}

TEST_F(Join, AsksBeforeTwoStandardInputsBecomeAnExtendedOutput) {
    const char* const question = "will require Morvalis/Extended, is this acceptable:";
    // With its own root and the two records of the other input, 16383 subdirectories.
    database wide = {{{"WIDE"}}, {16380, {0, "\\D"}}};
    give(apples.bytes(), wide.bytes());
    EXPECT_EQ(join(), 0);
    EXPECT_THAT(read_file("MERGED.DIR"), StartsWith("MORVALIS\n"));

    // One more record makes 1 + 16381 + 2 = 16384 subdirectories, and now the question comes.
    wide.subdirs.push_back({0, "\\D"});
    give(apples.bytes(), wide.bytes());
    EXPECT_EQ(join("n"), 1);
    EXPECT_THAT(said, AllOf(HasSubstr(question), HasSubstr("** Done **")));
    EXPECT_FALSE(fs::exists("MERGED.DIR"));

    database both = apples;
    both.disks.push_back({"WIDE"});
    both.subdirs.resize(16382, {1, "\\D"});
    // The inputs are still those of the refused run. The y answers the question, the Enters what
    // follows it.
    EXPECT_EQ(join("y\n\n"), 0);
    EXPECT_TRUE(read_file("MERGED.DIR") == both.bytes(db_layout::extended));

    // The same total raises no question when an input is extended already.
    give(apples.bytes(db_layout::extended), wide.bytes());
    EXPECT_EQ(join(), 0);
    EXPECT_THAT(said, Not(HasSubstr(question)));
}

TEST_F(Join, ACommonCategoryGoesToTheEntriesWithoutOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"old stuff", "old stuff"},
        {"-", ""},
        {"two\r\nlines", "two  lines"},
        {"caf\xC3\xA9", "caf\x82"},
        {std::string(300, 'k'), std::string(254, 'k')},
    };
    for (const auto& [given, stored] : cases) {
        database expected = fruit;
        // Entries 0 and 2 are those of apples without a category; the entries of berries get none
        // here. For "-" the C mark is still written, with nothing after it.
        expected.files[0].texts = expected.files[2].texts = " C" + stored + '\n';
        give(apples.bytes(), berries.bytes());
        EXPECT_EQ(in_script(merge_main, {"*", "ONE", "TWO", "*", given}, "\n"), 0);
        EXPECT_EQ(read_file("MERGED.DIR"), expected.bytes());
    }
}

TEST_F(Join, AsksForWhatTheCommandLineLeavesOutWithTheUsersSettings) {
    give(apples.bytes(), berries.bytes());
    max_category = 4;
    run(putconf, "\r");
    // Back to 64, so that "Swee" below can only come from the 4 in the saved configuration.
    max_category = 64;
    // With a configuration file, the first blank is typed into the name.
    EXPECT_EQ(at_terminal(merge_main, {},
                          "{^End}\r one.dir\r{^End}two.dir\r{^End}\r one.dir\ry{Esc}Sweet\r"),
              0);
    for (const char* text :
         {"Need a file name!", "ONE.DIR: 1 disks, 2 subdirectories, 3 files\n",
          "Need an output file name", "existing categories will not be overwritten", "** Done **"})
        EXPECT_THAT(said, HasSubstr(text));
    // The output has taken the place of the first input.
    EXPECT_THAT(loaded("ONE.DIR"),
                testing::IsSupersetOf({"APPLE:Root:ROOT.TXT", "BERRY:\\B:B.TXT #Swee"}));
}

TEST_F(Join, ReportsEachRepeatedDiskNameOnceAndKeepsTheDisks) {
    const database first = {{{"B"}, {"A"}, {"C\033[2J"}, {"A"}}};
    const database second = {{{"C\033[2J"}, {"A"}, {"b"}}};
    give(first.bytes(), second.bytes());
    EXPECT_EQ(join(), 0);
    // A occurs three times and the C name twice, yet each gets one line, padded to 11 characters.
    // B and b count as different, and the escape byte comes out as an arrow.
    EXPECT_EQ(standard_error, "Error: duplicate volume name A          \n"
                              "Error: duplicate volume name C\u2190[2J      \n\n");
    database all = first;
    all.disks.insert(all.disks.end(), second.disks.begin(), second.disks.end());
    EXPECT_EQ(read_file("MERGED.DIR"), all.bytes());

    // The names are the one thing that it can do without.
    give(first.bytes(), second.bytes());
    // Four disks and three make a request for 7 names, and only a request of that size fails.
    host.allocate = [](std::size_t bytes) {
        return bytes == 7 * sizeof(disk_name) ? nullptr : std::malloc(bytes);
    };
    EXPECT_EQ(join(), 0);
    EXPECT_EQ(standard_error,
              "Warning, not enough memory to do check for duplicate volume names\n\n");
    EXPECT_EQ(read_file("MERGED.DIR"), all.bytes());
}

TEST_F(Join, AFileThatCannotBeOpenedEndsTheRun) {
    // A missing input ends with its message alone, a refused output with "** Done **" as well.
    EXPECT_EQ(join(""), 1);
    EXPECT_EQ(said, "Can't open file C:\\ONE.DIR\n\n");
    give(apples.bytes(), berries.bytes());
    fail(file_op::create, EACCES);
    EXPECT_EQ(join(""), 1);
    EXPECT_EQ(said, "Can't open output file C:\\MERGED.DIR\n\n** Done **\n");
}

} // namespace
