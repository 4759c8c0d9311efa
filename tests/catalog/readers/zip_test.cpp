/*
 * Feeds ZIP archives to the reader and checks the entries it adds: the archive itself comes first,
 * at index 0 with the archive comment, and its members follow. Archives come from stored fixtures
 * or are put together by member_header(), end_record() and archive_of(), which write just the
 * central directory and the record that ends it. Further tests cut or overwrite archives byte by
 * byte, and swap disks in the middle of a directory. Keys and disk changes are queued before the
 * read starts, so their order must match the order of the prompts.
 */
#include "console/critical.h"
#include "tests/catalog/readers/fixture.h"

namespace {

// Builds one central directory header: 46 fixed bytes, then name, extra field and comment. The
// uncompressed size of 7 is at offset 24 and the three lengths start at 28. Tests patch the fixed
// part by offset (5 for the host, 8 for the flags, 24 for the size), so the layout must not shift.
std::string member_header(const std::string& name, const std::string& comment = "",
                          const std::string& extra = "") {
    return "PK\1\2" + std::string(20, '\0') + u32(7) + u16(name.size()) + u16(extra.size()) +
           u16(comment.size()) + std::string(12, '\0') + name + extra + comment;
}

// Builds the 22-byte end record and its comment. The member counts and the directory offset stay
// zero, so a reader that trusted them would miss the members or, with padding in front, look in
// the wrong place.
std::string end_record(std::size_t directory_size, const std::string& comment = "",
                       unsigned this_disk = 0) {
    return "PK\5\6" + u16(this_disk) + std::string(6, '\0') + u32(directory_size) + u32(0) +
           u16(comment.size()) + comment;
}

std::string archive_of(const std::string& directory, const std::string& comment = "") {
    return directory + end_record(directory.size(), comment);
}

class Zip : public ReaderTest {
protected:
    // Hides the inherited read() to supply a default name and no keys.
    reader_result read(const std::string& bytes, const char* name = "T.ZIP",
                       std::string_view keys = "") {
        return ReaderTest::read(bytes, name, keys);
    }
    static std::string fixture(const char* name) { return read_file(fixtures / "zip" / name); }

