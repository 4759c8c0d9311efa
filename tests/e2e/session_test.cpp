#include "tests/e2e/terminal.h"

#include <algorithm>
#include <fstream>
#include <optional>

using namespace std::string_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

TEST_F(TerminalTest, IndexSaveRestartAndList) {
    index_sample_disks();

    start();
    see("Configuration unchanged - hit any key");
    press("Space Enter d");
    see("2  disks          (300 max)");
    press("p p 1 Enter '*.doc' Enter '*.jpg' Enter Enter 3,1 Enter s");
    see("Hit any key to return to menu...");
    EXPECT_THAT(screen(), testing::ContainsRegex(
                              "MORVALIS.DIR File Listing .* page 1\n.*\n"
                              "SKY      JPG .* PICTURES     \\\\PHOTOS *\n?64x48x24 bits\n\n"
                              "CALC     DOC .* UTILITIES    \\\\TOOLS  CALC.ARJ\n"
                              "CLOCK    DOC .* UTILITIES    \\\\TOOLS  CLOCK.LZH\n"
                              "EDIT     DOC .* UTILITIES    \\\\TOOLS  EDITOR.ZIP\n"
                              "MANUAL   DOC .* UTILITIES    \\\\DOCS\n"
                              "MODEM    DOC .* UTILITIES    \\\\TOOLS  MODEM.ARC\n"));
    press("Space r q Enter");
    see_exit(0);
}

// Catalogues kept elsewhere and linked in: what is saved goes where the links lead.
TEST_F(TerminalTest, TheConfigurationAndTheDatabaseAreUsedThroughLinks) {
    index_sample_disks();
    start();
    see("Configuration unchanged - hit any key");
    press("Space Enter");
    see("Morvalis Main Menu");
    press("o s Enter");
    see("MORVALIS.CNF saved");
    press("r C-q");
    see_exit(0);
    const fs::path store = scratch / "store";
    fs::create_directory(store);
    fs::rename(scratch / "MORVALIS.CNF", store / "real.cnf");
    fs::rename(scratch / "MORVALIS.DIR", store / "real.dir");
    fs::create_symlink(store / "real.cnf", scratch / "LINK.CNF");
    fs::create_symlink(store / "real.dir", scratch / "LINK.DIR");
    const std::string first = read_file(store / "real.dir");

    // Not found, either would stop with a message.
    start("", "LINK.CNF LINK.DIR");
    see("Morvalis Main Menu");
    press("d");
    see("2  disks");
    press("Space w");
    see("file name, TAB popup, or ESC:\nC:");
    see("\\LINK.DIR");
    press("Enter");
    see("Old file renamed " + (store / "real.BAK").string());
    see("Ready");
    press("w Enter");
    see("Erasing old .BAK file");
    see("Ready");
    press("o s Enter");
    see("\\LINK.CNF saved");
    press("r C-q");
    see_exit(0);

    for (const char* name : {"LINK.CNF", "LINK.DIR"})
        EXPECT_TRUE(fs::is_symlink(scratch / name)) << name;
    EXPECT_THAT(names_in(store), testing::ElementsAre("real.BAK", "real.cnf", "real.dir"));
    EXPECT_EQ(read_file(store / "real.dir"), first);
    EXPECT_EQ(read_file(store / "real.BAK"), first);
}

class MenuWalk : public TerminalTest, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(, MenuWalk, testing::Values("VGA", "DOS"),
                         [](const auto& test) { return test.param; });

TEST_P(MenuWalk, EverySubmenuOpensAndAChangedValueIsSaved) {
    const std::pair<const char*, const char*> steps[] = {
        {"a", "Morvalis Indexing Menu"},
        {"r p", "File/volume listing Menu"},
        {"o", "Primary Configuration Menu"},
        {"p", "Printer configuration menu"},
        {"l 72 Enter o", "Postscript Printer Setup"},
        {"Escape", "Paper Length                           72"},
        {"r z", "Database size limits"},
        {"r i", "Indexing configuration menu"},
        {"a", "Archive file extraction configuration menu"},
        {"r p", "Graphics file extraction configuration menu"},
        {"r s", "Self-extracting files configuration menu"},
        {"r r m", "Screen, keyboard and miscellaneous configuration"},
        {"v", "Video type found by auto-detect"},
        {"r r d", "Default Sorting and Selection Options"},
        {"r w", "Output fields configuration menu"},
        {"r Home Down Down Down Down Down Down Down Down Enter",
         "Output format configuration menu"},
        {"End Enter k M-a", "Enter string for Alt-A:"},
        {"é Enter Space n s Enter", "MORVALIS.CNF saved"},
        {"r r", "Morvalis Main Menu"},
    };
    const std::string environment = "MRVDISP="s + GetParam();
    start_at_menu(environment);
    EXPECT_EQ(screen().find("╔═") != std::string::npos, GetParam() == "VGA"s);
    for (const auto& [keys, text] : steps) {
        press(keys);
        see(text);
    }
    press("C-q");
    see_exit(0);

    start(environment, "'*' '*'");
    see("not found, any in-memory");
    press("Space o p");
    see("Paper Length                           72");
    press("r k");
    see("A: é");
}

