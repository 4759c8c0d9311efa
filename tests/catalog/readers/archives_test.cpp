// The archive formats other than ZIP.
#include "tests/catalog/readers/fixture.h"
#include "tests/support/archives.h"

namespace {

// Where the extended headers of the ARJ header at `at` begin: after its lead, its basic header
// and the CRC of that.
std::size_t arj_extended_headers(const std::string& arj, std::size_t at) {
    // The cast keeps bytes of 0x80 and above from turning negative when they are combined.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(arj.at(i)); };
    // A size field of 40 gives at + 4 + 40 + 4, that is at + 48. Where no extended headers follow,
    // the next header is 2 bytes further on, after the closing zero size.
    return at + 4 + (byte(at + 2) | byte(at + 3) << 8) + 4;
}

std::string fixture(const char* name) {
    return read_file(fixtures / "archives" / name);
}

class Archives : public ReaderTest {
protected:
    static auto details(count_t index) {
        return std::tuple(file_table[index].size, file_table[index].date, file_table[index].time);
    }
};

// The first of contents is the archive's own comment, and complaint is what follows the path in
// the message about a damaged file.
struct sample {
    std::string name;
    std::string bytes;
    lines contents;
    const char* complaint;
};

// The second member of each is the same file.
std::vector<sample> samples() {
    const lines two = {"", "README.TXT", "TOOL.EXE"};
    const lines three = {"", "README.TXT", "TOOL.EXE", "AVERYLON.TEX"};
    const char* arc = " is corrupted or not an ARC archive\n";
    const char* arj = " is corrupted or not an ARJ archive\n";
    const char* lzh = " is corrupted or not an LZH archive\n";
    // In the LBR library, TOOL.EXE takes 21 sectors of 128 bytes with 88 bytes unused: 2688 - 88 =
    // 2600, its size in the other formats. The entry marked 0xFE must not be listed, and HYPER's
    // "progs\" must go from the name.
    std::vector<sample> all = {
        {"UNIX.ARJ", fixture("unix.arj"), three, arj},
        {"DOS.A99", fixture("dos.arj"), three, arj},
        {"OWNERS.ARJ", fixture("owners.arj"), three, arj},
        {"LEVEL0.LZS", fixture("level0.lzh"), three, lzh},
        {"LEVEL1.LZH", fixture("level1.lzh"), three, lzh},
        {"LEVEL2.LZH", fixture("level2.lzh"), three, lzh},
        {"T.ZOO",
         zoo_archive(),
         {"Whole", "README.TXT =note", "TOOL.EXE"},
         " is corrupted or not a ZOO archive\n"},
        {"T.LBR",
         lbr_library(lbr_entry("README  TXT", 1, "") + lbr_entry("GONE       ", 1, "", '\xFE') +
                     lbr_entry("TOOL    EXE", 21, lbr_stamp(6127, 88))),
         two, " is not a valid Harbelt .LBR file\n"},
        {"T.HYP", hyp_member("ST", "readme.txt") + hyp_member("HP", "progs\\tool.exe"), two,
         " is corrupted or not a HYPER archive\n"},
    };
    for (const char* name : {"T.ARC", "T.ARK", "T.PAK", "T.PKA", "T.SDN"})
        all.push_back({name, fixture("plain.arc"), two, arc});
    return all;
}

TEST_F(Archives, EveryFormatGivesItsMembersInAnyTimeZone) {
    // In this zone, nine hours ahead of UTC, a time wrongly converted to or from local time would
    // be off by hours. tzset makes the C library take up the new setting.
    setenv("TZ", "EAST-9", 1);
    tzset();
    for (const sample& archive : samples()) {
        SCOPED_TRACE(archive.name);
        ASSERT_EQ(read(archive.bytes, archive.name), READER_DONE);
        ASSERT_EQ(contents(), archive.contents);
        EXPECT_EQ(details(2), std::tuple(2600u, DATE, TIME));
    }
}

TEST_F(Archives, OneCutAnywhereIsReportedAndItsEarlierMembersStay) {
    for (const sample& archive : samples()) {
        write_file(drive('A') / archive.name, archive.bytes);
        // Tries every length from one byte short down to 1. It has to go downwards, because each
        // resize cuts the file left by the one before, and growing it again would bring zeros
        // instead of the lost bytes.
        for (std::size_t size = archive.bytes.size(); size-- > 1;) {
            SCOPED_TRACE(archive.name + ' ' + std::to_string(size));
            fs::resize_file(drive('A') / archive.name, size);
            // Without an end mark, a cut between two members cannot be noticed.
            const std::size_t first = hyp_member("ST", "readme.txt").size();
            if (archive.name == "T.HYP" && size >= first && size < first + 3)
                continue;
            ASSERT_EQ(read_on_disk(archive.name), READER_CORRUPTED);
            ASSERT_THAT(messages, StartsWith("A:\\" + archive.name + archive.complaint));
            if (size == archive.bytes.size() - 1) {
                ASSERT_EQ(contents(), archive.contents);
            }
        }
    }
}

TEST_F(Archives, HostileSizesAndPositionsDoNoHarm) {
    // Each offset takes 0, a value that is negative when signed, and one just 29 short of wrapping
    // round to 0. Which field is hit is left open, so both outcomes are accepted; what counts is
    // that reading ends and that the catalogue check in read() passes.
    for (const sample& archive : samples())
        for (std::size_t at = 0; at + 4 <= std::min<std::size_t>(archive.bytes.size(), 160); ++at)
            for (const unsigned value : {0u, 0x80000000u, 0xFFFFFFE3u})
                ASSERT_THAT(read(patched(archive.bytes, at, u32(value)), archive.name),
                            testing::AnyOf(READER_DONE, READER_CORRUPTED));
}

TEST_F(Archives, EveryReaderStopsAtTheLimitAndWhenMemoryRunsLow) {
    for (const sample& archive : samples()) {
        SCOPED_TRACE(archive.name);
        // The archive and two members make three entries, so samples with two members fill the
        // table exactly and must still report the limit.
        file_limit = 3;
        memory = 500000;
        EXPECT_EQ(read(archive.bytes, archive.name, " "), READER_STOPPED);
        EXPECT_THAT(messages, HasSubstr("Reached limit of 3 files"));
        file_limit = 100;
        memory = LOW_MEMORY - 1;
        // The LZH, LBR and HYPER readers leave the test to the directory walk, which makes it after
        // each entry, and the ARJ reader leaves the stop to it.
        const bool untested = archive.name.ends_with(".LZH") || archive.name.ends_with(".LZS") ||
                              archive.name.ends_with(".LBR") || archive.name.ends_with(".HYP");
        // The s suffix makes this a comparison of text; two char pointers would be compared by
        // address.
        const bool arj = archive.complaint == " is corrupted or not an ARJ archive\n"s;
        EXPECT_EQ(read(archive.bytes, archive.name, untested ? "" : " "),
                  untested ? READER_DONE : READER_STOPPED);
        EXPECT_EQ(messages.find("Almost out of memory") == messages.npos, untested);
        // A reader that does test the memory stops with the archive and one member catalogued.
        EXPECT_EQ(std::pair(nfiles, bool(stop_flag)),
                  std::pair(untested ? count_t(archive.contents.size()) : 2u, !arj && !untested));
    }
}

TEST_F(Archives, WithoutMemoryForACommentTheReaderStops) {
    const struct {
        std::string name;
        std::string bytes;
        const char* routine;
        bool stops_indexing;
    } cases[] = {
        {"T.PAK", arc_member("A") + ARC_END + "\xFE\1" + u16(0) + u32(4) + "note", "arcadd", true},
        {"T.ARJ", fixture("comments.arj"), "arjadd", false},
        {"T.ZOO", zoo_archive(), "zooadd", true},
    };
    for (const auto& [name, bytes, routine, stops_indexing] : cases) {
        SCOPED_TRACE(name);
        failing_allocation = 1; // after the stream's buffer
        EXPECT_EQ(read(bytes, name, " "), READER_STOPPED);
        EXPECT_THAT(messages, HasSubstr("Out of memory in "s + routine));
        EXPECT_EQ(bool(stop_flag), stops_indexing);
    }
}

TEST_F(Archives, SizesAboveTwoGigabytesStayUnsigned) {
    const std::string arj = fixture("dos.arj");
    // Adds 2 for the zero size that ends the main header, which gives the start of the first
    // member's header. Its size field lies 16 bytes into the basic header, after the 4-byte lead.
    const std::size_t first_member = arj_extended_headers(arj, 0) + 2;
    const struct {
        std::string name;
        std::string bytes;
        std::size_t size_field;
    } cases[] = {
        {"T.ARC", arc_member("A") + ARC_END, 25},
        {"T.ARJ", arj, first_member + 4 + 16},
        {"T.LZH", lzh_member(0, "a", "") + END_BYTE, 11},
        {"T.ZOO", zoo_archive(), 51 + 20},
        {"T.HYP", hyp_member("HP", "a"), 8},
    };
    for (const auto& [name, bytes, size_field] : cases) {
        SCOPED_TRACE(name);
        // 3000000000 is above 2147483647, so a signed 32-bit field would make it negative.
        EXPECT_EQ(read(patched(bytes, size_field, u32(3000000000u)), name), READER_DONE);
        EXPECT_EQ(file_table[1].size, 3000000000u);
    }
}

TEST_F(Archives, CommentsFollowTheSettings) {
    const std::string arc = arc_member("A") + arc_member("B") + ARC_END;
    // Type 1 is a comment, for the member with that number or, with 0, for the archive itself;
    // type 0 ends the records. So the path, the comment for a third member and the one after the
    // end must all be ignored, and the 5000 spaces after "long" dropped.
    const auto record = [](char type, unsigned number, const std::string& text) {
        return "\xFE"s + type + u16(number) + u32(text.size()) + text;
    };
    const auto block = [](const char* text) { return filled(text, 32, ' '); };
    // Counting from the position in the trailer, the comment of member n lies 32 * n bytes on, and
    // the archive's own lies just before it. With arc.size() + 32, "Whole" is at -32, "unused" at
    // 0 and "first" at 32, which belongs to A.
    const auto trailer = [](std::size_t at) { return filled("PK\xAA\x55" + u32(at), 32); };
    const sample cases[] = {
        {"T.ARJ",
         fixture("comments.arj"),
         {"Two lines of comment", "README.TXT =Read me first", "TOOL.EXE", "AVERYLON.TEX"},
         ""},
        {"T.ZOO", zoo_archive(), {"Whole", "README.TXT =note", "TOOL.EXE"}, ""},
        {"T.PAK",
         arc + record(1, 2, "long" + std::string(5000, ' ')) + record(2, 1, "a path") +
             record(1, 3, "of no member") + record(1, 0, "Whole") + record(0, 0, "") +
             record(1, 1, "after the end"),
         {"Whole", "A.", "B. =long"},
         ""},
        {"T.PKA",
         arc + block("Whole") + block("unused") + block("first") + trailer(arc.size() + 32),
         {"Whole", "A. =first", "B."},
         ""},
        {"T.ARC",
         arc + block("unused") + block("") + block("second") + trailer(arc.size()),
         {"", "A.", "B. =second"},
         ""},
        {"T.ARC", arc + block("no trailer") + block("so no comment"), {"", "A.", "B."}, ""},
    };
    for (const sample& archive : cases) {
        SCOPED_TRACE(archive.name);
        // Set again for each archive, because the last pass of the round before turns comments
        // off.
        opt_archive_comments = 1;
        enabled = READ_ALL;
        EXPECT_EQ(read(archive.bytes, archive.name), READER_DONE);
        EXPECT_EQ(contents(), archive.contents);
        enabled = READ_COMMENTS_ONLY;
        EXPECT_EQ(read_on_disk(archive.name), READER_DONE);
        EXPECT_THAT(contents(), ElementsAre(archive.contents[0]));
        opt_archive_comments = 0;
        enabled = READ_ALL;
        read_on_disk(archive.name);
        EXPECT_THAT(describe_entries(), testing::Each(Not(HasSubstr(" ="))));
    }
    opt_archive_comments = 1;
    // The fields before the text take 8 bytes, so a cut at 10 leaves two of its nine characters.
    EXPECT_EQ(read(arc + record(1, 1, "cut short").substr(0, 10), "T.PAK"), READER_CORRUPTED);
}

TEST_F(Archives, ArcTakesItsOldestHeaderAndKeepsANameInsideItsField) {
    // This header type has a single size, so the 3 serves both as the file's size and as the step
    // over "xyz" to the next header. The other name fills all 13 bytes without a closing null, so
    // reading on to a null would leave the field.
    const std::string oldest = "\x1A\x01" + filled("OLD", 13) + u32(3) + "ddttccxyz";
    EXPECT_EQ(read(oldest + arc_member("THIRTEENCHA.R") + ARC_END, "T.ARC"), READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "OLD.", "THIRTEEN.R"));
    EXPECT_EQ(file_table[1].size, 3u);
}

