// What holds for multi-column lists, covers and labels alike.
#include "tests/catalog/reports/fixture.h"

namespace {

// Each up to its last question, for all the files.
const std::string LIST = "m2\rdOut.txt\r\r\r";
// Answers for two columns, where the list above has the same number.
const std::string COVERS = "c2\rdOut.txt\r\r\r1\r";
const std::string LABELS = "l\rdOut.txt\r\r";

// Thirteen disks with a label and 8 files each give 117 entries, enough for a second page. The
// brackets and the backslash in the labels must survive in PostScript strings too.
class PrintJob : public ReportTest {
protected:
    PrintJob() {
        for (int disk = 0; disk < 13; ++disk) {
            add_disk("DISK " + std::to_string(disk));
            add_id("(brackets) and \\");
            add_numbered(8);
        }
        names_only();
    }
};

TEST_F(PrintJob, ThatCannotWorkOrIsGivenUpLeavesTheFileAlone) {
    // The y agrees to overwrite Out.txt, so only the refusal or the Escape that follows can keep
    // the old contents.
    const std::string file = "dOut.txt\ry\r";
    // The limits are tried from just below: a cover length of 7 where 8 is needed, a label width
    // of 21 where 22 is. A margin of 200 raises the least cover width to 216, so 16 columns must
    // remain beside it.
    const struct {
        field_values changes;
        std::string keys;
        const char* message;
    } cases[] = {
        {{}, "m0\r ", "The number of columns must be from 1 to 99"},
        {{}, "m7\r" + file + ' ', "Columns too narrow"},
        {{}, "c99\r" + file + ' ', "Columns too narrow"},
        {{{"cover length", "7"}},
         "c1\r" + file + ' ',
         "The cover length in the printer definition must be at least 8"},
        {{{"cover margin", "200"}},
         "c1\r" + file + ' ',
         "The cover width in the printer definition must be at least 216"},
        {{{"label columns", "0"}},
         "l ",
         "label columns in the printer definition must be at least 1"},
        {{{"label lines", "0"}}, "l ", "label printable length in the printer definition must be"},
        {{{"label width", "21"}},
         "l ",
         "label width in the printer definition must be at least 22"},
        {{{"label margin", "80"}}, "l ", "label margin in the printer definition is wider than"},
        {{}, "m2\r" + file + "{Esc}", "Available selection options"},
        {{}, "c\r" + file + "\r{Esc}", "Available sorting options"},
        {{}, "m\r" + file + "\r2\r{Esc}", "How many blank lines"},
        {{}, "tu\r" + file + "\rnnn ", "\n0 of these match"},
    };
    write_file("Out.txt", "previous");
    for (const auto& c : cases) {
        // Reloaded for each case, so that a changed field doesn't carry over into the next.
        use_printer(c.changes);
        EXPECT_THAT(menu(c.keys), HasSubstr(c.message));
    }
    // From here it is the global paper settings, not the printer definition, that make the job
    // impossible.
    opt_paper_length = 14;
    blank_after = 1;
    EXPECT_THAT(menu("m\r" + file + ' '), HasSubstr("The margins leave no room on the page"));
    EXPECT_EQ(read_file("Out.txt"), "previous");
}

TEST_F(PrintJob, ReportsALackOfMemory) {
    use_printer();
    // The bar marks the point in the keys from which allocations fail.
    const std::pair<const char*, const char*> cases[] = {
        {"m2\r|s", "Not enough memory to format page"},
        {"|l", "Not enough memory to print labels"},
        {"v|0", "Out of memory in routine vollist"},
    };
    for (const auto& [keys, message] : cases) {
        const lines parts = split(keys, '|');
        type('p' + parts[0]);
        // The failure is switched on between the two halves of the keys. Set any earlier, it would
        // hit the menus before the job asks for its memory.
        then([this] { allocations_before_failure = 0; });
        type(parts[1] + " r");
        EXPECT_THAT(menu(""), HasSubstr(message));
    }
}

TEST_F(PrintJob, ReportsAFullDisk) {
    use_printer({{"label init", ""}});
    for (const std::string& keys : {LIST + '\r', COVERS + '\r', LABELS + 'n', LABELS + 'y'}) {
        for (const file_op op : {file_op::write, file_op::close}) {
            // The keys hold no answer to the overwrite question, so no file may be left from the
            // round before.
            fs::remove("Out.txt");
            fail(op, ENOSPC);
            // With y the labels bring up their question again after printing. A failed write shows
            // at once, but a failed close shows only when the job ends, so that question needs an
            // n first.
            const bool asks_again = keys.ends_with('y') && op == file_op::close;
            EXPECT_THAT(menu(keys + (asks_again ? "n " : " ")),
                        HasSubstr("Output error (full disk?)"))
                << keys;
        }
    }
}

TEST_F(PrintJob, ThatIsAbortedStillResetsThePrinter) {
    use_printer();
    for (const auto& [keys, last] : {std::pair{LIST, "\r"}, {COVERS, "\r"}, {LABELS, "n"}}) {
        // The undisturbed output is kept for comparison with the interrupted one.
        const std::string whole = output_of(keys + last);
        for (const char answer : {'y', 'n'}) {
            type('p' + keys);
            // Typed ahead before the last answer, the ^C is already waiting when printing starts.
            then([this] { type_ahead("{^C}"); });
            type(last + std::string{answer} + 'r');
            const std::string text = output_of("");
            EXPECT_THAT(text, EndsWith("[d]"));
            // Stopping with y must lose some output, while n must give the same bytes as a job
            // never interrupted. Both end with the closing sequence checked above.
            EXPECT_EQ(text == whole, answer == 'n') << keys;
        }
    }
}

TEST_F(PrintJob, InPostScriptIsAcceptedAndFillsItsPages) {
    load_printer(read_file(example_printers / "postscript.def"));
    opt_postscript = opt_ps_disk = 1;
    // Thirteen covers at two to a sheet make 7 pages, with one on the last. Disks are sorted as
    // text, so DISK 10 to DISK 12 come before DISK 2 and DISK 9 is last.
    const struct {
        std::string keys;
        std::size_t pages;
        const char* last_page_starts;
    } cases[] = {
        {LIST + '\r', 2, "MORVALIS.DIR File Listing 3/15/95 page 2"},
        {COVERS + '\r', 7, "DISK 9 1457K, 1K free"},
        {LABELS + "\rn", 2, "DISK 9 1457K, 1K free"},
        {"v0ydOut.txt\r\r", 1, "MORVALIS.DIR Volume Listing 3/15/95 page 1"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(output_of(c.keys), EndsWith("{p} if\n\4"));
        const std::vector<lines> pages = printed_pages();
        ASSERT_EQ(pages.size(), c.pages) << c.keys;
        EXPECT_EQ(pages.back().at(0), c.last_page_starts);
    }
}

TEST_F(PrintJob, ThePostScriptCoverIsAClosedBoxOnTheSheet) {
    load_printer(read_file(example_printers / "postscript.def"));
    opt_postscript = opt_ps_disk = 1;
    output_of("c2\rdOut.txt\r\r1\rdisk 1\r\r\r");
    // One character for each point of the sheet. What is left on the stack would be printed too.
    const command_result gs = run_command(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -sDEVICE=pbm -r72 -o page Out.txt "
        "-c pstack 2>&1 && tail -n +4 page | tr -d ' \\n'");
    constexpr std::size_t WIDTH = 612;
    const std::string& dots = gs.output;
    // All positions below are worked out from a row width of 612, so a string of any other length
    // would make them meaningless.
    ASSERT_EQ(dots.size(), WIDTH * 792) << dots.substr(0, 200);

    // The first black dot is the upper left corner and the last the lower right one; dividing by
    // WIDTH gives the row, the remainder the column.
    const std::size_t first = dots.find('1');
    const std::size_t last = dots.rfind('1');
    const std::size_t width = last % WIDTH - first % WIDTH + 1;
    // The box is 69 characters of 6 points wide, 414, and 29 lines of 12 points high, 348, give or
    // take 2 for the thickness of the lines.
    EXPECT_NEAR(width, 69 * 6, 2);
    EXPECT_NEAR(last / WIDTH - first / WIDTH, 29 * 12, 2);
    // The top and bottom edges must be black without a gap.
    EXPECT_EQ(dots.substr(first, width) + dots.substr(last - width + 1, width),
              std::string(2 * width, '1'));
    // In each row both side edges must be black and the dots just outside them white, so no text
    // sticks out and no side is broken.
    for (std::size_t left = first; left < last; left += WIDTH)
        ASSERT_EQ(
            std::string({dots[left - 1], dots[left], dots[left + width - 1], dots[left + width]}),
            "0110")
            << left / WIDTH;
}

} // namespace
