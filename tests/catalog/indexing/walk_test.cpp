/*
 * Checks the directory walk that fills the catalogue from a drive. A test lays out real files
 * under the directory that stands for drive A:, sets options, limits or failures in shared
 * variables, and calls walk(), which starts mrvifl on fresh tables and checks that they are
 * consistent. The results are read from the entries, from the text shown and from stop_flag.
 * Options and the memory figure are not reset by walk(), so they carry over to later walks of the
 * same test.
 */
#include "catalog/indexing/walk.h"
#include "catalog/readers/readers.h"
#include "tests/catalog/fixture.h"
#include "tests/support/archives.h"

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Walk : public CatalogTest {
protected:
    // Walks drive A: as the only disk of a fresh catalogue.
    std::string walk(std::string_view keys = "", int mode = INDEX_DISK, bool dirs_only = false) {
        // The tables are made before the allocation countdown is set, so that only allocations of
        // the walk itself can fail.
        size_tables(file_limit, subdir_limit, 2);
        disk_table[0].name = make_disk_name("D");
        cur_subdir = dir_lines = 0;
        stop_flag = false;
        break_flag = false;
        allocations_before_failure = failing_allocation;
        const std::string text = run([&] { mrvifl("A:\\", mode, dirs_only); }, keys);
        // The disk is counted only once the walk is over; the consistency check and the
        // descriptions after it need it.
        ndisks = 1;
        EXPECT_EQ(catalog_faults(), "");
        return text;
    }

    void put_tree() const {
        for (const char* name :
             {"zebra.txt", "games/doom/save 1.dat", "games/list", "empty/.keep", ".hidden/inner"})
            put('A', name, "12345");
    }

    count_t file_limit = 100;
    count_t subdir_limit = 100;
    // Number of allocations that succeed before one fails; the default of -1 is for walks in which
    // none is to fail.
    int failing_allocation = -1;
};

TEST_F(Walk, TakesFilesFirstThenEachSubdirectory) {
    put_tree();
    // The link leads back to the parent, so following it would never end, and opening a pipe
    // without a writer would block. Neither may appear among the entries.
    fs::create_directory_symlink("..", drive('A') / "games/loop");
    ASSERT_EQ(mkfifo((drive('A') / "pipe.zip").c_str(), 0600), 0);
    EXPECT_THAT(walk(), HasSubstr("No files match A:\\EMPTY\\*.*\n"));
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:ZEBRA.TXT", "D:\\EMPTY:.ID", "D:\\GAMES:.ID", "D:\\GAMES:LIST.",
                            "D:\\GAMES\\DOOM:.ID", "D:\\GAMES\\DOOM:SAV~81WT.DAT"));
    const filerec& file = file_table[0];
    EXPECT_EQ(std::tuple(file.size, file.date, file.time),
              std::tuple(5u, dos_date(1995, 3, 15), dos_time(10, 20, 30)));
    // Entry 4 is the .ID entry of DOOM. Subdirectories are numbered as they are reached: root 0,
    // EMPTY 1, GAMES 2, DOOM 3. Such an entry carries no date.
    EXPECT_EQ(std::tuple(file_table[4].subdir, +file_table[4].date, nsubdirs),
              std::tuple(3u, 0, 4u));
}

TEST_F(Walk, FollowsTheIndexingOptions) {
    put_tree();
    opt_index_hidden = opt_skip_backed_up = opt_auto_category = 1;
    opt_id_entries = 0;
    auto_category = "new";
    walk();
    EXPECT_THAT(describe_entries(), ElementsAre("D:Root:ZEBRA.TXT #new", "D:\\HIDDEN~S:INNER. #new",
                                                "D:\\EMPTY:KEEP~KQU. #new", "D:\\GAMES:LIST. #new",
                                                "D:\\GAMES\\DOOM:SAV~81WT.DAT #new"));
    opt_index_hidden = 0;
    opt_id_entries = 1;
    // With dirs_only set, the files are left out and only the .ID entries remain. The category set
    // above still applies to them.
    walk("", INDEX_DUMMY, true);
    EXPECT_THAT(describe_entries(), ElementsAre("D:\\EMPTY:.ID #new", "D:\\GAMES:.ID #new",
                                                "D:\\GAMES\\DOOM:.ID #new"));
}

