/*
 * Runs program start-up, quitting, the idle checks, the shell command and the size limits on a
 * simulated machine. A test queues keys first and then calls the code, which takes them as it asks
 * its questions; clock, free memory and the point at which allocations fail are plain variables
 * set beforehand. StartUp lets start_up() find the file names and build the tables, whereas Limits
 * begins with a small unsaved catalogue. Settings and tables are globals, so the steps within a
 * test build on each other.
 */
#include "catalog/dispatch.h"
#include "catalog/model/today.h"
#include "catalog/readers/crc32.h"
#include "catalog/startup.h"
#include "catalog/storage/configfile.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/sizelimits.h"
#include "console/callbacks.h"
#include "console/messages.h"
#include "console/session.h"
#include "platform/process.h"
#include "tests/catalog/fixture.h"

#include <csignal>

namespace {

class StartUp : public MachineTest {
protected:
    // The keys must be queued before start_up(), which reads them while it runs. A key left over
    // means that a question the test counted on was not asked.
    void start(const std::vector<std::string_view>& arguments, std::string_view keys) {
        type(keys);
        start_up(arguments);
        EXPECT_FALSE(keys_left());
    }
};

TEST_F(StartUp, WithoutFilesShowsTheBannerAndTakesTheDefaults) {
    dos_set_break_checking(true);
    start({}, " \r ");
    EXPECT_THAT(standard_output, HasSubstr("Standard"));
    EXPECT_GT(clock_ms - std::int64_t{TEST_TIME} * 1000, 1000);
    EXPECT_THAT(
        shown(),
        HasSubstr(
            "Configuration file C:\\MORVALIS.CNF not found.\nConfiguration unchanged - hit any key\n"
            "Enter/edit input database file name, TAB popup, or ESC:\nC:\\MORVALIS.DIR\n"
            "File C:\\MORVALIS.DIR not found, any in-memory\ndata preserved, default name updated"));
    EXPECT_EQ(std::tuple(max_files, max_disks, max_subdirs, nsubdirs),
              std::tuple(3000u, 300u, 600u, 1u));
    EXPECT_EQ(today(), dos_date(1995, 3, 15));
    EXPECT_EQ(crc32_table[255], 0x2D02EF8Du);

    // Start-up turns break checking off and remembers the state it found, here on, for
    // break_restore() to put back. SIGINT afterwards sets both flags instead of ending the
    // process.
    EXPECT_FALSE(dos_break_checking());
    break_restore();
    EXPECT_TRUE(dos_break_checking());
    std::raise(SIGINT);
    EXPECT_TRUE(break_flag && stop_flag);
}

TEST_F(StartUp, FileNamesComeFromTheDirectoryTheEnvironmentAndTheCommandLine) {
    fs::create_directory("work");
    fs::current_path("work");
    // The limit is 60 characters. 52 plus .DIR is 56, which fits by itself but not after C:\WORK\,
    // so that name is kept without a directory; 57 plus .DIR is 61 and is refused.
    const std::string long_name(52, 'n');
    const std::string too_long(57, 'n');
    // Names are put together part by part from the argument, the environment variable and the
    // default: with MORVCNF at B:\SET, the argument .OLD replaces just the extension and gives
    // B:\SET.OLD. A lone * leaves the name to the other two sources, = as the second argument
    // takes over the base name of the first, and -x is an ordinary name, not an option.
    const struct {
        const char* morvcnf;
        std::string morvdir;
        std::vector<std::string_view> arguments;
        const char* more_keys;
        std::string cnf;
        std::string db;
    } cases[] = {
        {"", "", {"MY"}, "", "C:\\WORK\\MY.CNF", "C:\\WORK\\MORVALIS.DIR"},
        {"", "", {"MY", "="}, "", "C:\\WORK\\MY.CNF", "C:\\WORK\\MY.DIR"},
        {"", "", {"-", "-"}, "", "C:\\WORK\\MORVALIS.CNF", "C:\\WORK\\MORVALIS.DIR"},
        {"", "", {"-x", "\\catalogue2.db"}, "", "C:\\WORK\\-x.CNF", "C:\\catalogue2.db"},
        {"B:\\SET", ".DB", {"*", "*any"}, "", "B:\\SET.CNF", "C:\\WORK\\MORVALIS.DB"},
        {"B:\\SET", "A:\\D\\", {".OLD", "X"}, "", "B:\\SET.OLD", "A:\\D\\X.DIR"},
        {"", "", {".morvalisrc", "="}, "", "C:\\WORK\\.morvalisrc", "C:\\WORK\\.morvalisrc.DIR"},
        {"/.my.cnf", ".disks", {"B:", "X.DB"}, "", "B:/.my.cnf", "C:\\WORK\\X.DB"},
        {"", "", {"*", long_name}, "", "C:\\WORK\\MORVALIS.CNF", long_name + ".DIR"},
        {"", too_long, {}, " ", "C:\\WORK\\MORVALIS.CNF", "C:\\WORK\\MORVALIS.DIR"},
    };
    for (const auto& c : cases) {
        setenv("MORVCNF", c.morvcnf, 1);
        setenv("MORVDIR", c.morvdir.c_str(), 1);
        // The blank answers the message about the missing configuration file and {Esc} ends what
        // follows. The name that is too long brings one more message, hence its extra key.
        start(c.arguments, c.more_keys + " {Esc}"s);
        EXPECT_EQ(cnf_name.view(), c.cnf);
        EXPECT_EQ(db_name.view(), c.db);
    }
    EXPECT_THAT(shown(),
                HasSubstr("File name is longer than 60 characters, not used:\n" + too_long));
}

TEST_F(StartUp, ExtraArgumentsStayOnTheScreenLongEnoughToBeRead) {
    static std::string while_sleeping;
    static const auto sleep = host.sleep_ms;
    // Takes the place of the machine's sleep: it copies the screen at the moment of the pause and
    // then calls the function it replaced. The variables are static so that the lambda needs no
    // captures.
    host.sleep_ms = [](int ms) {
        while_sleeping = screen();
        sleep(ms);
    };
    start({"a", "b", "c", "d"}, " {Esc}");
    EXPECT_THAT(while_sleeping,
                StartsWith("\nMORVALIS disk indexing program version 5.34 - Oct. 10, 1994\n"
                           "Standard version for most MS/PC-DOS machines\n"
                           "Extra command line parameter(s) starting with c ignored\n"));
}

TEST_F(StartUp, WorksInADirectoryTooDeepForADosPath) {
    // Eight names of eight letters and seven slashes make 71 characters, more than the 60 that a
    // file name may have here.
    const fs::path deep = "abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh";
    fs::create_directories(deep);
    fs::current_path(deep);
    start({}, " {Esc}");
    add_disk("ONE");
    type("\r\r");
    putdb();
    putconf();
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.CNF", "MORVALIS.DIR"));

    // Named on the command line, and with a configuration file, it loads without a question.
    size_tables(10, 10, 10);
    start({"*", "*"}, "");
    EXPECT_EQ(ndisks, 1u);
}

// A save's temporary is at its longest ".morvalis-4194303-1.tmp", for the largest process id, so
// a directory of 4,071 bytes has room for it within a host path of 4,095, as the README says.
TEST_F(StartUp, SavesInADirectoryWhosePathHas4071Bytes) {
    fs::path deep = fs::current_path();
    while (deep.string().size() < 4071) {
        const std::size_t left = 4071 - deep.string().size() - 1; // after the slash
        // While more than 250 characters are missing, a part of 200 is added, which leaves at
        // least 50 for the next part after its slash. So no part is empty or longer than the 255
        // bytes that Linux allows for a name.
        deep /= std::string(left > 250 ? 200 : left, 'd');
    }
    fs::create_directories(deep);
    fs::current_path(deep);
    ASSERT_EQ(fs::current_path().string().size(), 4071u);
    start({}, " {Esc}");
    add_disk("ONE");
    type("\r\r\r\r");
    putdb();
    putdb(); // keeping the first as the .BAK
    putconf();
    putconf();
    EXPECT_THAT(names_in("."), ElementsAre("MORVALIS.BAK", "MORVALIS.CNF", "MORVALIS.DIR"));
}

TEST_F(StartUp, ADateBefore1994IsQueried) {
    clock_ms = std::int64_t{757382000} * 1000; // the last minutes of 1993
    // Enter takes the offered answer, which ends the program with status 0; the y further down
    // goes on in spite of the date.
    type("\r");
    EXPECT_EQ(exit_status_of([] { start_up({}); }), 0);
    EXPECT_THAT(shown(), HasSubstr("You have not initialized the date properly."));
    start({}, "y {Esc}");
    clock_ms = std::int64_t{1050000000} * 1000;
    start({}, " {Esc}");
    EXPECT_EQ(today_year, 103);
}

TEST_F(StartUp, WithoutMemoryForTheWorkBufferItEnds) {
    allocations_before_failure = 0;
    type(" ");
    EXPECT_EQ(exit_status_of([] { start_up({}); }), 1);
    EXPECT_THAT(shown(), HasSubstr("Not enough memory to run program"));
}

TEST_F(StartUp, WithoutMemoryForTheTablesItOffersTheLimitsMenu) {
    then([&] { allocations_before_failure = 2; });
    // After the blank for the missing configuration file, n declines to give up, f100 enters a
    // smaller file limit and r leaves the menu, whereupon the tables are made for 100 files.
    start({}, " nf100\rr");
    EXPECT_THAT(shown(),
                AllOf(HasSubstr("Not enough memory.  Do you want to give up and return to DOS?"),
                      HasSubstr("Database size limits")));
    EXPECT_EQ(max_files, 100u);
}

using Frame = CatalogTest;

TEST_F(Frame, QuittingWarnsOnlyWhenSomethingIsAtRisk) {
    // What Enter answers depends on the risk: with unsaved disks it stays in the program,
    // otherwise it quits. A quick exit with nothing to lose asks nothing, and a dirty flag without
    // disks counts as nothing to lose.
    const struct {
        bool quick;
        bool dirty;
        count_t disks;
        const char* keys;
        bool exits;
    } cases[] = {{true, false, 1, "", true},    {true, true, 0, "", true},
                 {true, true, 1, "\r", false},  {true, true, 1, "y", true},
                 {false, false, 1, "\r", true}, {false, false, 1, "n", false},
                 {false, true, 1, "\r", false}};
    for (const auto& c : cases) {
        db_dirty = c.dirty;
        ndisks = c.disks;
        std::optional<int> status;
        const std::string text =
            run([&] { status = exit_status_of([&] { quit_prog(c.quick); }); }, c.keys);
        EXPECT_EQ(status, c.exits ? std::optional(0) : std::nullopt) << &c - cases;
        EXPECT_EQ(text.find("Warning: in-memory data has not been saved to disk") != text.npos,
                  c.dirty && c.disks);
    }
}

TEST_F(Frame, TheIdleChecksReportAnEmptyCatalogueOnceAndLowMemory) {
    EXPECT_THAT(run(menu_idle), HasSubstr("No database loaded"));
    memory = 4095;
    break_flag = true;
    // The whole text is compared, so a second report of the empty catalogue would fail the test.
    EXPECT_EQ(run(menu_idle), std::string(24, '\n') + "Warning, only 4095 bytes of memory left\n");
    EXPECT_FALSE(break_flag);
}

TEST_F(Frame, TheShellFailsOnlyWhenItCannotBeStarted) {
    write_script("my shell", "printf %s \"$PROMPT\" >prompt; exit 3");
    setenv("SHELL", "./my shell", 1);
    const std::string old_prompt(2000, 'p');
    setenv("PROMPT", old_prompt.c_str(), 1);
    // Two rounds, because a prefix put into the program's own PROMPT would be there twice the
    // second time. The script's exit status of 3 must not count as a failure to start it.
    for (int time = 0; time < 2; ++time) {
        EXPECT_THAT(run(dos_shell), Not(HasSubstr("Error")));
        EXPECT_EQ(read_file("prompt"), "type EXIT to return to Morvalis$_" + old_prompt);
    }
    EXPECT_THAT(
        standard_output,
        HasSubstr("\nLoading secondary command processor, type EXIT to return to MORVALIS\n"));

    // COMSPEC takes precedence over the SHELL set above. Were the text handed to a shell, its ";
    // true" would hide the failure; the message shows it taken whole, as one program name.
    setenv("COMSPEC", "/no/such; true", 1);
    EXPECT_THAT(
        run(dos_shell, " "),
        HasSubstr("Error executing program or unable to load /no/such; true - hit any key"));
}

TEST_F(Frame, OnlyTheNumbersOfCommandsAreDispatched) {
    EXPECT_EQ(do_action(0, nullptr), 1);
    EXPECT_EQ(do_action(COMMAND_COUNT, nullptr), 1);
    EXPECT_THAT(run([] { EXPECT_EQ(do_action(CMD_ABOUT, nullptr), 0); }),
                HasSubstr("version 5.34"));
}

class Limits : public CatalogTest {
protected:
    Limits() {
        add_disk("KEPT");
        add_file("A.TXT", {.comment = "note"});
        db_dirty = true;
    }

