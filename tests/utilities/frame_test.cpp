/*
 * Holds the three utilities to the same rules for input, failures and file names. EachUtility runs
 * each of them from IN.DIR to OUT.DIR with answers typed ahead, and its parameter carries the
 * messages in which they differ. Its failure check looks at the status, the message, the old
 * output and the directory listing together, so that a half-written or temporary file is noticed.
 * UtilityNames runs them with other arguments and checks which names they offer.
 */
#include "platform/input.h"
#include "tests/utilities/fixture.h"

namespace {

// Each utility set to turn IN.DIR into OUT.DIR, a file that exists already.
struct utility_run {
    // Also the last part of the test's name, through the generator given to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    void (*main)(argument_list);
    std::vector<std::string_view> arguments;
    std::string keys;
    const char* not_a_database;
    const char* read_error;
    // Whether the closing line ** Done ** appears even when the run has failed.
    bool done_after_failure;
};

// GoogleTest uses this to print the parameter; without it the message would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& out, const utility_run& run) {
    return out << run.name;
}

class EachUtility : public UtilityTest, public testing::WithParamInterface<utility_run> {
protected:
    // Only joindb reads this file, but writing it for each utility gives them all the same
    // directory listing.
    EachUtility() { write_file("APPLES.DIR", apples.bytes()); }

    // Runs the utility on the given bytes, over an OUT.DIR whose old content shows whether it was
    // touched. The answers go in as type-ahead because run_program reports script keys that are
    // left over, and an early failure leaves some.
    int run_on(const std::string& input) {
        write_file("IN.DIR", input);
        write_file("OUT.DIR", "previous");
        // A run that fails early does not ask for all of these.
        type_ahead(GetParam().keys);
        const int status = in_script(GetParam().main, GetParam().arguments, "");
        // Takes the answers that were not asked for, or the next run in the same test would read
        // them.
        while (dos_poll_char() >= 0) {
        }
        return status;
    }

    // The assertions return from this function only, so a caller that should stop at the first
    // failure wraps the call in ASSERT_NO_FATAL_FAILURE.
    void expect_failure(const std::string& input, const char* message) {
        ASSERT_EQ(run_on(input), 1);
        ASSERT_THAT(said, HasSubstr(message));
        ASSERT_EQ(said.ends_with("** Done **\n"), GetParam().done_after_failure) << said;
        ASSERT_EQ(read_file("OUT.DIR"), "previous");
        // The exact listing also rules out a temporary file left behind.
        ASSERT_THAT(names_in("."), ElementsAre("APPLES.DIR", "IN.DIR", "OUT.DIR"));
    }
};

INSTANTIATE_TEST_SUITE_P(, EachUtility,
                         testing::Values(utility_run{"halvedb",
                                                     split_main,
                                                     {"*", "IN", "OUT"},
                                                     "\n\ny\nw",
                                                     "Not a MORVALIS database!",
                                                     "Error reading input file",
                                                     false},
                                         utility_run{"joindb",
                                                     merge_main,
                                                     {"*", "APPLES", "IN", "OUT", "-", "-"},
                                                     "y",
                                                     "C:\\IN.DIR is not a MORVALIS database!",
                                                     "Error reading input file C:\\IN.DIR",
                                                     false},
                                         utility_run{"stampid",
                                                     stamp_main,
                                                     {"*", "IN"},
                                                     "OUT.DIR        \ny",
                                                     "Not a MORVALIS database!",
                                                     "Error reading input file",
                                                     true}),
                         [](const auto& test) { return test.param.name; });

TEST_P(EachUtility, CopiesTextsWholeFromAnyLaterRelease) {
    database input = berries;
    input.files[1].texts = long_texts;
    // The first character of a text is its marker. Only a blank means that there is no text; both
    // c and ? come out as C.
    input.files[2].texts = "cany marker\n?but a blank\n";
    EXPECT_EQ(run_on(input.bytes(db_layout::standard, "4.10")), 0);
    EXPECT_THAT(said, EndsWith("** Done **\n"));
    EXPECT_THAT(read_file("OUT.DIR"), AllOf(StartsWith("MORVALIS\n5.34\n"), HasSubstr(long_texts),
                                            HasSubstr("Cany marker\nCbut a blank\n")));
}

TEST_P(EachUtility, RefusesOtherFilesAndRelease1) {
    // Begins like the right first line, so comparing only the first eight characters would accept
    // it.
    expect_failure("MORVALIS is the name\n", GetParam().not_a_database);
    expect_failure(berries.bytes(db_layout::standard, "1.10"),
                   "is a release 1 database.  It must be loaded and resaved by\n");
    EXPECT_THAT(said, HasSubstr("routine can handle.\nBad version\n"));
}

TEST_P(EachUtility, AnInputCutAnywhereIsAReadError) {
    for (const db_layout layout : BOTH_LAYOUTS) {
        const std::string whole = berries.bytes(layout);
        // Starts at 0, the empty file, and ends one byte short of the whole, so each header field,
        // name and text is cut at each of its bytes.
        for (std::size_t size = 0; size < whole.size(); ++size)
            ASSERT_NO_FATAL_FAILURE(expect_failure(whole.substr(0, size), GetParam().read_error))
                << size;
    }
}