    // Queues the changes for a directory that starts on the previous disk. The first prompt finds
    // that disk inserted and gets the space typed here, and the second finds the last disk back in
    // the drive. The answer to the second prompt is left to the caller. The lambdas run after this
    // function has returned, so they hold copies of the paths.
    void swap_disks(const fs::path& last, const fs::path& previous) {
        insert_disk('A', last);
        then([=] { insert_disk('A', previous); });
        type(" ");
        then([=] { insert_disk('A', last); });
    }
};

TEST_F(Zip, ReadsArchivesOfARealArchiver) {
    for (const char* name :
         {"stored.zip", "deflated.zip", "zip64.zip", "selfext.exe", "longnote.zip"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read(fixture(name), upper_case(name).c_str()), READER_DONE);
        const char* comment =
            name == "longnote.zip"s
                ? "The first line  and more of the same  and more of the same  and"
                : "";
        EXPECT_THAT(contents(), ElementsAre(comment, "README.TXT", "TOOL.EXE", "AVERYLON.TEX"));
        // Entry 0 is the archive and 1 is README.TXT, so 2 is TOOL.EXE.
        const filerec& tool = file_table[2];
        EXPECT_EQ(std::tuple(tool.size, tool.date, tool.time),
                  std::tuple(2600u, dos_date(1994, 10, 10), dos_time(12, 30, 44)));
    }
}

TEST_F(Zip, StoresWhatTheSettingsAskFor) {
    read(fixture("comments.zip"));
    EXPECT_THAT(contents(), ElementsAre("Two lines  of comment", "README.TXT =Read me first",
                                        "TOOL.EXE =The  tool"));
    enabled = READ_COMMENTS_ONLY;
    read(fixture("comments.zip"));
    EXPECT_THAT(contents(), ElementsAre("Two lines  of comment"));
    enabled = READ_ALL;
    opt_archive_comments = 0;
    read(fixture("comments.zip"));
    EXPECT_THAT(contents(), ElementsAre("", "README.TXT", "TOOL.EXE"));

    // N skips the archive before it is read, while Enter counts as consent: the reader goes on and
    // fails to open the file that does not exist.
    opt_query_extract = 1;
    EXPECT_EQ(read(fixture("comments.zip"), "T.ZIP", "n"), READER_SKIPPED);
    EXPECT_THAT(messages, HasSubstr("Extract file/comment info from T.ZIP? N"));
    EXPECT_EQ(read_on_disk("GONE.ZIP", "\r"), READER_CANNOT_OPEN);
    EXPECT_THAT(messages, HasSubstr("Unable to open A:\\GONE.ZIP"));
}

TEST_F(Zip, TakesOddNamesAndComments) {
    // Names are cut to 8 characters and comments to 64, yet the full 512 and 2000 bytes have to be
    // stepped over to reach "last". The directory entry "dir/" is left out together with its
    // comment, and a comment of nothing but white space counts as none.
    const std::string directory =
        member_header("dir\\sub.txt") + member_header("two\nlines") +
        member_header("dir/", "skipped") +
        member_header(std::string(512, 'n'), std::string(2000, 'c'), "extra") +
        member_header("last", " \t\r\n");
    EXPECT_EQ(read(archive_of(directory)), READER_DONE);
    EXPECT_THAT(contents(), ElementsAre("", "DIR\\SUB.TXT", "TWO_LINE.",
                                        "NNNNNNNN. =" + std::string(64, 'c'), "LAST."));
    EXPECT_EQ(read(archive_of("")), READER_DONE);
}

TEST_F(Zip, FindsTheEndRecordWhateverFollowsIt) {
    const std::string padding(1000, '\0');
    const std::string directory = member_header("A");
    // 65535 is the longest comment that the 16-bit length can state, and also the most that may
    // follow the record. The third comment holds an end record of its own with an empty directory;
    // accepting that one would give 1 entry instead of 2.
    for (const std::string& archive : {
             archive_of(directory, "c"),
             archive_of(directory, std::string(65535, 'c')),
             archive_of(directory, end_record(0) + " is in the comment"),
             archive_of(directory) + std::string(65535, CTRL_Z),
         }) {
        for (const char* name : {"T.ZIP", "T.EXE"}) {
            EXPECT_EQ(read(padding + archive, name), READER_DONE);
            EXPECT_EQ(nfiles, 2u);
        }
    }
    // One byte more than the search covers puts the record out of reach.
    EXPECT_EQ(read(archive_of(directory) + std::string(65536, CTRL_Z)), READER_CORRUPTED);
    EXPECT_EQ(read("MZ looks for PK\5\6 in the archives that it unpacks", "T.EXE"),
              READER_OTHER_FORMAT);
}

TEST_F(Zip, ReadsTheFormsOfToday) {
    EXPECT_EQ(read(fixture("piped.zip")), READER_DONE);
    EXPECT_EQ(std::tuple(describe(1), file_table[1].size), std::tuple("D:Root:T.ZIP/-."s, 2u));
    // Two bytes in front shift the whole archive, so the offsets stored in it no longer match.
    EXPECT_EQ(read("MZ" + fixture("zip64.zip"), "T.EXE"), READER_DONE);
    EXPECT_EQ(nfiles, 4u);
    read(fixture("utf8.zip"));
    EXPECT_THAT(contents(), ElementsAre("", "\x8EPFEL_.TXT"));
    // Flag 0x800 marks name and comment as UTF-8, and they are converted to the DOS code page,
    // where 0x8E is Ä and 0x81 is ü. Without the flag the same two bytes stay as they are.
    read(archive_of(patched(member_header("Ä", "für"), 8, u16(0x800)) + member_header("Ä")));
    EXPECT_THAT(contents(), ElementsAre("", "\x8E. =f\x81r", "\xC3\x84."));
    // The archive comment has no host of its own: that of the members tells.
    read(archive_of(patched(member_header("a", "café"), 5, "\3"), "café archive"));
    EXPECT_THAT(contents(), ElementsAre("caf\x82 archive", "A. =caf\x82"));
    read(archive_of(member_header("a", "caf\x82"), "caf\x82 archive"));
    EXPECT_THAT(contents(), ElementsAre("caf\x82 archive", "A. =caf\x82"));

    // A foreign extra field comes first and must be skipped by its length. The ZIP64 field then
    // gives 1 * 2^32 + 5, which is stored as the largest 32-bit size and not as its low half, 5.
    const std::string other_extra = u16(9) + u16(1) + "x";
    read(archive_of(member_header("HUGE", "", other_extra + u16(1) + u16(8) + u32(5) + u32(1))
                        .replace(24, 4, u32(UINT32_MAX))));
    EXPECT_EQ(file_table[1].size, UINT32_MAX);

    const std::string directory = member_header("A");
    const std::string signature = "PK\5\5" + u16(3) + "sig";
    // The end record may count the 9 bytes of the signature in the directory size or leave them
    // out. In the second case, counting back 47 bytes from the record lands 9 bytes behind the
    // start of the directory.
    for (const std::size_t size : {directory.size(), directory.size() + signature.size()}) {
        EXPECT_EQ(read(directory + signature + end_record(size, "signed")), READER_DONE);
        EXPECT_THAT(contents(), ElementsAre("signed", "A."));
    }
}

TEST_F(Zip, DamageIsReportedAndEarlierMembersStay) {
    const std::string good = member_header("GOOD");
    // The number is how many members remain besides the archive. Damage behind GOOD keeps that
    // member: a name one longer than the 512 accepted elsewhere, a wrong signature, or a header
    // cut at 40 of its 46 bytes. An impossible directory size or an end record short of its last
    // byte leaves none.
    const std::pair<std::string, count_t> cases[] = {
        {archive_of(good + member_header(std::string(513, 'n'))), 1},
        {archive_of(good + "PK\3\4" + std::string(50, 'x')), 1},
        {archive_of(good + member_header("A", "", "x").substr(0, 40)), 1},
        {good + end_record(good.size() + 1), 0},
        {good + end_record(0xFFFFFFFF), 0},
        {archive_of(good).substr(0, good.size() + 21), 0},
        {"PK", 0},
    };
    for (const auto& [bytes, members] : cases) {
        EXPECT_EQ(read(bytes), READER_CORRUPTED);
        EXPECT_EQ(nfiles, 1 + members);
        EXPECT_THAT(
            messages,
            StartsWith("A:\\T.ZIP is corrupted, continued on another disk or not a ZIP archive\n"));
    }
    // Under an EXE name a missing end record is no damage, as the file may just be a program, so
    // there is no message either.
    EXPECT_EQ(read("MZ just a program", "T.EXE"), READER_OTHER_FORMAT);
    EXPECT_THAT(messages, Not(HasSubstr("T.EXE")));
}

TEST_F(Zip, EveryFixtureCutAnywhereIsCorrupted) {
    for (const auto& entry : fs::directory_iterator(fixtures / "zip")) {
        const std::string whole = read_file(entry.path());
        // Of a comment, no more than fills the work buffer is ever read.
        const std::size_t needed = std::min(whole.size(), whole.rfind("PK\5\6") + 22 + 1023);
        // The copy is always named T.ZIP, also for selfext.exe, because a cut file with an EXE
        // name could count as another format.
        write_file(drive('A') / "T.ZIP", whole);
        for (std::size_t size = needed; size-- > 0;) {
            fs::resize_file(drive('A') / "T.ZIP", size);
            ASSERT_EQ(read_on_disk("T.ZIP"), READER_CORRUPTED) << entry.path() << ' ' << size;
        }
    }
}

TEST_F(Zip, HostileCountsSizesAndOffsetsDoNoHarm) {
    for (const auto& entry : fs::directory_iterator(fixtures / "zip")) {
        const std::string whole = read_file(entry.path());
        // Overwrites two bytes at a time from the first member header up to the comment length,
        // the last field of the end record at offset 20. The file keeps its size.
        for (std::size_t at = whole.find("PK\1\2"); at < whole.rfind("PK\5\6") + 21; ++at) {
            for (const unsigned value : {0x0000u, 0x0201u, 0x8000u, 0xFFFFu}) {
                write_file(drive('A') / "T.ZIP", std::string(whole).replace(at, 2, u16(value)));
                size_tables(20, 2, 1);
                add_disk("D");
                add_file("T.ZIP");
                // The disk is not counted while the reader fills it, and is counted again before
                // catalog_faults() examines the tables.
                ndisks = 0;
                type("  ");
                ASSERT_THAT(zipadd("A:\\*.*", "T.ZIP", READ_ALL),
                            testing::AnyOf(READER_DONE, READER_CORRUPTED));
                // Spaces that no prompt used would otherwise answer prompts of the next round.
                drop_keys();
                ndisks = 1;
                ASSERT_EQ(catalog_faults(), "");
            }
        }
    }
}

TEST_F(Zip, FollowsADirectoryThatSpansTwoDisks) {
    swap_disks(fixtures / "spanned/disk2", fixtures / "spanned/disk1");
    EXPECT_EQ(read_on_disk("SPAN.ZIP", " "), READER_DONE);
    EXPECT_THAT(messages,
                HasSubstr("ZIP file directory for SPAN.ZIP spans disks, insert previous disk\n"
                          "Hit space when ready, any other to skip this ZIP file:\n"
                          "ZIP file directory for SPAN.ZIP spans disks, insert next disk\n"
                          "Hit space when ready, any other to stop indexing:\n"));
    EXPECT_THAT(contents(),
                ElementsAre("On two disks", "PADDING.BIN", "FILE1.TXT", "FILE2.TXT", "FILE3.TXT",
                            "FILE4.TXT", "FILE5.TXT", "FILE6.TXT", "FILE7.TXT", "FILE8.TXT"));

    // The last disk is still in the drive from the swap before. Enter at the first prompt gives up
    // this archive alone, whereas a refusal at the second prompt, below, ends the whole indexing
    // and keeps the members read so far.
    EXPECT_EQ(read_on_disk("SPAN.ZIP", "\r"), READER_SKIPPED);
    swap_disks(fixtures / "spanned/disk2", fixtures / "spanned/disk1");
    EXPECT_EQ(read_on_disk("SPAN.ZIP", "x"), READER_CORRUPTED);
    EXPECT_TRUE(stop_flag);
    EXPECT_EQ(describe(nfiles - 1), "D:Root:SPAN.ZIP/FILE3.TXT");
}

TEST_F(Zip, ADriveNotReadyAfterADiskChangeIsCheckedAgain) {
    const fs::path last = fixtures / "spanned/disk2";
    const fs::path previous = fixtures / "spanned/disk1";
    const std::string not_ready = "Error reading drive A:, is disk properly inserted?\n"
                                  "Hit Y to retry, N to cancel operation: ";
    const struct {
        const char* answers; // for the previous disk, then the next
        reader_result result;
        const char* after_answer;
    } cases[] = {
        {"yy", READER_DONE, "Hit Y to retry, N to cancel operation: Y\n"},
        {"n", READER_SKIPPED, "Hit Y to retry, N to cancel operation: N\n"},
        {"yn", READER_CORRUPTED, "A:\\SPAN.ZIP is corrupted"},
    };
    for (const auto& [answers, result, after_answer] : cases) {
        SCOPED_TRACE(answers);
        insert_disk('A', last);
        const fs::path disks[] = {previous, last};
        // One round for each prompt to change disks: the drive is empty when the space is typed,
        // which raises the device error, and the right disk is in place by the time the retry
        // question gets its answer.
        for (std::size_t change = 0; answers[change] != '\0'; ++change) {
            const fs::path disk = disks[change];
            then([=, this] { insert_disk('A', scratch / "no disk"); });
            type(" ");
            then([=] { insert_disk('A', disk); });
            // Passes a single character; the bare pointer would type the remaining answers too.
            type({&answers[change], 1});
        }
        // As while a disk is indexed: a device error captured here would make it a sick disk.
        const crit_capture capture;
        EXPECT_EQ(read_on_disk("SPAN.ZIP"), result);
        EXPECT_THAT(messages, HasSubstr(not_ready));
        EXPECT_THAT(messages, HasSubstr(after_answer));
        // Cancelling at the previous disk skips the archive, but cancelling at the next one stops
        // the indexing.
        EXPECT_EQ(bool(stop_flag), result == READER_CORRUPTED);
        if (result == READER_DONE) {
            EXPECT_EQ(std::pair(nfiles, crit_read()), std::pair(10u, word{0}));
        }
    }
}

TEST_F(Zip, TheDiskMayEndAnywhereInTheDirectory) {
    const std::string directory =
        member_header("A", "note", "extra") + member_header("dir/", "skipped") + member_header("B");
    // Both ends are included: at 0 the first disk holds an empty file, and at the full size the
    // last disk holds just the end record. In between, the break falls in fixed fields, names,
    // extra data and comments, also those of the skipped entry.
    for (std::size_t cut = 0; cut <= directory.size(); ++cut) {
        write_file(scratch / "1/S.ZIP", directory.substr(0, cut));
        write_file(scratch / "2/S.ZIP",
                   directory.substr(cut) + end_record(directory.size(), "whole", 1));
        swap_disks(scratch / "2", scratch / "1");
        ASSERT_EQ(read_on_disk("S.ZIP", " "), READER_DONE) << cut;
        ASSERT_THAT(contents(), ElementsAre("whole", "A. =note", "B.")) << cut;
    }
}

TEST_F(Zip, StopsAtALimitOrAShortageOfMemory) {
    // With a limit of 3 the reader stops at two entries, the archive and one member.
    file_limit = 3;
    EXPECT_EQ(read(fixture("stored.zip"), "T.ZIP", " "), READER_STOPPED);
    EXPECT_THAT(contents(), ElementsAre("", "README.TXT"));

    failing_allocation = 1; // after the stream's buffer
    EXPECT_EQ(read(fixture("comments.zip"), "T.ZIP", " "), READER_STOPPED);
    EXPECT_THAT(messages, HasSubstr("Out of memory in zipadd"));
    EXPECT_TRUE(stop_flag);
}

} // namespace
