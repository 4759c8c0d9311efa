/*
 * Runs listings from typed keys and compares what reaches a file, the screen or a printer with the
 * text expected. type() queues keys and then() queues checks; nothing happens until run() starts
 * the command, so a check sees the screen as it stands once the keys before it are used up.
 * Layout, paper and printer settings are globals, so a test sets them before the listing that is
 * to use them. File output goes to Out.txt, where a file left from an earlier listing brings up
 * one more question and so changes which keys are needed.
 */
#include "catalog/reports/listing.h"
#include "catalog/reports/output.h"
#include "catalog/storage/configfile.h"
#include "console/display.h"
#include "console/text.h"
#include "tests/catalog/reports/fixture.h"

namespace {

// Each test starts from a single disk without entries, which is disk_table[0].
class Listing : public ReportTest {
protected:
    Listing() { add_disk("DISK 1"); }

    // The order of the calls matters: an entry belongs to the subdirectory added last, and a
    // member to the archive added just before it. The first add_id() therefore becomes the volume
    // label line, the second the Subdirectory line for \SUB. A.B occurs twice, with 1234567 bytes
    // in the root and with the default 100 inside PACK.ZIP, which gives the tests of duplicates a
    // pair to find.
    static void add_sample() {
        add_id("the disk");
        add_file("A.B",
                 {.size = 1234567, .date = dos_date(2005, 12, 31), .time = dos_time(23, 59, 58)});
        add_subdir("\\SUB");
        add_id();
        add_file("PACK.ZIP", {.category = "arc"});
        add_member("A.B", {.comment = "note", .category = "cat"});
    }