TEST_F(Walk, ListsAndCollectsWithoutCataloguing) {
    put_tree();
    EXPECT_THAT(walk("", INDEX_LIST),
                StartsWith("A:\\*.*\n  ZEBRA.TXT\nA:\\EMPTY\\*.*\nNo files match A:\\EMPTY\\*.*\n"
                           "A:\\GAMES\\*.*\n  LIST\nA:\\GAMES\\DOOM\\*.*\n  SAV~81WT.DAT\n\n"));
    EXPECT_EQ(std::tuple(nfiles, nsubdirs), std::tuple(0u, 1u));
    // The collected names each end in a NUL, and an empty name closes the list. The length is
    // passed because the string would otherwise stop at the first NUL: "..", "DOOM" and their two
    // NULs make 8 characters, and the closing one makes 9.
    EXPECT_EQ(std::string(filedirx("A:\\GAMES\\*.*", ATTR_DIRECTORY, INDEX_COLLECT).get(), 9),
              "..\0DOOM\0\0"s);
    EXPECT_EQ(std::string(filedirx("A:\\*.TXT", PLAIN_FILES, INDEX_COLLECT).get(), 11),
              "ZEBRA.TXT\0\0"s);
}

TEST_F(Walk, ALongListingPausesBeforeALineIsLost) {
    for (int i = 10; i < 70; ++i)
        put('A', "F" + std::to_string(i));
    // Sixty names do not fit on one screen, so the listing has to stop for a key more than once;
    // the two spaces answer the pauses.
    const std::string text = walk("  ", INDEX_LIST);
    for (int i = 10; i < 70; ++i)
        EXPECT_THAT(text, HasSubstr("  F" + std::to_string(i) + '\n'));
    EXPECT_THAT(text, HasSubstr("--More--"));

    // A remark about a long path takes two rows.
    const fs::path deep = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggg";
    insert_disk('A', drive('B'));
    for (int i = 10; i < 25; ++i)
        fs::create_directories(drive('B') / deep / ("D" + std::to_string(i)));
    const std::string remarks = walk(" ");
    // The root has no files of its own, so this remark comes first and would be the first to
    // scroll away unseen if long remarks were counted as one row.
    EXPECT_THAT(remarks, HasSubstr("No files match A:\\*.*\n"));
}

TEST_F(Walk, ReportsAndSkipsWhatItCannotReach) {
    fs::path deep; // 252 characters
    for (int level = 0; level < 21; ++level)
        deep /= "aaaaaaaa.aa";
    // The two directories differ by a single letter in length: G is still read, while HH is over
    // the limit and is reported.
    put('A', deep / "g/fits");
    put('A', deep / "hh/deep");
    put('A', "private/secret");
    put('A', "z/last");
    // The hook returns an error number for the host call to fail with, or 0 to let it go ahead. Z
    // comes after the unreadable directory and shows that the walk goes on.
    fault = [](file_op, const std::string& path) {
        return path.ends_with("private/") ? EACCES : 0;
    };
    opt_id_entries = 0;
    EXPECT_THAT(walk("  "), AllOf(HasSubstr("Too deep, skipped A:\\AAAAAAAA.AA\\"),
                                  HasSubstr("Unable to read A:\\PRIVATE\\\n")));
    EXPECT_THAT(describe_entries(), ElementsAre(EndsWith("\\G:FITS."), "D:\\Z:LAST."));
}

