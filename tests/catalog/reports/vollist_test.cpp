/*
 * Checks the volume listing by filling the in-memory tables, sending it key strings and comparing
 * what it prints or shows. Options are plain global variables, so they have to be set before the
 * keys are sent. output_of() yields the text printed to Out.txt, while menu() yields what the
 * screen showed. The last test also goes through saved files, since merging them produces the
 * duplicate names it looks for.
 */
#include "catalog/storage/configfile.h"
#include "tests/catalog/reports/fixture.h"

namespace {

class VolumeList : public ReportTest {
protected:
    // The add_ calls attach to the disk or directory added last, so their order is part of the
    // data. DISK 9 therefore counts 0 files and 1 subdirectory and shows the .ID comment of its
    // root, not that of \SUB.
    void add_sample() {
        volrec& big = add_disk("DISK 10");
        big.total = 4294967295;
        big.free = 3000000000;
        big.indexed = dos_date(2050, 12, 31);
        add_file("PACK.ZIP");
        add_member(".GIT", {.comment = "of a member"});
        add_disk("DISK 9").bootable = 'Y';
        add_file(".ID", {.comment = "say \"hi\", twice", .category = "cat"});
        add_subdir("\\SUB");
        add_id("of a directory");
        volrec& odd = add_disk("5.25\", 7");
        odd.free = 2000;
        // Month 15 fits the four month bits of a DOS date, so such a value can reach the listing:
        // 15/ 3/94 in one style, 3-ill-94 in the other.
        odd.indexed = dos_date(1994, 15, 3);
        add_id("only a comment");
    }
};

TEST_F(VolumeList, TheLayout) {
    EXPECT_THAT(menu("v"), HasSubstr("No disks in database"));
    add_sample();
    opt_top_margin = 0;
    wrap_indent = 3;
    text_delim = 1;
    EXPECT_EQ(output_of("vuydOut.txt\r\r"),
              "MORVALIS.DIR Volume Listing  3/15/95                                      page 1\n"
              "  Volume     bytes free   bytes total   files   subdirs   indexed   bootable\n"
              "DISK 10     3000000000   4294967295        2        0    12/31/50      N\n"
              "DISK 9            1024      1457664        0        1     1/ 2/95      Y  (cat) \n"
              "   say \"hi\", twice\n"
              "5.25\", 7          2000      1457664        0        0    15/ 3/94      N  only a\n"
              "   comment\n\f");

    thousands_sep = 1;
    date_style = DATE_MONTH_NAME;
    set_date_order();
    // Both counts are beyond 16 bits, and 1,000,000 is wide enough to push the columns apart,
    // which the captions checked below have to follow.
    disk_table[0].files = 1000000;
    disk_table[0].subdirs = 70000;
    EXPECT_EQ(output_of("vu\rdOut.txt\rn"),
              "DISK 10     3,000,000,000 4,294,967,295 1,000,000    70000    31-Dec-50     N\n"
              "DISK 9              1,024     1,457,664         0        1     2-Jan-95     Y\n"
              "5.25\", 7            2,000     1,457,664         0        0     3-ill-94     N\n");
    // The captions stay over their columns when those widen.
    EXPECT_THAT(
        output_of("vu\rdOut.txt\r\r"),
        HasSubstr("\n  Volume        bytes free    bytes total    files   subdirs   indexed"
                  "   bootable\nDISK 10     3,000,000,000 4,294,967,295 1,000,000    70000"));
}

TEST_F(VolumeList, EachOrder) {
    add_sample();
    // Order 1 agrees with falling free space (3000000000, 2000, 1024) and order 2 with falling
    // index dates. 4 is no order: after the refusal the question is put again and takes the 3.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "5.25\", 7 DISK 10  DISK 9   "},
        {"1", "DISK 10  5.25\", 7 DISK 9   "},
        {"2", "DISK 10  DISK 9   5.25\", 7 "},
        {"4x3", "5.25\", 7 DISK 9   DISK 10  "},
    };
    for (const auto& [keys, expected] : cases) {
        std::string names;
        for (const std::string& line : split(output_of("v"s + keys + "ndOut.txt\rn")))
            names += line.substr(0, 9);
        EXPECT_EQ(names, expected) << keys;
    }
    EXPECT_THAT(menu("v4{Esc}"), HasSubstr("Invalid sort option"));
    EXPECT_THAT(menu("{^V} "),
                testing::ContainsRegex("bootable\n5.25[^\n]*\nDISK 10[^\n]*\nDISK 9"));
}

TEST_F(VolumeList, AnExportReadsBackAsCsv) {
    add_sample();
    EXPECT_EQ(output_of("vuye,yOut.txt\r"),
              "\"DISK 10    \",3000000000,4294967295,2,0,12,31,50,N,,\n"
              "\"DISK 9     \",1024,1457664,0,1,1,2,95,Y,\"cat\",\"say \"\"hi\"\", twice\"\n"
              "\"5.25\"\", 7   \",2000,1457664,0,0,15,3,94,N,,\"only a comment\"\n");
    // With 2 as the separator, 1024 has to be quoted because it contains a 2, while 1457664, 0 and
    // 1 stay bare.
    EXPECT_THAT(output_of("vune2nOut.txt\r"), HasSubstr("\"DISK 9     \"2\"1024\"2145766420212"));
}

TEST_F(VolumeList, MoreDisksThanFilesArePagedWithTheirComments) {
    size_tables(2, 2, 70000);
    for (int disk = 0; disk < 70000; ++disk)
        add_disk("D" + std::to_string(100000 + disk));
    add_id("last");
    const lines pages = split(output_of("v0ydOut.txt\r\r"), '\f');
    // A printed page holds 53 disks, so the second starts at D100053 and 70000 / 53 rounds up to
    // 1321 pages. A screen page holds 22, so page 3 starts at D100044.
    EXPECT_EQ(pages.size(), 1321u);
    EXPECT_THAT(pages[1], HasSubstr("bootable\nD100053 "));
    EXPECT_THAT(pages.back(), EndsWith("N  last\n"));

    EXPECT_THAT(menu("{^V}{PgDn}{PgDn}{PgUp}q"),
                testing::ContainsRegex("page 3\n[^\n]*\nD100044 .*page 2\n[^\n]*\nD100022 "));
}

TEST_F(VolumeList, AMergeShowsTheNamesThatNowOccurTwice) {
    const auto save = [&](std::initializer_list<const char*> names, const std::string& file) {
        size_tables(20, 20, 20);
        for (const char* name : names)
            add_disk(name);
        menu("rw{^End}" + file + "\rp");
    };
    save({"E", "A", "C"}, "ONE.DIR");
    save({"D", "E", "B", "A", "A"}, "TWO.DIR");
    save({"X"}, "NEW.DIR");
    EXPECT_THAT(menu("rgyONE\r p"), AllOf(HasSubstr("\nNo duplicated volume names found"),
                                          Not(HasSubstr("Volume Listing"))));
    // In memory are X, E, A and C. TWO.DIR brings the total to three As and two Es; X, C, D and B
    // occur once and must not be listed.
    EXPECT_THAT(menu("rgyTWO\r p"),
                testing::ContainsRegex("Duplicate Volume Listing[^\n]*\n[^\n]*\n"
                                       "(A [^\n]*\n){3}(E [^\n]*\n){2}\n*Hit any key"));
}

} // namespace