TEST_F(TerminalTest, TheTerminalIsRestoredWhenASignalEndsTheProgram) {
    for (const auto& [name, status] : {std::pair{"TERM", 143}, {"HUP", 129}, {"ABRT", 134}}) {
        start_at_menu();
        press("o m m");
        see("Use Mouse                                         YES");
        EXPECT_EQ(ask("#{alternate_on} #{wrap_flag} #{mouse_any_flag}"), "1 0 1");
        send_signal("INT"); // Ctrl-Break does not end it
        send_signal(name);
        see_exit(status);
    }
}

// As on the Linux console: the menu is drawn over the shell's screen, and must not stay there.
TEST_F(TerminalTest, EveryWayOutLeavesTheScreenClearWithoutAnAlternateScreen) {
    tmux("set-option -g -w alternate-screen off");
    const auto left_clear = [&](const std::string& last_line) {
        see(last_line);
        EXPECT_EQ(ask("#{alternate_on}"), "0");
        EXPECT_THAT(screen(), AllOf(Not(HasSubstr("║")), Not(HasSubstr("Main Menu"))));
        // The prompt at the top: above it at most a blank line, the program's last line and the
        // shell's report of how it ended.
        EXPECT_LE(std::stoi(ask("#{cursor_y}")), 3) << screen();
    };
    for (const auto& [leaving, status] :
         {std::pair{"C-q", 0}, {"TERM", 143}, {"HUP", 129}, {"ABRT", 134}}) {
        SCOPED_TRACE(leaving);
        start_at_menu("TERM=linux");
        if (leaving == "C-q"s)
            press(leaving);
        else
            send_signal(leaving);
        see_exit(status);
        left_clear("ready>");
    }

    write_script(scratch / "shell", "PS1='inner> ' exec bash --norc +o history");
    start_at_menu("TERM=linux COMSPEC=./shell");
    press("s");
    left_clear("inner>");
    press("'exit' Enter");
    see("Morvalis Main Menu");
    press("C-q");
    see_exit(0);
}

TEST_F(TerminalTest, TheShellGetsTheTerminalAndTheProgramGetsItBack) {
    write_script(scratch / "shell", "PS1='inner> ' exec bash --norc +o history");
    start_at_menu("COMSPEC=./shell");
    for (const char* leaving : {"'exit 3' Enter", "'kill -9 $$' Enter"}) {
        press("s");
        see("type EXIT to return to MORVALIS\ninner>");
        EXPECT_EQ(ask("#{alternate_on}"), "0");
        press(leaving);
        see("Morvalis Main Menu");
    }
    press("C-q");
    see_exit(0);
}

class ShortTerminal : public TerminalTest {
protected:
    ShortTerminal() : TerminalTest(24) {}
};

TEST_F(ShortTerminal, PagesFitAndAResizeRedraws) {
    for (int i = 10; i < 40; ++i)
        write_file(scratch / "disk" / ("F" + std::to_string(i)), "");
    start_at_menu("MRVDRIVE_A=disk");
    press("a i Space e many Enter");
    see("Name used but not written to disk");
    press("x r C-f '*' Enter Enter");
    see("---Top: PgDn or Q for menu---");
    EXPECT_THAT(screen(),
                testing::ContainsRegex("^MORVALIS.DIR File Listing.*\nF29 [^\n]*\n---Top"));
    press("NPage");
    see("Subdirectory\nF30 ");

    tmux("resize-window -x 40 -y 10");
    see("---End: PgUp");
    tmux("resize-window -x 100 -y 30");
    see("page 2\n");
}

// Made as small as it may be, the terminal gets a screen of its size before the next menu, so that
// the listing drawn after it keeps its title.
TEST_F(TerminalTest, AListingAfterTheTerminalShrankShowsItsTitle) {
    index_sample_disks();
    resize(100, 30);
    start();
    see("Configuration unchanged - hit any key");
    press("Space Enter");
    see("Morvalis Main Menu");
    resize(80, 24);
    press("p p Enter Enter s");
    see("---Top: PgDn or Q for menu---");
    EXPECT_THAT(screen(), testing::ContainsRegex("^MORVALIS.DIR File Listing .* page 1\n"
                                                 "  File name .*\nVolume label "));
    press("q r C-q");
    see_exit(0);
}

