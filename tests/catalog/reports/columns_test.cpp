/*
 * Drives the listing menu with typed keys and compares the exact text of reports in several
 * columns and of disk covers. Most tests fill a small catalog, shrink the page or the printer
 * definition, and read back Out.txt through output_of(). Settings and menu answers carry over from
 * one report to the next within a test, so the order of the reports matters. The last tests also
 * look at the printer's output and at the screen while a report is still running.
 */
#include "tests/catalog/reports/fixture.h"

namespace {

class Columns : public ReportTest {
protected:
    // Loads the small test definition, whose codes such as "[i]", "[c]" and "[d]" show up
    // literally in the expected texts.
    Columns() {
        use_printer();
        add_disk("ONE");
        stable_sort = 1;
    }

    // Two columns of 20, with three lines below the headers.
    static void small_pages() {
        names_only();
        // 42 is 20 + 2 + 20, the two columns and the gap between them. Of 8 lines the margins take
        // 1 + 2, and title and captions 2 more, which leaves 3.
        opt_paper_width = 42;
        opt_paper_length = 8;
        opt_top_margin = 1;
        opt_bottom_margin = 2;
    }
};

TEST_F(Columns, AreFilledDownwardsPageByPage) {
    add_numbered(7);
    small_pages();
    const auto header = [](char page) {
        return "\nMORVALIS.DIR File Listing  3/15/95  page "s + page +
               "\n  File name             File name\n";
    };
    // Three lines in two columns hold six files, so the seventh opens page 2, where the unused
    // lines are still printed.
    const std::string first = "[i]" + header('1') +
                              "F100                  F103\n"
                              "F101                  F104\n"
                              "F102                  F105\n";
    const std::string second = header('2') + "F106\n\n\n[d]";
    EXPECT_EQ(output_of("m2\rdOut.txt\r\r\r\r"), first + '\f' + second);
    opt_form_feeds = 0;
    // No number is typed this time and the 2 from before is kept. Without form feeds the two lines
    // of the bottom margin are printed instead.
    EXPECT_EQ(output_of("m\rdOut.txt\r\r\r\r"), first + "\n\n" + second);

    opt_left_margin = 2;
    // The margin leaves 40 characters, and three columns with two gaps of 2 get (40 - 4) / 3 = 12
    // each, so F105 starts at 2 + 12 + 2 = 16. Without headers a column has 8 - 1 - 2 = 5 lines,
    // and the 7 files never reach the third.
    EXPECT_EQ(output_of("m3\rdOut.txt\rny\r\r"), "\n  F100          F105\n  F101          F106\n"
                                                 "  F102\n  F103\n  F104\n");
}

TEST_F(Columns, AnAnswerThatIsNotANumberKeepsTheLastCount) {
    add_numbered(7);
    small_pages();
    const std::string two = output_of("m2\rdOut.txt\r\r\r\r");
    const std::string one = output_of("m1\rdOut.txt\r\r\r\r");
    // If both layouts were equal, the comparison below could not tell which count was kept.
    ASSERT_NE(one, two);
    // Drops the rings so far, so that the next count covers the bad answer alone.
    bells();
    EXPECT_EQ(output_of("mx\rdOut.txt\r\r\r\r"), one);
    EXPECT_EQ(bells(), 1);
    // A number that does not fit ends the command.
    for (const char* keys : {"m0\r ", "m-1\r "}) {
        EXPECT_THAT(menu(keys), HasSubstr("The number of columns must be from 1 to 99"));
        EXPECT_EQ(bells(), 1) << keys;
    }
}

TEST_F(Columns, AnEntryMovesWholeAndIsCutOnlyByAnEmptyColumn) {
    add_file("A.1");
    add_file("B.2", {.comment = "fits"});
    add_file("C.2", {.comment = "this goes on and on for a while"});
    add_file("D.3", {.comment = std::string(1500, 'x')});
    add_file("E.3");
    small_pages();
    wrap_indent = 2;
    max_wrap = 20;
    // Without headers a column has 5 lines. A, the blank line at the change of extension and B
    // take 3, and C needs 3 more, so it moves to the second column as a whole. D would need 84
    // lines for its comment at 20 - 2 = 18 characters each. No column can hold that, so it starts
    // in an empty one and is cut there after the entry and 4 comment lines.
    EXPECT_EQ(output_of("m2\rdOut.txt\rn\r2,1\r\r"), "\n"
                                                     "A        1            C        2    this\n"
                                                     "                        goes on and on for\n"
                                                     "B        2    fits      a while\n"
                                                     "\n"
                                                     "\n"
                                                     "\f\n"
                                                     "D        3            E        3\n"
                                                     "  xxxxxxxxxxxxxxxxxx\n"
                                                     "  xxxxxxxxxxxxxxxxxx\n"
                                                     "  xxxxxxxxxxxxxxxxxx\n"
                                                     "  xxxxxxxxxxxxxxxxxx\n");
}

TEST_F(Columns, CopiesAreTheSameFilesAsInOneColumn) {
    // SAME.X is alike on both disks. NEWER.X differs in date and the two ONLY.X differ in size, so
    // neither counts as a copy.
    add_id();
    add_file("SAME.X");
    add_file("NEWER.X", {.date = dos_date(1995, 1, 1)});
    add_file("ONLY.X");
    add_subdir("\\SUB");
    add_file("ONLY.X", {.size = 5});
    add_disk("TWO");
    add_id();
    add_file("SAME.X");
    add_file("NEWER.X");
    names_only();
    const auto names = [](const std::string& text) {
        // A match of "Volume" leaves the first group empty and adds a lone blank, so a volume
        // heading in the report makes the comparison fail.
        const std::regex name("([A-Z]+) +(X|ID)\\b|Volume");
        std::string found;
        for (std::sregex_iterator at(text.begin(), text.end(), name), end; at != end; ++at)
            found += at->str(1) + ' ';
        return found;
    };
    const struct {
        const char *single, *multi, *title, *expected;
    } cases[] = {
        {"bone\r\rdOut.txt\r\r", "tb\rdOut.txt\r\rone\r\r",
         " Files on ONE         without current backups ", "NEWER ONLY ONLY "},
        {"d\r\r\r\rdOut.txt\r\r", "td\rdOut.txt\r\r\r\r\r\r\r", " Duplicate Files ", "SAME SAME "},
        {"u\r\r\r\rdOut.txt\r\r", "tu\rdOut.txt\r\r\r\r\r\r\r", " Unique Files ",
         "NEWER NEWER ONLY ONLY "},
    };
    // The one-column and the multi-column report must list the same files in the same order; the
    // title is checked in the latter.
    for (const auto& c : cases) {
        EXPECT_EQ(names(output_of(c.single)), c.expected);
        const std::string text = output_of(c.multi);
        EXPECT_EQ(names(text), c.expected);
        EXPECT_THAT(text, HasSubstr(c.title));
    }
    EXPECT_THAT(menu("tx"), Not(HasSubstr("How many")));
}

TEST_F(Columns, EachDiskGetsItsOwnCoversAlsoWhenItSharesItsName) {
    add_numbered(5);
    add_id("the first\fof that name, and too long for its cover");
    // The name is taken already, so covers that went by name would mix the files of both disks.
    // The sizes lie beyond the signed 32-bit range and are shown divided by 1000: 4294967295
    // becomes 4294967K.
    volrec& second = add_disk("ONE");
    second.total = 4294967295;
    second.free = 2147483648;
    add_file("F101.ZIP");
    add_member(".GIT", {.comment = "no ID"});
    add_subdir("\\SUB");
    add_id();
    add_disk("EMPTY");
    add_id();
    names_only();
    print_volume = 1;
    const auto cover = [](const std::string& inside) {
        // The cover is 45 wide: margin 1, two corners and 42 between them.
        const std::string edge(42, '-');
        return " a" + edge + "b\n" + inside + " c" + edge + "d\n\f";
    };
    const std::string gap = " |                                          |\n";
    // A cover of 9 lines has 7 inside its edges. Heading, comment and blanks take 5, so two
    // columns of two lines hold four files, and F104 needs a second cover with the heading
    // repeated. The form feed in the comment is printed as a blank, and the comment is cut to 40
    // characters.
    const std::string first = " | ONE          1457K,  1K free             |\n"
                              " | 1/ 2/95  5 files                         |\n" +
                              gap + " | the first of that name, and too long for |\n" + gap;
    // EMPTY has nothing to show but its .ID entry, and no cover.
    EXPECT_EQ(output_of("c2\rdOut.txt\r\r\r1\r\r"),
              "[c]" +
                  cover(first + " | F100                 F102                |\n"
                                " | F101                 F103                |\n") +
                  cover(first + " | F104                                     |\n" + gap) +
                  cover(" | ONE          4294967K,  2147483K free    |\n"
                        " | 1/ 2/95  2 files,  1 subdirs             |\n" +
                        gap +
                        " | \\SUB                                     |\n"
                        " |          GIT  no ID                      |\n"
                        " | F101     ZIP                             |\n" +
                        gap) +
                  "[d]");
}

TEST_F(Columns, CoversOfferTheDefaultSortBehindTheDiskNameWithoutRepeatingIt) {
    add_file("B");
    add_file("A");
    names_only();
    // Option 3 is put in front and dropped where the default already has it, even as -3. B was
    // added first, so A comes first only under an ascending sort by name; with an empty default
    // the files stay as added.
    const struct {
        const char *keys, *offered;
        bool by_name;
    } cases[] = {
        {"3,1", "3,1", true},
        {"-1 -3,2", "3,-1,2", false},
        {"", "3,", false},
    };
    for (const auto& c : cases) {
        sort_default = c.keys;
        // This test needs the screen as well as the file, so it does by hand what output_of()
        // does.
        fs::remove("Out.txt");
        const std::string text = menu("c1\rdOut.txt\r\r\r\r\r");
        EXPECT_TRUE(text.find("\n"s + c.offered + '\n') != text.npos &&
                    text.find("Duplicate sort option") == text.npos)
            << c.keys;
        const std::string printed = read_file("Out.txt");
        EXPECT_EQ(printed.find("| A ") < printed.find("| B "), c.by_name) << c.keys;
    }
}

TEST_F(Columns, TheDefinitionSaysHowCoversAreBoxedAndFed) {
    add_numbered(1);
    add_disk("TWO");
    add_numbered(1);
    names_only();
    // Three lines leave one inside the box, which goes to the file and not to the heading. The
    // width of 17 is margin 1, two corners and 14 dashes.
    use_printer({{"side", "\\S"}, {"advance", "0"}, {"cover width", "17"}, {"cover length", "3"}});
    const std::string cover = " a--------------b\n   F100\n c--------------d\n";
    EXPECT_EQ(output_of("c1\rdOut.txt\rn\r\r\r"), cover + cover);

    // The first cover has left the program when it asks for the second sheet.
    setenv("MRVPORT_PRN", "paper", 1);
    // The definition is built anew from the usual values, so the side, width and length changed
    // above are back to normal.
    use_printer({{"advance", ""}, {"cover init", "0 1 \\E"}});
    type("pc\rp\r\r\r ");
    // Runs between the queued keys, while the program waits for the second sheet. The codes 0, 1
    // and \E must have arrived as the bytes 0, 1 and 27 (octal 33).
    then([] {
        EXPECT_THAT(screen(), HasSubstr("Ready printer"));
        EXPECT_THAT(read_file("paper"), AllOf(StartsWith("\r\0\1\33 a-"s), EndsWith("-d\r\n")));
    });
    type(" r");
    // Adds its own keys behind those queued above and runs them all.
    menu("");
    EXPECT_THAT(read_file("paper"), AllOf(HasSubstr("TWO"), EndsWith("-d\r\n[d]")));
}

TEST_F(Columns, TheScreenShowsEveryLineBeforeItScrollsAway) {
    add_numbered(60);
    names_only();
    const std::string seen = menu("m1\rs\r\r    ");
    for (int file = 100; file < 160; ++file)
        EXPECT_THAT(seen, HasSubstr("\nF" + std::to_string(file) + '\n'));
    // The first screen page ends at F152, so the line after the new header must be F153, with none
    // lost at the pause.
    EXPECT_THAT(seen, HasSubstr("page 2\n  File name\nF153\n"));
    EXPECT_THAT(menu("m\rs\r\r{Esc}"), Not(HasSubstr("F130")));
}

} // namespace