TEST_F(Archives, ASplitArjMemberIsCataloguedOnceWithItsWholeSize) {
    EXPECT_EQ(read_fixture("archives/volumes.arj"), READER_DONE);
    // The first volume lists only itself: a member that goes on in the next volume is left to the
    // one where it ends.
    EXPECT_EQ(nfiles, 1u);
    EXPECT_EQ(read_fixture("archives/volumes.a01"), READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "BIG.BIN", "README.TXT"));
    EXPECT_EQ(file_table[1].size, 12000u);

    // The bytes are a good ARJ archive, but the names end neither in .ARJ nor in .A and two
    // digits.
    opt_query_extract = 1; // and not even the question is asked
    for (const char* name : {"T.ASM", "T.A1B", "T.A"})
        EXPECT_EQ(read(fixture("dos.arj"), name), READER_OTHER_FORMAT);
}

TEST_F(Archives, ArjExtendedHeadersFollowOneAnotherUpToOneOfSizeZero) {
    const std::string arj = fixture("dos.arj");
    const std::size_t extended = arj_extended_headers(arj, arj_extended_headers(arj, 0) + 2);
    // Makes sure that the member had no extended headers, so that the two inserted below stand
    // right before the closing zero. Each is a size, that many bytes and a 4-byte CRC.
    ASSERT_EQ(arj.substr(extended, 2), u16(0));
    EXPECT_EQ(
        read(std::string(arj).insert(extended, u16(3) + "one" + u32(0) + u16(2) + "2!" + u32(0)),
             "T.ARJ"),
        READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "README.TXT", "TOOL.EXE", "AVERYLON.TEX"));
}