using rows = std::vector<std::string>;

rows rows_of(const std::string& screen) {
    rows lines;
    for (std::size_t start = 0, end = 0; (end = screen.find('\n', start)) != screen.npos;
         start = end + 1)
        lines.push_back(screen.substr(start, end - start));
    return lines;
}

// What a listing's page shows between its column header and its pager line, when it is drawn
// whole on a screen of `height` rows: the title on the first row and the pager line on the last,
// which has to differ from the page's before it, since the rows are drawn from the top.
std::optional<rows> listing_page(const std::string& screen, int height, int page,
                                 const std::string& pager_before) {
    const rows shown = rows_of(screen);
    if (std::ssize(shown) < height || !shown[0].starts_with("MORVALIS.DIR File Listing") ||
        !shown[0].ends_with(" page " + std::to_string(page)) ||
        !shown[1].starts_with("  File name") || !shown[height - 1].ends_with(" or Q for menu---") ||
        shown[height - 1] == pager_before)
        return std::nullopt;
    rows lines(shown.begin() + 2, shown.begin() + height - 1);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The picker's names, column after column, when it is drawn whole on a screen of `height` rows.
std::optional<rows> picker_page(const std::string& screen, int height) {
    constexpr std::size_t CELL = 15;
    const rows shown = rows_of(screen);
    if (std::ssize(shown) < height || !shown[height - 2].starts_with("Files matching ") ||
        !shown[height - 1].starts_with("Space/enter - select"))
        return std::nullopt;
    rows names;
    for (std::size_t column = 0; column < 5 * CELL; column += CELL)
        for (int row = 0; row < height - 2; ++row)
            if (const std::string cell =
                    shown[row].substr(std::min(column, shown[row].size()), CELL);
                !cell.empty() && cell[0] != ' ')
                names.push_back(cell.substr(0, cell.find(' ')));
    return names;
}

struct waiting_screen {
    const char* name;
    int height; // of the screen at 100x30
    const char* keys;
    const char* leave;
};

void PrintTo(const waiting_screen& screen, std::ostream* out) {
    *out << screen.name;
}

class ShrunkWhileWaiting : public TerminalTest,
                           public testing::WithParamInterface<waiting_screen> {};
INSTANTIATE_TEST_SUITE_P(
    , ShrunkWhileWaiting,
    testing::Values(waiting_screen{"Listing", 25, "p p Enter Enter s", "q r"},
                    waiting_screen{"ListingOf30Rows", 30,
                                   "o m v h 30 Enter r r r p p Enter Enter s", "q r"},
                    waiting_screen{"QuickFind", 25, "C-f '*.*' Enter Enter", "q"},
                    waiting_screen{"FilePicker", 25, "g n Tab", "Escape Escape"}),
    [](const auto& test) { return test.param.name; });

// Started at 100x30, a screen that waits for a key is drawn again at once, title or help line and
// all, when the terminal becomes 80x24; paging on from there shows every entry once, in order.
TEST_P(ShrunkWhileWaiting, IsDrawnAgainAtOnceAndPagesOnOverEveryEntry) {
    const waiting_screen& c = GetParam();
    index_sample_disks();
    for (int n = 100; n < 250; ++n)
        write_file(scratch / ("F" + std::to_string(n) + ".DIR"), "");
    resize(100, 30);
    start();
    see("Configuration unchanged - hit any key");
    press("Space Enter");
    see("Morvalis Main Menu");
    press(c.keys);

    if (c.name == "FilePicker"s) {
        rows databases{"[..]"};
        for (const std::string& name : names_in(scratch.path))
            if (name.ends_with(".DIR"))
                databases.push_back(name);
        // Returns the first entry of the next page.
        const auto page_from = [&](std::size_t first, int height) {
            const std::size_t size = 5 * (height - 2);
            const rows wanted(databases.begin() + first,
                              databases.begin() + std::min(first + size, databases.size()));
            see_that(
                [&](const std::string& screen) { return picker_page(screen, height) == wanted; },
                "the names from " + wanted.front() + " on " + std::to_string(height) + " rows");
            return first + size;
        };
        page_from(0, c.height);
        resize(80, 24);
        const std::size_t next = page_from(0, 24);
        press("NPage");
        EXPECT_GE(page_from(next, 24), databases.size());
    } else {
        // The lines of the pages from the one shown to the last.
        const auto page_through = [&](int height) {
            rows lines;
            std::string pager;
            for (int page = 1; !pager.starts_with("---End"); ++page) {
                if (page > 1)
                    press("NPage");
                std::optional<rows> shown;
                const std::string screen = see_that(
                    [&](const std::string& screen) {
                        return (shown = listing_page(screen, height, page, pager)).has_value();
                    },
                    "page " + std::to_string(page) + " on " + std::to_string(height) + " rows");
                pager = rows_of(screen)[height - 1];
                lines.insert(lines.end(), shown->begin(), shown->end());
            }
            return lines;
        };
        const rows entries = page_through(c.height);
        press("Home");
        see_that(
            [&](const std::string& screen) {
                return listing_page(screen, c.height, 1, "---End: PgUp or Q for menu---")
                    .has_value();
            },
            "the first page again");
        resize(80, 24);
        EXPECT_EQ(page_through(24), entries);
    }
    press(c.leave);
    see("Morvalis Main Menu");
    press("C-q");
    see_exit(0);
}

TEST(Redirection, KeysFromAFileRunTheProgramAndTheirEndEndsIt) {
    const scratch_directory scratch;
    write_file(scratch / "keys", "\033ai ");
    const command_result result =
        run_command("cd " + shell_word(scratch.path) +
                    " && MRVDISP=DOS MRVDRIVE_A=" + shell_word(SOURCE_DIR "/examples/pictures") +
                    ' ' + shell_word(MORVALIS_PROGRAM) + " <keys 2>errors");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr("Volume name: PICTURES   \r\nIndexing..."));
    EXPECT_THAT(result.output, Not(HasSubstr("\033[?1049h")));
    EXPECT_EQ(read_file(scratch / "errors"), "End of input while waiting for a key\n");
}

