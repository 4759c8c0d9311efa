/*
 * Checks how host names turn into DOS aliases, how DOS paths find files, what an open refuses and
 * what a search reports. The alias tests fill an alias_table directly; the others write files
 * below a drive's directory and go through the DOS calls. The fault hook is called with an
 * operation and a host path: an errno it returns makes that step fail, and 0 lets it go on, so it
 * also serves to change a file at a chosen moment. What was read of a directory is remembered
 * until a reset or a new listing, and several tests depend on that.
 */
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/save.h"
#include "platform/search.h"
#include "platform/shortnames.h"
#include "tests/support/fixture.h"

#include <array>
#include <csignal>
#include <map>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

using alias_map = std::map<std::string, std::string>;

// The names share one table, so an alias may depend on its neighbours. A call with a single name
// gives the alias that the name has on its own.
alias_map aliases_of(const lines& names) {
    std::vector<alias_entry> entries;
    for (const std::string& name : names)
        entries.push_back({name});
    const alias_table table(entries);
    alias_map result;
    for (const alias_entry& entry : table.entries())
        result[entry.host_name] = entry.alias;
    return result;
}

// Names are copied out as the search goes along, and a search that finds nothing gives an empty
// list. With dots off, the entries "." and ".." are left out.
lines found(std::string_view path, unsigned attributes = 0, bool dots = true) {
    lines names;
    dir_search search;
    for (auto* entry = dos_find_first(search, path, attributes, 0, dots); entry;
         entry = dos_find_next(search))
        names.push_back(entry->name);
    return names;
}