    std::string set(int mode, std::string_view keys, int expected = 0) {
        return run([&] { EXPECT_EQ(set_limits(mode), expected); }, keys);
    }
    // A configuration file OTHER.CNF with this file limit.
    void save_other_configuration(word files) {
        // putconf() writes the cfg_ values, so the limit is changed just for the save. cnf_name
        // stays at OTHER.CNF, because the loads that follow read from it.
        const count_t before = std::exchange(cfg_max_files, files);
        cnf_name = "OTHER.CNF";
        run(putconf, "\r");
        cfg_max_files = before;
    }
    static void expect_catalog_kept() {
        EXPECT_THAT(describe_entries(), ElementsAre("KEPT:Root:A.TXT =note"));
        EXPECT_TRUE(db_dirty);
    }
};

TEST_F(Limits, TheDefaultsDependOnFreeMemory) {
    // 119000 bytes is the last size that gets the small limits; one byte more gets the large ones.
    memory = 119000;
    set_defaults();
    EXPECT_EQ(std::tuple(+cfg_max_files, +cfg_max_disks, +cfg_max_subdirs),
              std::tuple(1000u, 100u, 200u));
    memory = 119001;
    set(LIMITS_UTILITY, " "); // no configuration file; no database is asked for
    EXPECT_EQ(std::tuple(+cfg_max_files, +cfg_max_disks, +cfg_max_subdirs),
              std::tuple(3000u, 300u, 600u));
}

TEST_F(Limits, AChangeErasesTheCatalogueOnlyWhenTheUserAgrees) {
    set(LIMITS_CHECK, "");
    cfg_max_files = 20000;
    set(LIMITS_NOTHING, "");
    EXPECT_THAT(set(1, "\r"), HasSubstr("Size limits cannot be changed with a database in memory.\n"
                                        "Do you want to erase data in memory?"));
    EXPECT_EQ(cfg_max_files, 3000u);
    expect_catalog_kept();

    cfg_max_files = 20000;
    // Zeros are raised to the least the program works with, one disk and two subdirectories, and
    // 20000 files are cut to 16,384.
    cfg_max_subdirs = cfg_max_disks = 0;
    thousands_sep = 1;
    EXPECT_THAT(set(LIMITS_CHECK_AND_SHOW, "y"),
                HasSubstr("         0  files          (16,384 max)\n"
                          "         1  subdirectories (2 max)\n"
                          "         0  disks          (1 max)\n"
                          "   500,000  bytes of (contiguous) memory remaining.\n\n"
                          "Current database name: MORVALIS.DIR"));
    EXPECT_EQ(cfg_max_files, 16384u);
}

TEST_F(Limits, AFailedAllocationLeavesTheOldTables) {
    cfg_max_files = 5000;
    // After the y, Enter declines to give up, so set_limits() returns 1 with the old tables in
    // use. The request for 5000 files is not repeated in the loop, which relies on it outlasting a
    // failed attempt.
    for (int table = 0; table < 5; ++table) {
        allocations_before_failure = 1 + table; // the exception list's node comes first
        set(LIMITS_CHECK, "y\r", 1);
        EXPECT_EQ(max_files, 3000u);
        expect_catalog_kept();
    }
    allocations_before_failure = 1;
    type("yy");
    EXPECT_EQ(exit_status_of([] { set_limits(LIMITS_CHECK); }), 1);
}

TEST_F(Limits, ALoadThatIsNotMadeLeavesTheCatalogueUnsaved) {
    add_file("B.TXT");
    add_file("C.TXT");
    const lines before = describe_entries();
    for (const word files : {3000, 50, 2}) { // the same limit, another, and one that is too small
        save_other_configuration(files);
        // n declines merging, y gives up the data in memory, Enter accepts the name and the blank
        // answers the message about the missing file. Until there is a file to read nothing may be
        // erased, whatever the new limit.
        EXPECT_THAT(run([] { getmrv(LOAD_CONFIG_AND_DATABASE); }, "ny\r "),
                    HasSubstr("File OTHER.DIR not found"));
        EXPECT_EQ(describe_entries(), before) << files;
        EXPECT_TRUE(db_dirty);
    }
}

TEST_F(Limits, AnotherConfigurationsLimitsDoNotEraseACatalogueBeingMergedInto) {
    db_name = "OTHER.DIR";
    run(putdb, "\r");
    save_other_configuration(50);
    // The limit goes from 3000 to 50 with the old entry kept, and the entry from the file is added
    // behind it.
    run([] { getmrv(LOAD_CONFIG_AND_DATABASE); }, "y\r ");
    EXPECT_EQ(max_files, 50u);
    EXPECT_THAT(describe_entries(), ElementsAre("KEPT:Root:A.TXT =note", "KEPT:Root:A.TXT =note"));

    // Without merging they apply at once, and the database of the same name follows.
    save_other_configuration(60);
    run([] { getmrv(LOAD_CONFIG_AND_DATABASE); }, "ny\r");
    EXPECT_EQ(std::tuple(max_files, nfiles, db_dirty), std::tuple(60u, 1u, false));
}

} // namespace