// Keys from a file do not page a long result on the screen for ever: it waits at its prompt, where
// only paging keys and q count, as the manual says.
TEST(Redirection, ALongResultOnTheScreenWaitsForQAlsoForKeysFromAFile) {
    const scratch_directory scratch;
    write_file(scratch / "disk/.morvalis-label", "MANY\n");
    for (int file = 0; file < 60; ++file)
        write_file(scratch / "disk" / ("f" + std::to_string(file)), "x");
    const struct {
        const char* keys;
        int status;
    } cases[] = {
        {"\033ai xrpp\r\rsxyz \r", 1},
        {"\033ai xrpp\r\rsxyz \rqr\021y", 0},
        {"\033ai xr\006*\r\rxyz \rq\021y", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        write_file(scratch / "keys", c.keys);
        const command_result result =
            run_command("cd " + shell_word(scratch.path) +
                        " && MRVDISP=DOS MRVDRIVE_A=" + shell_word(scratch / "disk") + ' ' +
                        shell_word(MORVALIS_PROGRAM) + " <keys 2>/dev/null");
        EXPECT_EQ(result.status, c.status);
        EXPECT_THAT(result.output, HasSubstr("---Top: PgDn or Q for menu---"));
    }
}

// Long work takes the keys waiting while the keyboard's buffer holds fewer than 18 bytes: an Esc or
// ^C among the 18 bytes after the key that began it stops it, one beyond them does not, as the
// manual says. A quick find of 60 files writes a line, and looks at the keys, 60 times; indexing
// looks at them for each of the disk's 60 files.
TEST(Redirection, AnEscOrCtrlCInTheEighteenBytesAfterLongWorkBeginsStopsIt) {
    const scratch_directory scratch;
    for (int file = 0; file < 60; ++file)
        write_file(scratch / "disk" / ("f" + std::to_string(file)), "x");
    const std::string run = "cd " + shell_word(scratch.path) +
                            " && MRVDISP=DOS MRVDRIVE_A=" + shell_word(scratch / "disk") + ' ' +
                            shell_word(MORVALIS_PROGRAM) + " <keys 2>/dev/null";
    write_file(scratch / "keys", "\033ai eMANY\rxrw\r\021y");
    ASSERT_EQ(run_command(run).status, 0);

    struct long_work {
        const char* keys; // up to the one that begins it
        const char* stopped;
        const char* ended;
    };
    // Enter loads the database; the second Enter after the pattern begins the work.
    const long_work find = {"\r\006*\r\r", "Abort printing (Y/N)?",
                            "---Top: PgDn or Q for menu---"};
    // The disk has no label: it is named as it is read, and the Enter after the name begins the
    // work. Counted from the Space, the Esc after 17 letters would be the 24th byte.
    const long_work index = {"\033ai eNAME\r", "Not all of the disk was read", "if done: Z"};
    const auto ahead = [](int letters, const std::string& then) {
        return std::string(letters, 'z') + then;
    };
    const struct {
        const long_work& work;
        std::string ahead;
        bool stops;
    } cases[] = {
        {find, ahead(0, "\033"), true},
        {find, ahead(17, "\033"), true},
        {find, ahead(18, "\033"), false},
        {find, ahead(15, "\0P\033"s), true}, // Down takes two bytes
        {find, ahead(16, "\0P\033"s), false},
        {find, ahead(17, "\003"), true},
        {find, ahead(18, "\003"), false},
        {index, ahead(17, "\033"), true},
        {index, ahead(18, "\033"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.work.keys + c.ahead));
        write_file(scratch / "keys", c.work.keys + c.ahead + "y\021y");
        const std::string output = run_command(run).output;
        EXPECT_EQ(output.find(c.work.stopped) != std::string::npos, c.stops);
        EXPECT_EQ(output.find(c.work.ended) != std::string::npos, !c.stops);
    }
}

// The manual's unattended lines, run as they stand there, on a tree larger than the first limits:
// 1,051 directories and 10,500 files. The plain line stops at a limit and writes nothing, the one
// for a large tree writes everything, and so does that one with the limits that the manual's
// counting lines give.
TEST(Redirection, TheManualsUnattendedLinesHoldOnALargeTree) {
    std::ifstream manual(SOURCE_DIR "/docs/manual.md");
    // Each is a printf of the keys and the line that runs the program on them.
    std::vector<std::string> recipes;
    std::vector<std::string> counts;
    for (std::string line, next; std::getline(manual, line);)
        if (line.starts_with("    printf '") && line.find("ALL.CSV") != std::string::npos &&
            std::getline(manual, next))
            recipes.push_back(line + " && " + next);
        else if (line.starts_with("    echo $(( $(find $HOME/Documents"))
            counts.push_back(line);
    ASSERT_EQ(recipes.size(), 2u);
    ASSERT_EQ(counts.size(), 2u);

    const scratch_directory scratch;
    const fs::path tree = scratch / "Documents";
    write_file(tree / ".morvalis-label", "LARGE TREE\n");
    for (int top = 0; top < 50; ++top)
        for (int below = 0; below < 21; ++below) {
            const fs::path folder = tree / ("folder " + std::to_string(top)) /
                                    (below ? "part " + std::to_string(below) : "");
            for (int file = 0; file < 10; ++file)
                write_file(folder / ("notes " + std::to_string(file) + ".txt"), "x");
        }
    const std::string program_directory = fs::path(MORVALIS_PROGRAM).parent_path();
    const std::string run = "cd " + shell_word(scratch.path) +
                            " && export HOME=" + shell_word(scratch.path) +
                            " PATH=" + shell_word(program_directory) + ":$PATH && ";

    const command_result stopped = run_command(run + recipes[0]);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_THAT(read_file(scratch / "screen.txt"),
                AllOf(HasSubstr("Reached limit of"), HasSubstr("Not all of the disk was read")));
    EXPECT_FALSE(fs::exists(scratch / "MORVALIS.DIR"));
    EXPECT_FALSE(fs::exists(scratch / "ALL.CSV"));

    const command_result done = run_command(run + recipes[1]);
    EXPECT_EQ(done.status, 0) << read_file(scratch / "screen.txt");
    const std::string exported = read_file(scratch / "ALL.CSV");
    EXPECT_EQ(std::ranges::count(exported, '\n'), 10500 + 1051);
    EXPECT_TRUE(fs::exists(scratch / "MORVALIS.DIR"));
    EXPECT_THAT(read_file(scratch / "MORVALIS.CNF"), Not(IsEmpty()));

    // The label file is counted but not catalogued: one to spare.
    const std::string files = run_command(run + counts[0]).output;
    const std::string subdirectories = run_command(run + counts[1]).output;
    EXPECT_EQ(files, std::to_string(10500 + 1051 + 1 + 1) + '\n');
    EXPECT_EQ(subdirectories, std::to_string(1051 + 1) + '\n');
    std::string counted = recipes[1];
    counted.replace(counted.find("f100000"), 7, 'f' + files.substr(0, files.size() - 1));
    counted.replace(counted.find("s20000"), 6,
                    's' + subdirectories.substr(0, subdirectories.size() - 1));
    for (const char* name : {"MORVALIS.DIR", "MORVALIS.CNF", "ALL.CSV"})
        fs::remove(scratch / name);
    EXPECT_EQ(run_command(run + counted).status, 0) << read_file(scratch / "screen.txt");
    EXPECT_EQ(std::ranges::count(read_file(scratch / "ALL.CSV"), '\n'), 10500 + 1051);
}

} // namespace