TEST_F(Archives, LzhHeadersOfOtherArchivers) {
    // At over 255 bytes, its length needs both bytes of the size field.
    const std::string long_header = "\x40" + std::string(300, 'x');
    // 0xFF separates directories, and a null ends the name. Entries that name only a directory,
    // and the one whose method becomes -lhd-, are not listed. A name in an extended header
    // replaces the basic one, so short.1 comes out as NAMED.1.
    EXPECT_EQ(read(lzh_member(0,
                              "a/b\xFF"
                              "extra.0",
                              "U and more") +
                       lzh_member(0, "dir\\", "") + lzh_member(0, "note.0\0of the file"s, "") +
                       patched(lzh_member(0, "link|target", ""), 5, "d") +
                       lzh_level_1("short.1", {"\2dir\xFF", "\1named.1"}) +
                       lzh_level_1("", {"\2dir\xFF"}) + lzh_level_2({long_header, "\1second.2"}) +
                       lzh_level_2({"\1early.2"}, 0) + END_BYTE,
                   "T.LZH"),
              READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "EXTRA.0", "NOTE.0", "NAMED.1", "SECOND.2", "EARLY.2"));
    // A time of 0 means 1970, which a DOS date cannot express, so the earliest one is used.
    EXPECT_EQ(details(5), std::tuple(2600u, dos_date(1980, 1, 1), 0));

    EXPECT_EQ(read(lzh_member(0, "a", "") + lzh_member(3, "b", "") + END_BYTE, "T.LZH"),
              READER_CORRUPTED);
    EXPECT_THAT(contents(), ElementsAre("", "A."));
    EXPECT_THAT(messages,
                StartsWith("A:\\T.LZH header format not recognized or not an LZH archive"));
}