    // Selects everything; the keys go on with the answer to the sort dialog.
    std::string list(const std::string& keys) {
        return run([] { find_files(LIST_SELECT_AND_SORT); }, '\r' + keys);
    }
    // Removes the old file first, since the question whether to overwrite it would swallow one of
    // the keys and shift the rest. The text comes back with its \r\n line ends.
    std::string written(const std::string& keys) {
        fs::remove("Out.txt");
        list(keys);
        return read_file("Out.txt");
    }
    // The n declines the page titles, which leaves the bare entry lines without form feeds.
    // Carriage returns are taken out so that expected texts can use plain \n.
    std::string body() {
        return std::regex_replace(written("\rdOut.txt\rn"), std::regex("\r"), "");
    }
};

TEST_F(Listing, TheDefaultLayout) {
    add_sample();
    // The title drops the directory and uses capitals, so this path appears as DISKS.DIR.
    db_name = "C:/data/Disks.dir";
    // A year is printed with two places padded by a blank: 2005 comes out as the 5 in 12/31/ 5.
    // For a member the archive name stands before its category and comment.
    EXPECT_EQ(
        written("\rdOut.txt\r\r"),
        with_cr(
            "\n\n\n"
            "DISKS.DIR File Listing  3/15/95                                           page 1\n"
            "  File name     Size     Last updated     Disk volume Subdirectory\n"
            "Volume label                              DISK 1       Root  the disk\n"
            "A        B   1234567  12/31/ 5  23:59:58  DISK 1       Root\n"
            "Subdirectory                              DISK 1       \\SUB\n"
            "PACK     ZIP     100  10/ 9/94   8:05:06  DISK 1       \\SUB  arc\n"
            "A        B       100  10/ 9/94   8:05:06  DISK 1       \\SUB  PACK.ZIP  cat  note\n"
            "\f"));
}

TEST_F(Listing, OtherStylesMarginsAndGroups) {
    add_sample();
    // These switches all show in the text below: 1,234,567 with separators, a star on the second
    // A.B, the comment ahead of the category, blank lines that set entries apart, and one empty
    // line above the title.
    name_style = thousands_sep = print_dup = comments_first = blank_between = blank_after =
        opt_top_margin = stable_sort = 1;
    print_seconds = print_volume = print_subdir = 0;
    // The style reaches the title as well as the entries: 15-Mar-95 above, 31-Dec- 5 below.
    date_style = DATE_MONTH_NAME;
    set_date_order();
    // The value 3 puts the archive name in square brackets and the 1 below puts the comment in
    // round ones, while the category stays bare.
    arc_delim = 3;
    text_delim = 1;
    opt_left_margin = 2;
    EXPECT_EQ(
        written("2\rdOut.txt\ryy\r"),
        with_cr("\n"
                "  MORVALIS.DIR File Listing 15-Mar-95                                     page 1\n"
                "\n"
                "    File name        Size    Last updated  \n"
                "\n"
                "  Volume label DISK 1                        (the disk)\n"
                "  Subdirectory \\SUB\n"
                "\n"
                "  A.B           1,234,567  31-Dec- 5  23:59\n"
                "  A.B         *       100   9-Oct-94   8:05  [PACK.ZIP]  (note)  cat\n"
                "\n"
                "  PACK.ZIP            100   9-Oct-94   8:05  arc\n"
                "\f"));
}

TEST_F(Listing, TextsWrapOrAreCut) {
    // The page is 30 columns wide and the name takes 14, so 16 are left for text on the first
    // line: "sixteen fit here" just fits. With an indent of 3, "last blank that fits on" ends in
    // column 26 and " each" would need 31, so it moves down. A word too long for any line starts
    // on a fresh one and is split after 30 characters. Text beyond lines_allowed is dropped, and
    // an indent wider than the page leaves only the first line, cut at 16 characters.
    const struct {
        word lines_allowed, indent, width, new_line;
        const char* category;
        std::string comment;
        const char* expected;
    } cases[] = {
        {2, 0, 0, 0, "", "sixteen fit here", "A        B    sixteen fit here\n"},
        {2, 3, 0, 0, "", "wraps at the last blank that fits on each of its lines",
         "A        B    wraps at the\n   last blank that fits on\n   each of its lines\n"},
        {1, 0, 0, 0, "", "one two three four five six seven eight nine ten",
         "A        B    one two three\nfour five six seven eight nine\n"},
        {2, 0, 0, 0, "", "abcdefghijklmnopqrstuvwxyz0123456789",
         "A        B    \nabcdefghijklmnopqrstuvwxyz0123\n456789\n"},
        {0, 0, 0, 0, "", "no line is left to go on in", "A        B    no line is left\n"},
        {2, 2, 0, 1, "cat", "comment", "A        B    \n  cat  \n  comment\n"},
        {2, 0, 5, 0, "category", "x", "A        B    categ  x\n"},
        {2, 0, 5, 0, "", "x", "A        B           x\n"},
        {2, 100, 0, 0, "", "an indentation wider than the page",
         "A        B    an indentation w\n"},
        {2, 0, 0, 0, "", "a\fb\1c", "A        B    a b c\n"},
    };
    names_only();
    opt_paper_width = 30;
    // The reference is used through the whole loop, so no further file may be added while it runs:
    // the table behind it could move.
    filerec& entry = add_file("A.B");
    for (const auto& c : cases) {
        max_wrap = c.lines_allowed;
        wrap_indent = c.indent;
        // A width of 5 cuts "category" to "categ" and also reserves its column when the category
        // is empty, so the comment x starts in the same place in both cases.
        width_text = c.width;
        text_newline = c.new_line;
        ASSERT_TRUE(set_text(entry.category, c.category) && set_text(entry.comment, c.comment));
        // The pointer difference prints the index of the case that failed.
        EXPECT_EQ(body(), c.expected) << &c - cases;
    }
}

// The path has 254 characters, the category 254 and the comment 1023. At 100 columns these need at
// least 16 lines, which with title, heading and margins is more than the 20 lines of paper hold.
TEST_F(Listing, TheLongestEntryComesOutWholeThoughTallerThanAPage) {
    const std::string path = '\\' + std::string(253, 'P');
    add_subdir(path);
    add_file("PACK.ZIP");
    add_member("A.B", {.comment = std::string(1023, 'c'), .category = std::string(254, 'k')});
    opt_paper_width = 100;
    opt_paper_length = 20;
    max_wrap = 20;
    const std::string text = written("\rdOut.txt\r\r");
    // Page one ends before the member and page two takes all of it, however long, so there is no
    // third form feed.
    EXPECT_EQ(std::ranges::count(text, '\f'), 2);
    // Blanks and line ends are removed because wrapping puts them in arbitrary places. A title or
    // form feed in the middle of the entry, or one lost character, would still break the match.
    EXPECT_THAT(
        std::regex_replace(text, std::regex("[ \r\n]"), ""),
        EndsWith(path + "PACK.ZIP" + std::string(254, 'k') + std::string(1023, 'c') + '\f'));
}

// Of 7 lines the margins take 1 and 2, which leaves 4: title, heading and two entries. Three files
// thus need two pages.
TEST_F(Listing, PagesAreFedByFormFeedsOrByLines) {
    add_numbered(3);
    names_only();
    // At 40 columns the title is too long, and the date gives way rather than the page number:
    // 3/15/95 is cut to 3/15/9.
    opt_paper_width = 40;
    opt_paper_length = 7;
    opt_top_margin = 1;
    opt_bottom_margin = 2;
    const std::string first =
        "\nMORVALIS.DIR File Listing  3/15/9 page 1\n  File name \nF100\nF101\n";
    const std::string second = "\nMORVALIS.DIR File Listing  3/15/9 page 2\n  File name \nF102\n";
    EXPECT_EQ(written("\rdOut.txt\r\r"), with_cr(first + '\f' + second + '\f'));
    // Without form feeds the bottom margin is written as two empty lines to reach the next sheet.
    // Nothing follows the last page.
    opt_form_feeds = 0;
    EXPECT_EQ(written("\rdOut.txt\r\r"), with_cr(first + "\n\n" + second));
}

TEST_F(Listing, APageWithoutRoomIsRefusedBeforeTheFileIsTouched) {
    add_numbered(1);
    write_file("Out.txt", "previous");
    opt_paper_length = 11;
    // The y agrees to overwrite the file, yet the layout is checked before the file is opened, so
    // its old contents survive.
    EXPECT_THAT(list("\rdOut.txt\ry\r "), HasSubstr("The margins leave no room on the page"));
    // The length goes back to 66 so that the second refusal can come only from the left margin.
    opt_paper_length = 66;
    opt_left_margin = 80;
    EXPECT_THAT(list("\rdOut.txt\ry\ry "), HasSubstr("The margins leave no room on the page"));
    EXPECT_EQ(read_file("Out.txt"), "previous");
}

TEST_F(Listing, OutputThatFailsIsReported) {
    add_numbered(500);
    // Both of the first two rows fail to create the file, but the error code decides the message:
    // a read-only file system is reported like an offline printer, a denied permission with the
    // name of the file.
    const struct {
        file_op op;
        int error;
        int successes;
        const char* message;
    } cases[] = {
        {file_op::create, EROFS, 0,
         "Can't write, check for disk write protection or printer offline"},
        {file_op::create, EACCES, 0, "Unable to open Out.txt for output"},
        {file_op::write, ENOSPC, 1, "Output error (full disk?)"},
        {file_op::close, EIO, 0, "Output error (full disk?)"},
    };
    for (const auto& c : cases) {
        fs::remove("Out.txt");
        fail(c.op, c.error, c.successes);
        EXPECT_THAT(list("\r\rd\rOut.txt\r\r "), HasSubstr(c.message));
        // After a failure the stream must be given up, or the next listing would start with one
        // still open.
        EXPECT_FALSE(out_stream);
    }
}

// Also for the superuser, a file made read-only stays as it is: neither a link that takes the
// name of an existing file after the question to overwrite it, nor a printer's port, writes it.
TEST_F(Listing, AFileMadeReadOnlyIsNeverWritten) {
    add_numbered(1);
    const fs::path kept = scratch / "kept";
    write_file(kept, "kept");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_file("Out.txt", "previous");
    // The hook runs inside the creation of Out.txt, after the user has agreed to overwrite it, and
    // swaps the file for a link to the read-only one. The old name has to go first because a link
    // can't be made over an existing file. The symlink test keeps the hook from repeating the
    // swap.
    fault = [&](file_op op, const std::string& path) {
        if (op == file_op::create && path.ends_with("/Out.txt") && !fs::is_symlink(path)) {
            fs::remove(path);
            fs::create_symlink(kept, path);
        }
        return 0;
    };
    EXPECT_THAT(list("\r\rd\rOut.txt\ry\r "),
                AllOf(HasSubstr("File Out.txt already exists, OK to overwrite it (Y/N)? Y"),
                      HasSubstr("Unable to open Out.txt for output")));
    // The hook holds references to locals of this test and must not act on the printer part that
    // follows.
    fault = nullptr;
    EXPECT_EQ(read_file(kept), "kept");

    // The variable says where port 2 leads, here straight to the read-only file.
    setenv("MRVPORT_LPT2", kept.c_str(), 1);
    printer_port = 2;
    EXPECT_THAT(list("\rp "),
                HasSubstr("Can't write, check for disk write protection or printer offline"));
    EXPECT_EQ(read_file(kept), "kept");
}

TEST_F(Listing, ThePagerGoesBothWays) {
    // A screen of 25 rows has room for title, heading, 22 entries and the prompt, so F100 to F121
    // fill one page and no pager appears.
    add_numbered(22);
    EXPECT_THAT(
        list("\rs "),
        HasSubstr(
            "F121             100  10/ 9/94   8:05:06  DISK 1       Root\nHit any key to return to menu..."));

    // The first entry of the second page is a duplicate of the last of the first.
    add_file("F121");
    // Numbering begins at F100 again. The second page starts with the extra F121 and holds 21 more
    // entries, F100 to F120, so the third page starts with another F121. That one has no star,
    // because an entry is marked only when it equals the one directly before it, even across a
    // page break.
    add_numbered(30);
    print_dup = 1;
    const auto expect_page = [&](const char* keys, int page, const char* top, const char* prompt) {
        type(keys);
        // The values are captured by copy, as the check runs long after expect_page has returned.
        then([=] {
            EXPECT_THAT(row(0), EndsWith(" page " + std::to_string(page))) << keys;
            EXPECT_THAT(row(2), StartsWith(top)) << keys;
            EXPECT_EQ(row(24), prompt + " or Q for menu---"s) << keys;
        });
    };
    // Keys that don't apply are ignored: PgUp and x leave the first page in place, and further
    // down the second of two PgDn stays on the last page.
    expect_page("\r\rs{PgUp}x", 1, "F100         ", "---Top: PgDn");
    expect_page("{PgDn}", 2, "F121        *", "---PgUp/PgDn");
    expect_page("{PgDn}{PgDn}", 3, "F121         ", "---End: PgUp");
    expect_page("{PgUp}", 2, "F121        *", "---PgUp/PgDn");
    expect_page("{PgUp}", 1, "F100         ", "---Top: PgDn");
    expect_page("{PgDn}{PgDn}{Home}", 1, "F100         ", "---Top: PgDn");
    run([] { find_files(LIST_SELECT_AND_SORT); }, "q");
}

// A key that comes with the change of size is not lost: the next page fits a terminal made
// smaller, title and all, and paging back finds the pages as they were drawn at the new size: 22
// entries to a page of 25 rows, 21 to one of 24.
TEST_F(Listing, PagesFitATerminalShrunkBetweenThem) {
    add_numbered(60);
    type("pp\r\rs");
    // The size changes while the first page waits, and the PgDn queued next arrives together with
    // that change.
    then([this] {
        EXPECT_THAT(row(24), StartsWith("---Top: PgDn"));
        resize_now(SMALLEST_SCREEN);
    });
    const auto expect_page = [&](const char* keys, int page, const char* top) {
        type(keys);
        then([=] {
            EXPECT_EQ(video_size(), SMALLEST_SCREEN) << keys;
            EXPECT_THAT(row(0), AllOf(StartsWith("MORVALIS.DIR File Listing"),
                                      EndsWith(" page " + std::to_string(page))))
                << keys;
            EXPECT_THAT(row(2), StartsWith(top)) << keys;
            EXPECT_THAT(row(23), EndsWith(" or Q for menu---")) << keys;
        });
    };
    // The first page was drawn with 22 entries, F100 to F121, so the second starts at F122
    // although it is shorter itself.
    expect_page("{PgDn}", 2, "F122 ");
    expect_page("{PgUp}", 1, "F100 ");
    // Going back has redrawn page one with 21 entries, F100 to F120. Pages two and three now start
    // at F121 and F142, and PgUp returns to F121.
    expect_page("{PgDn}{PgDn}{PgUp}", 2, "F121 ");
    run([] { run_until_idle([] { menu_run(main_menu, false); }); }, "q");
}

// A page that waits while the terminal changes size is laid out again at once from its first
// entry, at the new length, and paging on and back goes by the pages as they are then drawn.
TEST_F(Listing, APageIsLaidOutAgainFromItsFirstEntryWhenTheTerminalChangesSize) {
    add_numbered(60);
    const auto expect_page = [&](int page, const char* top, const char* prompt, int height) {
        then([=] {
            EXPECT_EQ(video_size().rows, height);
            EXPECT_THAT(row(0), AllOf(StartsWith("MORVALIS.DIR File Listing"),
                                      EndsWith(" page " + std::to_string(page))));
            EXPECT_THAT(row(2), StartsWith(top));
            EXPECT_EQ(row(height - 1), prompt + " or Q for menu---"s);
        });
    };
    type("pp\r\rs{PgDn}");
    expect_page(2, "F122 ", "---PgUp/PgDn", 25);
    resize(SMALLEST_SCREEN);
    // The top entry stays F122 and the page now ends at F142, which is why the next one starts at
    // F143.
    expect_page(2, "F122 ", "---PgUp/PgDn", 24);
    type("{PgDn}");
    expect_page(3, "F143 ", "---End: PgUp", 24);
    type("{PgUp}{PgUp}");
    expect_page(1, "F100 ", "---Top: PgDn", 24);
    type("{PgDn}");
    expect_page(2, "F121 ", "---PgUp/PgDn", 24);
    // A much larger terminal still gives a page of 25 rows. Page two keeps F121 on top and with 22
    // entries ends at F142, so page three again starts at F143.
    resize({60, 140});
    expect_page(2, "F121 ", "---PgUp/PgDn", 25);
    type("{PgDn}");
    expect_page(3, "F143 ", "---End: PgUp", 25);
    resize(SMALLEST_SCREEN);
    expect_page(3, "F143 ", "---End: PgUp", 24);
    run([] { run_until_idle([] { menu_run(main_menu, false); }); }, "q");
}

// What fitted one page before gets the pager when the terminal shrinks while it waits.
TEST_F(Listing, AListingOfOnePageThatNoLongerFitsGetsThePager) {
    add_numbered(22);
    type("\r\rs");
    then([] { EXPECT_EQ(row(24), "Hit any key to return to menu..."); });
    resize(SMALLEST_SCREEN);
    then([] {
        EXPECT_THAT(row(0), EndsWith(" page 1"));
        // Only 21 entries fit in 24 rows, so F120 is the last on row 22 and F121 moves to a second
        // page.
        EXPECT_THAT(row(22), StartsWith("F120 "));
        EXPECT_EQ(row(23), "---Top: PgDn or Q for menu---");
    });
    type("{PgDn}");
    then([] {
        EXPECT_THAT(row(2), StartsWith("F121 "));
        EXPECT_EQ(row(23), "---End: PgUp or Q for menu---");
    });
    run([] { find_files(LIST_SELECT_AND_SORT); }, "q");
}

TEST_F(Listing, CanBePausedAndAborted) {
    add_numbered(5);
    names_only();
    // The keys in ahead are put in just after the file name, so they already wait when the listing
    // starts. The n then declines the titles, and answer serves the question that the interruption
    // brings up.
    const auto interrupted = [&](const char* ahead, const char* answer) {
        fs::remove("Out.txt");
        type("\r\rdOut.txt\r");
        then([=, this] { type_ahead(ahead); });
        run([] { find_files(LIST_SELECT_AND_SORT); }, "n"s + answer);
        return read_file("Out.txt");
    };
    // The first ^S holds the output after F100, the second lets one more line through, and ^C asks
    // whether to stop. What was written before the y stays in the file.
    EXPECT_EQ(interrupted("{^S}{^S}{^C}", "y"), "F100\r\nF101\r\n");
    // Answering n resumes the listing, and none of the five lines is lost.
    EXPECT_EQ(split(interrupted("{Esc}", "n")).size(), 5u);
    EXPECT_EQ(interrupted("{^S}", "{Esc}y"), "F100\r\n");
}

TEST_F(Listing, EachKindHasItsOwnQuestionsAndTitle) {
    // Reduces the screen to the title and the first word of each listed line. The database name
    // takes 12 columns, so the title text runs from there to the blanks before the date. Reading
    // stops at the first empty row.
    const auto kind = [&](int which, const char* keys) {
        run([&] { find_files(which); }, keys);
        std::string text = row(0).substr(12, row(0).find("  3/15") - 12);
        for (int line = 2; !row(line).empty(); ++line)
            text += ' ' + row(line).substr(0, row(line).find(' '));
        return text;
    };
    // This has to come before add_sample(), while the database is still empty.
    EXPECT_THAT(run([] { find_files(LIST_FIND); }), HasSubstr("No files in database"));
    add_sample();
    print_category = 0;
    EXPECT_EQ(kind(LIST_FIND, "15\r "), " File Listing PACK A");
    EXPECT_EQ(kind(LIST_QUICK_FIND, "*.zip\r\r "), " File Listing PACK");
    // The word is found in the comment of the volume label, "the disk", not in a file name.
    EXPECT_EQ(kind(LIST_TEXT_SEARCH, "disk\r\r "), " File Listing Volume");
    EXPECT_EQ(kind(LIST_DUPLICATES, "\rnnns "), " Duplicate File Listing A A");
    EXPECT_EQ(kind(LIST_UNIQUE, "\rnnns "), " Unique File Listing PACK");
    EXPECT_EQ(kind(LIST_NOT_BACKED_UP, "disk 1\r14\rs "),
              " Unbacked up files on DISK 1      A PACK");
}

TEST_F(Listing, AnExportIsWrittenByteForByte) {
    add_sample();
    print_dup = 1;
    // A volume label has no name and .ID as its extension, and its empty fields keep their
    // separators so that all lines have 15 fields. The disk name is written with its padding to 11
    // characters.
    EXPECT_EQ(written("\re,\rOut.txt\r"),
              with_cr(",.ID,,,,,,,,,\"DISK 1     \",Root,,,the disk\n"
                      "A,B, ,1234567,12,31,5,23,59,58,\"DISK 1     \",Root,,,\n"
                      ",.ID,,,,,,,,,\"DISK 1     \",\\SUB,,,\n"
                      "PACK,ZIP, ,100,10,9,94,8,5,6,\"DISK 1     \",\\SUB,,arc,\n"
                      "A,B, ,100,10,9,94,8,5,6,\"DISK 1     \",\\SUB,PACK.ZIP,cat,note\n"));
    // Without the duplicate mark and the six date and time fields, 8 of the 15 fields remain. The
    // size stays unquoted even when quoting is asked for.
    print_date = print_dup = 0;
    // A line end, a zero and the quote are refused as separators.
    EXPECT_THAT(
        written("\re\r{^J}{F1}\";yOut.txt\r"),
        StartsWith(with_cr("\"\";\".ID\";;\"DISK 1     \";\"Root\";\"\";\"\";\"the disk\"\n"
                           "\"A\";\"B\";1234567;\"DISK 1     \";\"Root\";\"\";\"\";\"\"\n")));
}

TEST_F(Listing, AnExportReadsBackAsCsvWhateverItsFieldsHold) {
    // Names and texts hold commas, quotes, blanks, a tab and a carriage return, so nearly each
    // separator tried below also occurs inside a field.
    disk_table[0].name = make_disk_name("5.25\" a,b");
    add_subdir("\\A B;C");
    add_file("P,Q.ZIP", {.comment = "plain"});
    add_member("\"X\" Y.;\t", {.comment = "say \"hi\", 1; 2\t3", .category = "a\rb"});
    print_date = 0;
    print_dup = 1;
    // strict makes Python raise an error on malformed quoting instead of guessing, and newline=''
    // hands it the carriage return inside a field unchanged.
    write_file(
        "read.py",
        "import csv, sys\n"
        "for row in csv.reader(open('Out.txt', newline=''), delimiter=sys.argv[1], strict=True):\n"
        "    print('|'.join(row))\n");
    // With 0 as separator even the size 100 has to be quoted, or it would read as three fields.
    for (const std::string separator : {",", ";", "\t", " ", ".", "0", "\1"}) {
        for (const char* quoting : {"n", "y"}) {
            written("\re" + separator + quoting + "Out.txt\r");
            const command_result csv = run_command("python3 read.py " + shell_word(separator));
            EXPECT_EQ(csv.status, 0);
            EXPECT_EQ(csv.output,
                      "P,Q|ZIP| |100|5.25\" a,b  |\\A B;C|||plain\n"
                      "\"X\" Y|;\t| |100|5.25\" a,b  |\\A B;C|P,Q.ZIP|a\rb|say \"hi\", 1; 2\t3\n")
                << separator << quoting;
        }
    }
}

TEST_F(Listing, APostScriptJobPrintsTheSamePagesAsThePlainListing) {
    add_numbered(100);
    // Brackets and the backslash have a meaning in PostScript strings and must be escaped there to
    // print as themselves.
    add_file("LAST.ONE", {.comment = "(brackets) \\ and words that are enough to wrap around"});
    // On its side, the paper has room for fewer lines.
    for (const auto& [landscape, length, pages] : {std::array<word, 3>{0, 66, 2}, {1, 50, 3}}) {
        opt_landscape = landscape;
        opt_paper_length = length;
        // The plain listing is made first with the same paper and serves as the expected text,
        // page by page.
        opt_postscript = opt_ps_disk = 0;
        const auto plain = words_by_page(written("\rdOut.txt\r\r"), '\f');
        opt_postscript = opt_ps_disk = 1;
        // An end-of-transmission character opens and closes the job.
        EXPECT_THAT(written("\rdOut.txt\r\r"),
                    AllOf(StartsWith("\4\r\n/p\r\n"), EndsWith("{p} if\r\n\4")));

        // Text is extracted only the right way up, so the device is turned with the job.
        const std::string turn =
            landscape ? " -c '<< /Install {0 792 translate -90 rotate} >> setpagedevice' -f" : "";
        EXPECT_EQ(plain.size(), pages);
        EXPECT_EQ(printed_pages(turn), plain);
    }
}

TEST_F(Listing, APrinterIsAFileOrACommand) {
    add_numbered(1);
    setenv("MRVPORT_LPT2", "paper", 1);
    printer_port = 2;
    opt_page_pause = 1;
    EXPECT_THAT(list("\rp "), HasSubstr("Ready printer - hit any key"));
    opt_page_pause = 0;
    list("\rp");
    // The second listing is added behind the first. The one that paused for the printer ends
    // without a form feed, so only the last line of the second is followed by one.
    EXPECT_THAT(read_file("paper"), testing::MatchesRegex("(\r\r\n.*page 1.*F100.*Root\r\n){2}\f"));

    write_script("spool", "printf '[%s]' \"$@\" >arguments; cat >job");
    // A leading | makes the rest a command. Quotes keep words together, but no shell expands the
    // line: $HOME;x arrives as one literal argument.
    setenv("MRVPORT_LPT2", "|./spool \"two words\" $HOME;x", 1);
    list("\rp");
    EXPECT_EQ(read_file("arguments"), "[two words][$HOME;x]");
    EXPECT_THAT(read_file("job"), HasSubstr("F100"));
}

TEST_F(Listing, TheDefaultPrinterIsTheSpoolerAndItsFailureIsNoSuccess) {
    const char* const offline = "Can't write, check for disk write protection or printer offline";
    add_numbered(1);
    // With only this directory in PATH no lp is found, so the first listing can't start its
    // printer. The scripts below call /bin/cat by its full path for the same reason.
    setenv("PATH", drive('B').c_str(), 1);
    EXPECT_THAT(list("\rp "), HasSubstr(offline));

    write_script(drive('B') / "lp", "echo \"$@\" >arguments; /bin/cat >job");
    opt_postscript = 1;
    list("\rp");
    EXPECT_EQ(read_file("arguments"), "-o document-format=application/postscript\n");
    EXPECT_THAT(read_file("job"), HasSubstr("(F100"));

    // The spooler takes the whole job and then exits with 1, which must still count as failed
    // output.
    write_script(drive('B') / "lp", "/bin/cat >job; exit 1");
    EXPECT_THAT(list("\rp "), HasSubstr("Output error (full disk?)"));
    // Naming a file for PRN replaces the spooler. /dev/full accepts being opened and refuses each
    // write.
    setenv("MRVPORT_PRN", "/dev/full", 1);
    EXPECT_THAT(list("\rp "), HasSubstr(offline));
}

} // namespace