// 24 levels of 202-character names: the DOS path fits easily, the host path is longer than any
// one host call takes. So the tree is made one level at a time, from the level above.
TEST_F(Walk, ReadsEveryLevelWhoseDosPathFitsHoweverLongTheHostPath) {
    // Descriptors opened with O_PATH serve as starting points for mkdirat and openat, so no call
    // here needs more than one name. Only the descriptor of the current level stays open.
    int above = open(drive('A').c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 10; level < 34; ++level) {
        const std::string name = std::to_string(level) + std::string(200, 'n');
        ASSERT_EQ(mkdirat(above, name.c_str(), 0700), 0);
        const int next = openat(above, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(above);
        above = next;
        close(openat(above, level < 33 ? "file" : "deepest", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    close(above);
    opt_id_entries = 0;
    const std::string remarks = walk();
    // The tree is removed before the ASSERT below, which would leave the test on failure. The
    // pattern stands outside the quoted word so that the shell expands it to the top directory,
    // whose name starts with 10.
    EXPECT_EQ(run_command("rm -r " + shell_word(drive('A').string()) + "/1*").status, 0);
    EXPECT_THAT(remarks, Not(HasSubstr("Unable to read")));
    ASSERT_EQ(nsubdirs, 25u);
    // Each level adds a backslash and a short name of 8 characters, so 24 levels give 216, against
    // 24 times 203 = 4872 on the host.
    EXPECT_EQ(subdir_names[24].view().size(), 24 * 9u);
    EXPECT_EQ(nfiles, 24u);
    EXPECT_THAT(describe(23), EndsWith(":DEEPEST."));
}

TEST_F(Walk, ReadsEachDirectoryAndEachDescriptionFileOnce) {
    const std::string zip = read_file(fixtures / "zip/comments.zip");
    for (const fs::path directory : {"", "first folder", "first folder/inner", "second folder"})
        for (const char* name : {"descript.ion", "archive one.zip", "archive two.zip"})
            put('A', directory / name, zip);
    opt_descriptions = 1;
    std::map<std::string, int> reads;
    fault = [&](file_op op, const std::string& path) {
        if (path.starts_with(drive('A').string()))
            reads[path] += op == file_op::list || op == file_op::open;
        return 0;
    };
    walk();
    // Four directories, each with one description file and two archives: 4 + 4 * 3 = 16 paths.
    EXPECT_EQ(reads.size(), 16u);
    EXPECT_THAT(reads, testing::Each(testing::Pair(testing::_, 1)));
}

TEST_F(Walk, StopsAtALimitOrAKeyAndKeepsWhatItRead) {
    put_tree();
    file_limit = 4;
    EXPECT_THAT(walk(" "), HasSubstr("Reached limit of 4 files"));
    // The walk stops with one place of the table still free: 3 of 4 entries here, and 2 of 3
    // subdirectories in the next case.
    EXPECT_EQ(nfiles, 3u);

    file_limit = 100;
    subdir_limit = 3;
    EXPECT_THAT(walk(" "), HasSubstr("Reached limit of 3 subdirectories"));
    EXPECT_THAT(describe_entries(), ElementsAre("D:Root:ZEBRA.TXT", "D:\\EMPTY:.ID"));

    memory = 4095;
    EXPECT_THAT(walk(" "), HasSubstr("Almost out of memory, directory partially processed"));
    EXPECT_EQ(nfiles, 1u);

    // Undoes the shortage from above, which would otherwise end this walk before the typed keys
    // could.
    memory = 500000;
    subdir_limit = 100;
    type_ahead("xxx{^C}"); // one key is taken for each entry of a directory
    walk();
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:ZEBRA.TXT", "D:\\EMPTY:.ID", "D:\\GAMES:.ID"));
    EXPECT_TRUE(stop_flag);
}

TEST_F(Walk, AShortageOfMemoryAtAnyPointStopsItCleanly) {
    put('A', "SUB/FILE");
    opt_auto_category = 1;
    auto_category = "new";
    // A result for each directory, the path and two categories.
    for (failing_allocation = 0; failing_allocation < 5; ++failing_allocation) {
        const bool in_mrvifl = failing_allocation == 1 || failing_allocation == 2;
        EXPECT_THAT(walk(in_mrvifl ? " " : "  "), HasSubstr("Out of memory in routine mrvifl"))
            << failing_allocation;
        EXPECT_TRUE(stop_flag);
    }
}

TEST_F(Walk, AnArchiveReaderWithoutAMemoryTestLeavesTheStopToTheNextEntry) {
    const struct {
        const char* name;
        std::string bytes;
        lines entries;
    } cases[] = {
        {"A.LZH",
         read_file(fixtures / "archives/level1.lzh"),
         {"D:Root:A.LZH", "D:Root:A.LZH/README.TXT", "D:Root:A.LZH/TOOL.EXE",
          "D:Root:A.LZH/AVERYLON.TEX", "D:Root:B.TXT"}},
        {"A.HYP",
         hyp_member("ST", "readme.txt") + hyp_member("HP", "tool.exe"),
         {"D:Root:A.HYP", "D:Root:A.HYP/README.TXT", "D:Root:A.HYP/TOOL.EXE", "D:Root:B.TXT"}},
        // A reader that tests stops after its first member.
        {"A.ZOO", zoo_archive(), {"D:Root:A.ZOO", "D:Root:A.ZOO/README.TXT"}},
    };
    for (const auto& archive : cases) {
        SCOPED_TRACE(archive.name);
        fs::remove_all(drive('A'));
        put('A', archive.name, archive.bytes);
        put('A', "B.TXT");
        put('A', "C.TXT");
        // The round before left the figure low.
        memory = 500000;
        // Memory runs short at the moment the archive is opened. A reader that does not look at it
        // lists all its members, and B.TXT is still entered before the walk stops; C.TXT is never
        // reached.
        fault = [&](file_op op, const std::string& path) {
            if (op == file_op::open && path.ends_with(archive.name))
                memory = LOW_MEMORY - 1;
            return 0;
        };
        EXPECT_THAT(walk(" "), HasSubstr("Almost out of memory, directory partially processed"));
        EXPECT_EQ(describe_entries(), archive.entries);
        EXPECT_TRUE(stop_flag);
    }
}

// Global because the readers are plain function pointers, which cannot carry a place to write to.
std::string offers;

// Each pair of arguments makes a separate function, so one template supplies readers with
// different letters and results.
template <char Name, reader_result Result>
reader_result spy(std::string_view spec, std::string_view name, int enabled) {
    EXPECT_EQ(spec, "A:\\*.*");
    // The file must already be the newest entry when its reader is called.
    EXPECT_THAT(describe(nfiles - 1), HasSubstr(std::string(name)));
    offers += Name + std::to_string(enabled) + ':' + std::string(name) + ' ';
    return Result;
}

TEST_F(Walk, OffersEachFileToTheFirstEnabledReaderThatMatches) {
    for (const char* name : {"1.ARC", "2.A01", "3.TXT", "4.EXE"})
        put('A', name);
    // An empty file is offered to no reader, although its name matches.
    put('A', "5.ARC", "");
    arc_handlers[ROW_ARC].reader = spy<'c', READER_OTHER_FORMAT>;
    arc_handlers[ROW_ARC].enabled = READ_COMMENTS_ONLY;
    arc_handlers[ROW_ARJ].reader = spy<'j', READER_DONE>;
    walk();
    // 1.ARC also matches the ARJ row, as the next walk shows. Here the ARC row comes first, and
    // its answer of another format does not pass the file on.
    EXPECT_EQ(std::exchange(offers, {}), "c2:1.ARC j1:2.A01 ");

    arc_handlers[ROW_ARC].enabled = READ_NOTHING;
    sfx_handlers[SFX_ARJ].reader = spy<'x', READER_OTHER_FORMAT>;
    sfx_handlers[SFX_LZH].reader = spy<'y', READER_CORRUPTED>;
    sfx_handlers[SFX_ZIP].reader = spy<'z', READER_DONE>;
    sfx_switches = {READ_ALL, READ_NOTHING, READ_ALL};
    walk();
    // For an .EXE the readers are tried in turn: x reports another format, y is switched off, z
    // accepts.
    EXPECT_EQ(std::exchange(offers, {}), "j1:1.ARC j1:2.A01 x1:4.EXE z1:4.EXE ");
    sfx_handlers[SFX_LZH].enabled = READ_ALL;
    walk();
    // A corrupted archive ends the search, so z is no longer asked.
    EXPECT_THAT(offers, EndsWith("x1:4.EXE y1:4.EXE "));
}

TEST_F(Walk, DescriptionsBecomeComments) {
    const struct {
        std::string file;
        const char* a;
        const char* b;
    } cases[] = {
        {"a.txt Lower case\r\nB Other\r\n", "Lower case", "Other"},
        {"A.TXT one\n\rB two\n\r", "one", "two"},
        {"A.TXT first\nA.TXT second\nB last line", "second", "last line"},
        {"A.TXT text\x04 private data\r\nB next\r\n", "text", "next"},
        {"A.TXT text\x1A\r\nB never\r\n", "text", ""},
        {"averylongfilename.txt skipped\r\nB found\r\n", "", "found"},
        {"A.TXT 0123456789abcdefghijk" + std::string(200, '.') + "\r\nB after\r\n",
         "0123456789abcdef", "after"},
        // What is left in the buffer from the line before must not complete the last one.
        {"B stale text\r\nA.TXT x\r\nB", "x", "stale text"},
        {"GONE.TXT nobody\r\n", "", ""},
    };
    put('A', "A.TXT");
    put('A', "B");
    // Cuts the long description below after 16 characters, at f.
    max_comment = 16;
    opt_descriptions = 1;
    for (const auto& c : cases) {
        put('A', "descript.ion", c.file);
        walk();
        EXPECT_EQ(file_table[0].comment.view(), c.a) << c.file;
        EXPECT_EQ(file_table[1].comment.view(), c.b) << c.file;
    }
}

TEST_F(Walk, DescriptionsReachSubdirectoriesAndArchivesButNotMembers) {
    put('A', "C.ZIP", read_file(fixtures / "zip/comments.zip"));
    put('A', "tools.old/X");
    // TOOLS without its extension must not match. For a subdirectory the first matching line
    // counts, whereas for a file the last one does. The README.TXT line must not replace the
    // comment that the member has inside C.ZIP.
    put('A', "DESCRIPT.ION",
        "TOOLS wrong\r\ntools.old Old tools\r\nC.ZIP Described\r\nREADME.TXT Not on the disk\r\n"
        "TOOLS.OLD only its first line counts\r\n");
    opt_archive_comments = 1;
    walk();
    EXPECT_EQ(describe(4), "D:\\TOOLS.OLD:.ID");
    opt_descriptions = 1;
    walk();
    EXPECT_THAT(describe_entries(),
                ElementsAre("D:Root:C.ZIP =Described", EndsWith("README.TXT =Read me first"),
                            testing::_, testing::_, "D:\\TOOLS.OLD:.ID =Old tools", testing::_));
}

} // namespace