TEST_F(Archives, ZooWithAShortHeaderOrAChainThatComesBack) {
    // Keeps only 34 bytes of header and points to the first entry right behind them. An entry
    // takes 51 bytes, so the next is at 85.
    const std::string header = patched(zoo_archive().substr(0, 34), 24, u32(34));
    EXPECT_EQ(read(header + zoo_entry("old", 85) + zoo_entry("", 0), "T.ZOO"), READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "OLD."));
    // With b pointing to the first entry or to itself, simply following the chain would never end.
    for (const unsigned back : {34, 85}) {
        EXPECT_EQ(read(header + zoo_entry("a", 85) + zoo_entry("b", back, true), "T.ZOO"),
                  READER_CORRUPTED);
        EXPECT_THAT(contents(), ElementsAre("", "A."));
    }
}

TEST_F(Archives, LbrDatesAndSizes) {
    const word earliest = dos_date(1980, 1, 1);
    // Day 1 is 1 January 1978, so 731 is 1 January 1980 and 790, 59 days later, is 29 February.
    // Earlier days become the earliest DOS date. With no sectors but 28 unused bytes, the size
    // must be 0 rather than a wrapped -28.
    for (const auto& [day, date] : {std::pair(-5, earliest),
                                    {730, earliest},
                                    {732, dos_date(1980, 1, 2)},
                                    {790, dos_date(1980, 2, 29)},
                                    {1520, dos_date(1982, 2, 28)},
                                    {6210, dos_date(1995, 1, 1)}}) {
        read(lbr_library(lbr_entry("EMPTY      ", 0, lbr_stamp(day, 28))), "T.LBR");
        EXPECT_EQ(details(1), std::tuple(0u, date, TIME)) << day;
    }
    EXPECT_EQ(read(lbr_library(lbr_entry("DATED   TXT", 3, "07/04/8512:30:44") +
                                   lbr_entry("UNDATED TXT", 1, ""),
                               "********DIR"),
                   "T.LBR"),
              READER_DONE);
    EXPECT_EQ(details(1), std::tuple(384u, dos_date(1985, 7, 4), TIME));
    EXPECT_EQ(details(2), std::tuple(128u, earliest, 0));
}

TEST_F(Archives, SelfExtractingProgramsAreSearchedUpToALimit) {
    // With what looks like the start of an ARJ header, twice.
    const std::string code = "MZ\x60\xEA" + u16(0) + u32(0) + "\x60\xEA" + u16(40) + "-l-lh";
    const struct {
        std::string archive;
        std::size_t last_start;
        count_t members;
    } cases[] = {
        {fixture("dos.arj"), 24999, 3},
        {lzh_member(0, "sum.is", "") + END_BYTE, 3997, 1}, // its checksum is a '-'
    };
    for (const auto& [archive, last_start, members] : cases) {
        EXPECT_EQ(read(filled(code, last_start) + archive, "T.EXE"), READER_DONE);
        EXPECT_EQ(nfiles, 1 + members);
        // One byte later the archive starts beyond the limit, and the program must be passed over
        // without a complaint.
        EXPECT_EQ(read(filled(code, last_start + 1) + archive, "T.EXE"), READER_OTHER_FORMAT);
        EXPECT_THAT(messages, Not(HasSubstr("T.EXE")));
    }
}

} // namespace