std::string contents(std::string_view path) {
    dos_stream file = dos_open(path, stream_mode::binary);
    std::string bytes(100, '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    // Tested after the read, so that a refused open can be told from an empty file. At most 100
    // bytes are compared.
    return file ? bytes : "(not opened)";
}

// Stored databases hold these names: none of them may ever change.
TEST(Aliases, DependOnTheLongNameAlone) {
    // A name that fits DOS is merely put in capitals. Others get a tilde and a digest that fills
    // the base up to eight characters: PAGE12~Q has room for one digest character, REP~PGRF for
    // four. Extensions are cut to three.
    const alias_map expected = {
        {"readme.txt", "README.TXT"},
        {"Makefile", "MAKEFILE"},
        {"index.html", "INDEX~AM.HTM"},
        {"page12.html", "PAGE12~Q.HTM"},
        {"a long name.text", "A_LO~ZV5.TEX"},
        {"report-2023.txt", "REP~PGRF.TXT"},
        {"report-2024.txt", "REP~7ZLH.TXT"},
        {"core.31337", "CORE~0Q3.313"},
        {"a b", "A_B~QCNA"},
        {".profile", "PROF~AU5"},
        {".git", "GIT~72LK"},
        {"a.tar.gz", "ATAR~NPF.GZ"},
        {"dot.", "DOT~XZBX"},
        {"...", "~EWRVB15"},
        {"caf\xC3\xA9.txt", "CAF~T73V.TXT"},
        {"line\nfeed.c++", "LINE~YCD.C__"},
    };
    lines names;
    for (const auto& [name, alias] : expected) {
        EXPECT_EQ(aliases_of({name}).at(name), alias) << name;
        names.push_back(name);
    }
    // Together in one table the names must not push one another aside, so the result is the same
    // as one by one.
    EXPECT_EQ(aliases_of(names), expected);
}

TEST(Aliases, GiveWayToRealNamesAndToEarlierOnes) {
    // Real DOS names come first: backup~u.old keeps U and Index~am.htm keeps AM, so index.html
    // moves on to BM. The rest are served in byte order. For backup.old8, T is taken by old1, U by
    // the real name, V by old2 and W by old4, which leaves X.
    const alias_map expected = {
        {"TWIN", "TWIN"},
        {"twin", "TWIN~9PK"},
        // The first three would all be BACKUP~T.OLD on their own.
        {"backup.old1", "BACKUP~T.OLD"},
        {"backup.old2", "BACKUP~V.OLD"},
        {"backup.old8", "BACKUP~X.OLD"},
        {"backup~u.old", "BACKUP~U.OLD"},
        {"backup.old4", "BACKUP~W.OLD"},
        {"Index~am.htm", "INDEX~AM.HTM"},
        {"index.html", "INDEX~BM.HTM"},
    };
    lines names;
    for (const auto& [name, alias] : expected)
        names.push_back(name);
    EXPECT_EQ(aliases_of(names), expected);
    // The order in which the host lists a directory is arbitrary, so the reversed list has to give
    // the same aliases.
    std::ranges::reverse(names);
    EXPECT_EQ(aliases_of(names), expected);
}

TEST(Aliases, StayUniqueAndSeldomMeetAmongManySimilarNames) {
    const struct {
        const char* format;
        // How many of the 10000 names may get another alias in company than on their own. Those
        // are the ones whose alias can change when a neighbour comes or goes.
        int most_displaced;
    } cases[] = {
        {"IMG_20240501_%06d.jpg", 49}, {"DSC%05d.JPEG", 49},    {"PXL_20240501_%09d.jpg", 49},
        {"VID_%05d.mp4", 49},          {"Photo %05d.jpeg", 49}, {"core.%05d", 49},
        {"backup.old%d", 10000}, // far more names than its one digest character can tell apart
    };
    for (const auto& c : cases) {
        lines names;
        for (int i = 0; i < 10000; ++i) {
            std::array<char, 40> name;
            std::snprintf(name.data(), name.size(), c.format, i);
            names.push_back(name.data());
        }
        std::set<std::string> distinct;
        int displaced = 0;
        for (const auto& [name, alias] : aliases_of(names)) {
            // The dot at position 8 shows that the digest has filled the base completely.
            EXPECT_EQ(alias.find('.'), 8u) << alias;
            distinct.insert(alias);
            // Compares the alias in the crowd with the one from a table that holds this name
            // alone.
            displaced += alias != aliases_of({name}).at(name);
        }
        EXPECT_EQ(distinct.size(), names.size()) << c.format;
        EXPECT_LE(displaced, c.most_displaced) << c.format;
    }
}

using Paths = MachineTest;

TEST_F(Paths, ResolveByAliasOrLongNameAndStayOnTheDrive) {
    write_file(drive('A') / "My Documents/letter to jo.txt", "letter");
    write_file(drive('A') / "plain", "plain");
    // The host name is UTF-8, while the DOS path below gives the same letter as the single byte
    // 0x82.
    write_file(drive('A') / "caf\xC3\xA9", "coffee");
    write_file(scratch / "outside", "secret");
    // Case, the kind of slash, a trailing dot and the choice between alias and long name make no
    // difference. A ".." at the root of a drive stays there, so A:\..\outside looks for a file on
    // the drive and misses the one beside it. Directories, a file used as a directory, wildcards
    // and unknown drives are not opened.
    const std::pair<const char*, const char*> cases[] = {
        {"A:\\MY_D~K6S\\LETT~RBN.TXT", "letter"},
        {"a:/my_d~k6s/lett~rbn.txt", "letter"},
        {"A:/My Documents/letter to jo.txt", "letter"},
        {"A:\\MY DOCUMENTS\\LETTER TO JO.TXT", "letter"},
        {"A:PLAIN.", "plain"},
        {"A:\\MY_D~K6S\\..\\.\\PLAIN", "plain"},
        {"A:\\..\\..\\PLAIN", "plain"},
        {"A:caf\x82", "coffee"},
        {"A:\\..\\outside", "(not opened)"},
        {"..\\outside", "(not opened)"},
        {"A:\\MY_D~K6S", "(not opened)"},
        {"A:\\PLAIN\\X", "(not opened)"},
        {"A:\\PL*", "(not opened)"},
        {"Q:\\PLAIN", "(not opened)"},
        {"1:\\PLAIN", "(not opened)"},
        {"", "(not opened)"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(contents(path), expected) << path;
}

TEST_F(Paths, TooLongADirectoryIsRefusedNotCut) {
    // With its two slashes this directory is 255 characters long, the most that is accepted. One
    // more is refused, since a path cut to fit could name a different directory.
    const std::string longest = "/" + std::string(253, 'd') + '/';
    const std::string too_long = "/" + std::string(254, 'd') + '/';
    write_file(drive('A').string() + longest + "f", "fits");
    write_file(drive('A').string() + too_long + "f", "too long");
    EXPECT_EQ(contents("A:" + longest + "f"), "fits");
    EXPECT_EQ(contents("A:" + too_long + "f"), "(not opened)");
}

TEST_F(Paths, LinksAndFifosAreNeitherListedNorOpenedNorOverwritten) {
    write_file(scratch / "outside", "secret");
    fs::create_symlink(scratch / "outside", drive('A') / "LINK");
    // A link to itself, which must end in a refusal and not in an endless walk.
    fs::create_symlink("LOOP", drive('A') / "LOOP");
    fs::create_directory_symlink(scratch.path, drive('A') / "UP");
    ASSERT_EQ(mkfifo((drive('A') / "FIFO").c_str(), 0600), 0);

    // Asking for directories and hidden files as well shows that UP, a link to a directory, is
    // left out too.
    EXPECT_THAT(found("A:\\*.*", ATTR_DIRECTORY | ATTR_HIDDEN), IsEmpty());
    for (const char* path : {"A:LINK", "A:LOOP", "A:FIFO", "A:\\UP\\outside"}) {
        EXPECT_EQ(contents(path), "(not opened)") << path;
        EXPECT_FALSE(file_replacement().begin(path, {}, links::refused)) << path;
    }
    // The name still counts as taken, although nothing can be opened under it.
    EXPECT_TRUE(dos_exists("A:FIFO"));
    EXPECT_EQ(read_file(scratch / "outside"), "secret");
}

// As any program on the host would, but only to a regular file.
TEST_F(Paths, AFileThatTheUserNamesIsReachedThroughLinks) {
    write_file(scratch / "outside", "secret");
    fs::create_symlink(scratch / "outside", drive('A') / "link");
    fs::create_symlink(scratch / "gone", drive('A') / "DANGLING");
    fs::create_symlink("LOOP", drive('A') / "LOOP");
    fs::create_symlink("/dev/null", drive('A') / "DEVICE");
    fs::create_directory_symlink(scratch.path, drive('A') / "UP");
    ASSERT_EQ(mkfifo((drive('A') / "FIFO").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_symlink(scratch / "fifo", drive('A') / "TOFIFO");

    // dos_open_named follows links to files and to directories, and below a linked directory names
    // are still matched without regard to case.
    for (const char* path : {"A:LINK", "A:link", "A:\\UP\\outside", "A:\\up\\OUTSIDE"}) {
        dos_stream file = dos_open_named(path, stream_mode::binary);
        std::string bytes(100, '\0');
        bytes.resize(file.read(bytes.data(), bytes.size()));
        EXPECT_EQ(bytes, "secret") << path;
    }
    // The end of the link decides: a device or a FIFO is refused when reached through a link just
    // as when named directly.
    for (const char* path : {"A:DANGLING", "A:LOOP", "A:DEVICE", "A:FIFO", "A:TOFIFO"}) {
        EXPECT_FALSE(dos_open_named(path, stream_mode::binary)) << path;
        EXPECT_FALSE(dos_create(path, stream_mode::binary)) << path;
        EXPECT_FALSE(file_replacement().begin(path)) << path;
    }
    // An open for writing that followed the dangling link would have made this file.
    EXPECT_FALSE(fs::exists(scratch / "gone"));
    // A link that leads nowhere counts as absent, unlike the FIFO in the test before.
    EXPECT_FALSE(dos_exists("A:DANGLING"));
    EXPECT_TRUE(dos_same_file("A:LINK", "A:\\UP\\OUTSIDE"));
}

// Whether anything opened a file for reading or writing since the watch began. Reaching it with
// O_PATH, which does nothing to the file, is no open.
class open_watch {
public:
    explicit open_watch(const fs::path& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0) << path;
    }
    // A copy would close the same descriptor a second time.
    open_watch(const open_watch&) = delete;
    ~open_watch() { close(fd_); }
    bool opened() const {
        // The descriptor does not block, so with no event waiting the read returns -1 at once and
        // the answer is no. Events are used up by reading, so a second call would tell of later
        // opens alone.
        std::array<char, 4096> events;
        return read(fd_, events.data(), events.size()) > 0;
    }

private:
    int fd_;
};

// Another user of the machine puts something else in a file's place just before it is opened:
// what stands there then is refused, no device or FIFO is opened, and no link is followed to make
// a file.
TEST_F(Paths, WhatTakesAFilesPlaceAtTheOpenIsRefused) {
    const fs::path path = drive('A') / "OUT.CSV";
    const fs::path made = scratch / "made";
    std::optional<open_watch> watch;
    const auto becomes_fifo = [&](const fs::path& path) {
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        // Set after the FIFO is made, because a watch belongs to the file found at the path and
        // not to the name.
        watch.emplace(path);
    };
    const struct {
        const char* name;
        bool exists;
        // The operation at which the swap happens, after the program has looked at the name and
        // just before it acts on it.
        file_op at;
        std::function<void(const fs::path&)> swap;
        std::function<bool(const char* path)> opens;
    } cases[] = {
        {"a link that leads nowhere, in a free name", false, file_op::create,
         [&](const fs::path& path) { fs::create_symlink(made, path); },
         [](const char* path) { return bool(dos_create(path, stream_mode::binary)); }},
        {"a link that leads nowhere, in a taken name", true, file_op::create,
         [&](const fs::path& path) {
             fs::remove(path);
             fs::create_symlink(made, path);
         },
         [](const char* path) { return bool(dos_create(path, stream_mode::binary)); }},
        {"a FIFO, in a named file", true, file_op::open, becomes_fifo,
         [](const char* path) { return bool(dos_open_named(path, stream_mode::binary)); }},
        {"a FIFO, in a listed file", true, file_op::open, becomes_fifo,
         [](const char* path) { return bool(dos_open(path, stream_mode::binary)); }},
        {"a link that leads nowhere, in a printer's free file", false, file_op::create,
         [&](const fs::path& path) { fs::create_symlink(made, path); },
         [&](const char*) {
             // The printer's port is given the host path of the file, so this case does not use
             // the DOS path that the others take.
             setenv("MRVPORT_LPT2", path.c_str(), 1);
             return bool(dos_open_printer("LPT2", false));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        fs::remove(made);
        if (c.exists)
            write_file(path, "before");
        // Makes the program read the directory before the swap, so that what it knows of the name
        // is out of date at the open.
        EXPECT_THAT(found("A:\\*.*"), c.exists ? lines{"OUT.CSV"} : lines{});
        watch.reset();
        fault = [&](file_op op, const std::string& host_path) {
            // Swaps once for each open. If the hook is called again for the same path,
            // create_symlink would throw on the taken name, and a new FIFO would come with a new
            // watch that has lost the earlier events.
            if (op == c.at && host_path == path.string() && !fs::is_symlink(path) &&
                !fs::is_fifo(path))
                c.swap(path);
            // Reports no error, so the open goes on and meets what now stands there.
            return 0;
        };
        EXPECT_FALSE(c.opens("A:\\OUT.CSV"));
        fault = nullptr;
        EXPECT_FALSE(fs::exists(made));
        // The watch is empty in the cases that put a link there. For a FIFO even an open that is
        // given up at once would show here.
        EXPECT_FALSE(watch && watch->opened());
    }
}

// A file made read-only stays as it is, also for the superuser, whatever its name showed when it
// was looked at: the file that the open reaches is judged.
TEST_F(Paths, AFileMadeReadOnlyIsNotWrittenThroughANameThatComesToLeadThere) {
    const fs::path path = drive('A') / "OUT.CSV";
    const fs::path kept = scratch / "kept";
    const struct {
        const char* name;
        // Whether the name starts as an ordinary file and turns into a link at the open, or is a
        // link from the start.
        bool late;
        std::function<bool()> opens;
    } cases[] = {
        {"an output, the name taken by a link at the open", true,
         [] { return bool(dos_create("A:\\OUT.CSV", stream_mode::binary)); }},
        {"a printer's file, read-only from the start", false,
         [&] { return bool(dos_open_printer("LPT2", false)); }},
        {"a printer's file, the name taken by a link at the open", true,
         [&] { return bool(dos_open_printer("LPT2", false)); }},
    };
    setenv("MRVPORT_LPT2", path.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        // Removed and made anew, since the round before left it read-only.
        fs::remove(kept);
        write_file(kept, "kept");
        fs::permissions(kept,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (c.late)
            write_file(path, "before");
        else
            fs::create_symlink(kept, path);
        fault = [&](file_op op, const std::string& host_path) {
            // The test for a link keeps the swap to one time, and leaves the case alone whose name
            // is a link already.
            if (op == file_op::create && host_path == path.string() && !fs::is_symlink(path)) {
                fs::remove(path);
                fs::create_symlink(kept, path);
            }
            return 0;
        };
        EXPECT_FALSE(c.opens());
        fault = nullptr;
        // An open that emptied the file before judging it would be refused as well, but would
        // leave nothing here.
        EXPECT_EQ(read_file(kept), "kept");
    }
}

// Where /proc is not mounted, a file is opened by its name once more: only the very file that was
// seen is kept, and one that took its place meanwhile is neither read nor emptied.
TEST_F(Paths, WithoutProcAFileIsKeptOnlyIfItIsTheOneSeen) {
    const fs::path path = drive('A') / "FILE";
    bool swapped = false;
    fault = [&](file_op, const std::string& host_path) {
        // Failing this one path is enough to make /proc look as if it were not mounted.
        if (host_path != "/proc/self/fd")
            return 0;
        if (swapped) {
            write_file(scratch / "other", "other");
            // The rename brings a different file under the same name. Writing into FILE itself
            // would leave it the file that was seen, and the test would show nothing.
            fs::rename(scratch / "other", path);
        }
        return ENOENT;
    };
    write_file(path, "seen");
    EXPECT_EQ(contents("A:FILE"), "seen");
    EXPECT_TRUE(dos_create("A:FILE", stream_mode::binary).write("new"));
    EXPECT_EQ(read_file(path), "new");

    // From here on the hook puts a new file in place at the moment /proc is found missing, between
    // the look at the name and the second open.
    swapped = true;
    EXPECT_EQ(contents("A:FILE"), "(not opened)");
    EXPECT_FALSE(dos_create("A:FILE", stream_mode::binary));
    // Both refusals leave the newcomer whole, so the create must not have emptied it before
    // comparing.
    EXPECT_EQ(read_file(path), "other");
}

// A lease that another holds on a file would keep an open waiting for the lease to be broken.
TEST_F(Paths, AFileUnderALeaseIsNotWaitedFor) {
    write_file(drive('A') / "LEASED", "x");
    const int holder = open((drive('A') / "LEASED").c_str(), O_RDONLY | O_CLOEXEC);
    // The default action of SIGIO would end the process.
    std::signal(SIGIO, SIG_IGN); // the holder is told that the lease is wanted
    // A write lease is granted while nobody else has the file open, and some file systems grant
    // none.
    if (fcntl(holder, F_SETLEASE, F_WRLCK) != 0)
        GTEST_SKIP() << "no leases here";
    // The lease is held by this same process and given up by the close below, so an open that
    // waited would have nobody to wait for.
    EXPECT_EQ(contents("A:LEASED"), "(not opened)");
    close(holder);
}

// A walk takes again the steps that led to a directory, until the directories above it are read
// afresh. Here a new directory takes over the alias of the old one.
TEST_F(Paths, StepsTakenBeforeEndWithTheListingsTheyWentThrough) {
    const struct {
        const char* change;
        std::function<void(const std::string& top)> make;
        const char* expected;
    } cases[] = {
        {"none", [](const std::string&) {}, "old"},
        {"disk reset", [](const std::string&) { dos_disk_reset(); }, "new"},
        {"parent listed", [](const std::string& top) { found(top + "*.*", ATTR_DIRECTORY); },
         "new"},
        {"root listed", [](const std::string&) { found("A:\\*.*", ATTR_DIRECTORY); }, "new"},
    };
    // A tree of its own for each case, so that the listings one case refreshes do not help the
    // next.
    for (std::size_t n = 0; n < std::size(cases); ++n)
        write_file(drive('A') / ("t" + std::to_string(n)) / "My Documents/sub/file", "old");
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const std::string top = "A:\\T" + std::to_string(n) + "\\";
        // Walked several times, so that the later walks can take the remembered steps.
        for (int walk = 0; walk < 3; ++walk)
            EXPECT_EQ(found(top + "MY_D~K6S\\SUB\\*.*"), lines{"FILE"}) << cases[n].change;
        // A real name goes before an alias, so once T0 to T3 are read again MY_D~K6S means this
        // directory, and My Documents has to take another alias.
        write_file(drive('A') / ("t" + std::to_string(n)) / "MY_D~K6S/sub/file", "new");
        cases[n].make(top);
        // With no change in between, the remembered steps still lead to the old directory. A
        // reset, or a listing of either directory above, ends them.
        EXPECT_EQ(contents(top + "MY_D~K6S\\SUB\\FILE"), cases[n].expected) << cases[n].change;
    }
}

TEST_F(Paths, TheCurrentDirectoryKeepsItsMeaningWhenASiblingTakesItsName) {
    write_file(drive('C') / "disks/file", "ours");
    fs::current_path(drive('C') / "disks");
    // Asked before the sibling exists, so that the current directory has its DOS name by then.
    ASSERT_EQ(dos_current_directory(), "C:\\DISKS\\");

    // "Disks" comes before "disks" in byte order and would get DISKS in a fresh listing.
    write_file(drive('C') / "Disks/file", "theirs");
    dos_disk_reset();
    // The full path of the current directory goes on leading there after the reset, as the bare
    // name does. The sibling is reached by its exact host name.
    EXPECT_EQ(contents("C:\\DISKS\\FILE"), "ours");
    EXPECT_EQ(contents("FILE"), "ours");
    EXPECT_EQ(contents("..\\Disks\\FILE"), "theirs");
}

TEST_F(Paths, TheCurrentDirectoryIsUsableBelowAParentThatCannotBeListed) {
    write_file(drive('C') / "home/My Documents/sub/file", "here");
    fs::current_path(drive('C') / "home/My Documents");
    // Reading the directory home fails, as for a user who may pass through it but not list it. The
    // alias can still be formed, because it follows from the long name alone.
    fault = [](file_op, const std::string& path) { return path.ends_with("home/") ? EACCES : 0; };
    ASSERT_EQ(dos_current_directory(), "C:\\HOME\\MY_D~K6S\\");
    EXPECT_EQ(contents("C:\\HOME\\MY_D~K6S\\SUB\\FILE"), "here");
}

TEST_F(Paths, AHostPathIsAPathOnDriveC) {
    // Without this setting drive C is no longer the test's own directory, so an absolute host path
    // can be looked up on it.
    unsetenv("MRVDRIVE_C");
    write_file(drive('A') / "file.txt", "here");
    EXPECT_EQ(contents((drive('A') / "file.txt").string()), "here");
}

TEST_F(Paths, AnotherMediumIsReadAfresh) {
    write_file(drive('A') / "name", "first");
    // Same DOS name but a different host name, so steps remembered from the first medium would
    // lead to a file that is not on this one.
    write_file(drive('B') / "nAME", "second");
    EXPECT_EQ(contents("A:NAME"), "first");
    insert_disk('A', drive('B'));
    EXPECT_EQ(contents("A:NAME"), "second");

    // "Name" comes before "nAME" in byte order, so it takes over the alias NAME as soon as the
    // reset has the directory read again.
    write_file(drive('B') / "Name", "third");
    dos_disk_reset();
    EXPECT_EQ(contents("A:NAME"), "third");
}

using Search = MachineTest;

TEST_F(Search, MatchesPatternsAndAttributesTheDosWay) {
    for (const char* name : {"a.txt", "ab.txt", "abc.doc", "noext", ".hidden", "sub/x", ".git/y"})
        write_file(drive('A') / name, "x");
    // A * without an extension finds names that have none. What follows a * within a part is
    // ignored, so A*X.D* finds ABC.DOC, and a ? also matches nothing, so a?.txt finds A.TXT.
    // Attributes add to the ordinary files and do not replace them; .git is hidden and a
    // directory, so it needs both.
    const struct {
        const char* path;
        unsigned attributes;
        lines expected;
    } cases[] = {
        {"A:\\*.*", 0, {"A.TXT", "AB.TXT", "ABC.DOC", "NOEXT"}},
        {"A:\\*", 0, {"NOEXT"}},
        {"A:\\a?.txt", 0, {"A.TXT", "AB.TXT"}},
        {"A:\\A*X.D*", 0, {"ABC.DOC"}},
        {"A:\\*", ATTR_HIDDEN, {"HIDDEN~S", "NOEXT"}},
        {"A:\\*", ATTR_DIRECTORY, {"NOEXT", "SUB"}},
        {"A:\\G*", ATTR_DIRECTORY | ATTR_HIDDEN, {"GIT~72LK"}},
        {"A:\\SUB\\*.*", ATTR_DIRECTORY, {".", "..", "X"}},
        {"A:\\SUB", ATTR_DIRECTORY, {"SUB"}},
        {"A:\\SUB", 0, {}},
        {"A:\\GONE\\*.*", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.path, c.attributes), c.expected) << c.path << ' ' << c.attributes;
    EXPECT_EQ(found("A:\\SUB\\*.*", ATTR_DIRECTORY, false), lines{"X"});
}

TEST_F(Search, ReportsASnapshotWithClampedDatesAndSizes) {
    const auto file = [&](const char* name, std::time_t modified, std::uint64_t size) {
        write_file(drive('A') / name, "");
        // Sets the length without writing data, which makes a file of more than 4 GB cheap.
        fs::resize_file(drive('A') / name, size);
        const utimbuf times{modified, modified};
        utime((drive('A') / name).c_str(), &times);
    };
    file("1OLD", 0, 5);
    // Five bytes more than 2^32: cut to 32 bits the size would read as 5, the same as the other
    // file's.
    file("2NOW", TEST_TIME, 0x100000005);
    fs::permissions(drive('A') / "1OLD", fs::perms::owner_read);

    dir_search search;
    const found_entry* old = dos_find_first(search, "A:\\*.*", 0);
    // Gone from the host between the two calls, yet still reported, because the first call took in
    // the whole directory.
    fs::remove(drive('A') / "2NOW");
    const found_entry* now = dos_find_next(search);
    // Both entries are read after the second call, so a find must not overwrite the entry it
    // returned before.
    ASSERT_TRUE(old && now);
    EXPECT_EQ(old->attributes, ATTR_ARCHIVE | ATTR_READ_ONLY);
    // DOS dates start with 1980, so an older time becomes the first day that can be stored,
    // 0x0021.
    EXPECT_EQ(old->stamp, (dos_stamp{0x0021, 0}));
    EXPECT_EQ(old->size, 5u);
    EXPECT_EQ(now->attributes, ATTR_ARCHIVE);
    // Years count from 1980 and seconds go in twos, so the last 15 means 30 seconds.
    EXPECT_EQ(now->stamp, (dos_stamp{15 << 9 | 3 << 5 | 15, 10 << 11 | 20 << 5 | 15}));
    EXPECT_EQ(now->size, 0xFFFFFFFF);
    // A time far beyond the range becomes the last one that the fields can hold: year 1980 + 127,
    // at 23:59:58.
    EXPECT_EQ(pack_stamp(local_time(std::time_t{1} << 40)), (dos_stamp{0xFF9F, 0xBF7D}));
}

} // namespace
