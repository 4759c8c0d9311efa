/*
 * Prints disk labels through the listing menu and compares them line by line. The tests cover how
 * a label shares its lines among heading, comments and files, how the alignment sample matches
 * real labels, and which disks the selection options pick. Each test loads a printer definition of
 * its own to set the size of the labels, so the expected texts depend on those numbers.
 */
#include "catalog/storage/configfile.h"
#include "tests/catalog/reports/fixture.h"

namespace {

using Labels = ReportTest;

TEST_F(Labels, HoldCommentsAndTheLargestFilesOfTheirOwnDisk) {
    add_disk("SAME");
    add_id("about the disk, at more than a label's length");
    add_file("SMALL.A", {.size = 1});
    add_subdir("\\SUB");
    add_id("about SUB");
    add_file("MIDDLE.A", {.size = 20});
    add_file("HUGE.A", {.size = 3000000000});
    add_disk("SAME").free = 123999;
    add_file("PACK.ZIP", {.size = 30});
    add_member(".GIT", {.size = 10, .comment = "of a member"});
    add_disk("Z");
    add_numbered(9);
    // Labels of 10 lines at a distance of 11 leave one blank line between rows. With margin 1,
    // width 31 and a gap of 2 the second column starts at 1 + 31 + 2 = 34.
    use_printer({{"label margin", "1"}, {"label lines", "10"}, {"label length", "11"}});
    // Labels follow the margin in the printer definition, so this one must not show.
    opt_left_margin = 7;
    // Heading, blanks and .ID line take 5 of the 10 lines. The first disk has two comments, which
    // leaves room for two files, and the smallest is dropped; Z has no comment and shows five. The
    // line for HUGE is cut at 31 characters, in the middle of the date.
    EXPECT_EQ(output_of("l\rdOut.txt\r\r\rn"),
              "[l]"
              " SAME         1457K, 1K free      SAME         1457K, 123K free\n"
              " 1/ 2/95  3 files,  1 subdirs     1/ 2/95  2 files\n"
              " \n"
              " about the disk, at more than a   PACK     ZIP       30  10/ 9/94\n"
              " about SUB                                 GIT       10  10/ 9/94\n"
              " \n"
              " HUGE     A   3000000000  10/ 9/\n"
              " MIDDLE   A         20  10/ 9/94\n"
              " \n"
              " ID                               ID\n"
              "\n"
              " Z            1457K, 1K free\n"
              " 1/ 2/95  9 files\n"
              " \n"
              " F100              100  10/ 9/94\n"
              " F101              100  10/ 9/94\n"
              " F102              100  10/ 9/94\n"
              " F103              100  10/ 9/94\n"
              " F104              100  10/ 9/94\n"
              " \n"
              " ID\n"
              "\n"
              "[d]");
}

TEST_F(Labels, OfEveryHeightMatchTheirAlignmentSample) {
    add_disk("ONE");
    add_id();
    add_file("BIG.A", {.size = 4000000000});
    thousands_sep = 1;
    date_style = DATE_MONTH_NAME;
    // Comes after the new style, so that the order is set for that style.
    set_date_order();
    const std::string sample = "MORVALISSMP   360K, 123K\n01-Jan-80  222 files, 2\n\n";
    const std::string head = "ONE          1457K, 1K f\n 2-Jan-95  1 files\n\n";
    const struct {
        const char *height, *id;
        std::string expected;
    } cases[] = {
        {"1", "ID", sample.substr(0, 25) + head.substr(0, 25)},
        {"3", "ID", sample + head},
        {"4", "ID", sample.substr(0, 49) + "\nID\n" + head + "ID\n"},
        {"6", "",
         sample + "Comment about this disk\n\nFilename Ext   123456  0\n" + head +
             "BIG      A 4,000,000,000\n\n\n"},
    };
    for (const auto& c : cases) {
        use_printer({{"label id", c.id},
                     {"label lines", c.height},
                     {"label length", "0"},
                     {"label columns", "1"},
                     {"label width", "24"}});
        EXPECT_EQ(output_of("l\rdOut.txt\r\r\rn"), "[l]" + c.expected + "[d]") << c.height;
    }
}

TEST_F(Labels, DisksAreChosenByNameDateAndSize) {
    // Values on both sides of each size limit: "5" takes totals below 700000 and from 1100000 to
    // 1299999, "3" takes 700000 to 739999 and 1300000 to 2999999, and "O" the rest.
    const std::uint32_t totals[] = {699999,  700000,  739999,  740000,  1099999,   1100000,
                                    1299999, 1300000, 2999999, 3000000, 4000000000};
    for (int disk = 0; disk < std::ssize(totals); ++disk) {
        // Disks are named A, BX, C, DX and so on, and indexed a year apart from 2040, so the first
        // letter also tells size and date.
        volrec& added =
            add_disk(std::string(1, static_cast<char>('A' + disk)) + (disk % 2 ? "X" : ""));
        added.total = totals[disk];
        added.indexed = dos_date(2040 + disk, 1, 1);
        add_id();
    }
    // Labels of one line are made from .ID entries alone.
    add_disk("NO ID");
    add_file("PACK.ZIP");
    add_member(".GIT");
    use_printer({{"label lines", "1"},
                 {"label length", "1"},
                 {"label columns", "1"},
                 {"label init", ""},
                 {"deinit", ""}});
    // Both dates are inclusive and 42 means 2042, which gives C, D and E. In the last case ?x*
    // leaves B, D, F, H and J, the open range from 2042 drops B, and size 3 keeps H alone.
    const std::pair<const char*, const char*> choices[] = {
        {"0\r", "ABCDEFGHIJK"},
        {"3\r5", "AFG"},
        {"3\r3", "BCHI"},
        {"3\ro", "DEJK"},
        {"1\rc\r", "C"},
        {"2\r1/1/42\r1/1/44\r", "CDE"},
        {"1, 2 3\r?x*\r1/1/42\r\r3", "H"},
    };
    for (const auto& [keys, expected] : choices) {
        std::string disks;
        for (const std::string& line : split(output_of("l"s + keys + "dOut.txt\r\rn")))
            disks += line[0];
        EXPECT_EQ(disks, expected) << keys;
    }

    const std::pair<const char*, const char*> refusals[] = {
        {"0,0,0,0,0\r ", "Too many selection options"},
        {"1,x\r ", "Error, bad selection option X"},
        {"1,4\ra\r ", "Illegal selection option 4"},
        {"-1\r ", "Illegal selection option -1"},
        {",\r ", "What?"},
        {"3\r8 ", "Don't recognize that size"},
        {"1\rb\r ", "No disks match selection criteria"},
        {"3\r{Esc}", "Other (3, 5, O):"},
        {"2\r{Esc}", "Enter earliest date"},
    };
    // menu() also checks that the keys lead back to the main menu after the refusal or Esc.
    for (const auto& [keys, message] : refusals)
        EXPECT_THAT(menu("l"s + keys), HasSubstr(message));
}

} // namespace