TEST_P(EachUtility, ACountOrIndexOutsideItsTableIsAReadError) {
    // Each index is the first one past its table. The input has 2 disks, 3 subdirectories with the
    // root, and 4 files, so 2, 3 and 4 are out of range. For files[3], a member, the subdir field
    // is the index of the file that holds it. Without disks, the remaining entries point into an
    // empty table.
    const std::function<void(database&)> damages[] = {
        [](database& d) { d.subdirs[1].disk = 2; }, [](database& d) { d.files[1].disk = 2; },
        [](database& d) { d.files[1].subdir = 3; }, [](database& d) { d.files[3].subdir = 4; },
        [](database& d) { d.disks.clear(); },
    };
    for (const auto& damage : damages) {
        // The distance from the start of the array is the number of the case in a failure message.
        SCOPED_TRACE(&damage - damages);
        database input = berries;
        damage(input);
        for (const db_layout layout : BOTH_LAYOUTS)
            expect_failure(input.bytes(layout), GetParam().read_error);
    }

    // A count must not be believed before the data bears it out: a request for a million bytes or
    // more fails the test and gets null instead of the memory.
    host.allocate = [](std::size_t bytes) {
        EXPECT_LT(bytes, 1000000u);
        return bytes < 1000000 ? std::malloc(bytes) : nullptr;
    };
    // In the extended layout the two header lines take 9 + 5 = 14 bytes, and the counts of disks,
    // subdirectories and files follow with 4 bytes each, at 14, 18 and 22. The values are the
    // largest signed 32-bit number and the one that is -1 when read as signed.
    for (const std::size_t count_at : {14, 18, 22})
        for (const unsigned count : {0x7FFFFFFFu, 0xFFFFFFFFu})
            expect_failure(berries.bytes(db_layout::extended).replace(count_at, 4, u32(count)),
                           GetParam().read_error);
}

TEST_P(EachUtility, AFailureOfTheDiskLeavesEveryFileAsItWas) {
    const std::pair<file_op, const char*> cases[] = {
        {file_op::read, "Error reading input file"},
        {file_op::write, "Error writing output file"},
        {file_op::sync, "Error closing output file"},
        {file_op::close, "Error closing output file"},
        {file_op::rename, "Error writing output file"},
    };
    // A late failure counts as much as an early one: even when the sync, close or rename fails,
    // the old output has to be there still.
    for (const auto& [op, message] : cases) {
        SCOPED_TRACE(static_cast<int>(op));
        fail(op, EIO);
        expect_failure(berries.bytes(), message);
    }
}

using UtilityNames = UtilityTest;

TEST_F(UtilityNames, ComeFromTheDirectoryTheEnvironmentAndTheCommandLine) {
    const struct {
        program main;
        const char* morvdir;
        std::vector<std::string_view> arguments;
        const char* keys;
        // Names that must appear on a line of their own after a question.
        lines offered;
    } cases[] = {
        {split_main,
         "",
         {},
         "\r\r{Esc}",
         {"C:\\MORVALIS.DIR", "C:\\1ST_HALF.DIR", "C:\\2ND_HALF.DIR"}},
        {split_main,
         "",
         {"CFG", "=", "=", "TWO"},
         "\r\r{Esc}",
         {"C:\\CFG.DIR", "C:\\1ST_HALF.DIR", "C:\\TWO.DIR"}},
        {split_main,
         "A:\\MY.DB",
         {"=", "*"},
         "\r\r{Esc}",
         {"A:\\MY.DB", "A:\\1ST_HALF.DB", "A:\\2ND_HALF.DB"}},
        {merge_main, "", {}, "{Esc}", {"C:\\.DIR"}},
        {merge_main, "A:\\MY.DB", {"*", "*"}, "\r{Esc}", {"A:\\MY.DB", "A:\\MERGED.DIR"}},
        {stamp_main, "", {}, "\r{Esc}", {"C:\\MORVALIS.DIR", "C:\\ID-ADDED.DIR"}},
        {stamp_main, "", {"*", "A:MY.DB"}, "{Esc}", {"A:\\ID-ADDED.DB"}},
    };
    // The inputs that the cases accept with Enter. MY.DB is on A:, so it does not show in the
    // listing of C: below.
    for (const fs::path& name :
         {drive('A') / "MY.DB", fs::path("CFG.DIR"), fs::path("MORVALIS.DIR")})
        write_file(name, apples.bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        setenv("MORVDIR", c.morvdir, 1);
        // Esc at the last question gives status 1. The Enters before it accept the earlier names,
        // so each name in offered has been on the screen by then.
        EXPECT_EQ(at_terminal(c.main, c.arguments, c.keys), 1);
        for (const std::string& name : c.offered)
            EXPECT_THAT(said, HasSubstr(":\n" + name + '\n'));
        EXPECT_THAT(names_in("."), ElementsAre("CFG.DIR", "MORVALIS.DIR"));
    }
}

TEST_F(UtilityNames, OneTooManyIsIgnoredButOneTooLongEndsTheRun) {
    write_file("B.DIR", apples.bytes());
    EXPECT_EQ(in_script(stamp_main, {"A", "B", "C"}, "\n"), 0);
    EXPECT_THAT(said, HasSubstr("Extra command line parameter(s) starting with Cignored\n"));

    const std::string too_long(70, 'x');
    EXPECT_EQ(in_script(merge_main, {"*", "B", "B", too_long, "-", "-"}, ""), 1);
    // ID-ADDED.DIR comes from the first run; the second has added nothing.
    EXPECT_THAT(names_in("."), ElementsAre("B.DIR", "ID-ADDED.DIR"));
}

} // namespace
