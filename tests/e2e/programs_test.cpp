// One catalogue passed along all five programs, each in the terminal as a user runs it.
#include "tests/e2e/terminal.h"

using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

class FivePrograms : public TerminalTest {
protected:
    void run(const char* name, const std::string& arguments) {
        start_sibling(name, arguments);
        see("Configuration unchanged - hit any key");
        press("Space");
    }

    void done() {
        see("** Done **");
        see_exit(0);
    }
};

TEST_F(FivePrograms, IndexSplitStampJoinLoadAndList) {
    // Without .ID entries, so that stampid has some to add.
    run("morvalis-extended", "");
    press("Escape");
    see("No database loaded");
    press("a m s b i Space Space");
    see("Volume name: PICTURES\nIndexing...\nHit space bar");
    press("x r w Enter");
    see("Saved database is compatible with non-extended Morvalis\n\nReady");
    press("d");
    see("26  files");
    press("C-q");
    see_exit(0);

    // The pick screen sorts by name: PICTURES, marked, goes to the second half.
    run("halvedb", "'*' MORVALIS.DIR");
    press("Enter");
    see("2 disks, 5 subdirectories, 26 files");
    press("Enter Enter");
    see("space - toggle mark");
    press("Space W");
    done();

    run("stampid", "'*' 1ST_HALF.DIR");
    see("1 disks, 3 subdirectories, 19 files");
    press("Enter");
    done();

    run("joindb", "'*' ID-ADDED.DIR 2ND_HALF.DIR JOINED.DIR -");
    see("ID-ADDED.DIR: 1 disks, 3 subdirectories, 22 files");
    see("2ND_HALF.DIR: 1 disks, 3 subdirectories, 7 files");
    press("Enter");
    done();

    run("morvalis", "'*' JOINED.DIR");
    see("JOINED.DIR");
    press("Enter");
    see("Morvalis Main Menu");
    press("d");
    see("29  files");
    see("2  disks");
    press("p p 1 Enter '*.doc' Enter '*.jpg' Enter '*.id' Enter Enter 3,1 Enter s");
    see("Hit any key to return to menu...");
    // The .ID entries that stampid gave the first half's disk and its directories, and none for
    // the other half's.
    EXPECT_THAT(screen(), ContainsRegex("SKY      JPG .* PICTURES     \\\\PHOTOS  64x48x24 bits\n\n"
                                        "Volume label  +UTILITIES    Root\n"
                                        "Subdirectory  +UTILITIES    \\\\DOCS\n"
                                        "Subdirectory  +UTILITIES    \\\\TOOLS\n"
                                        "CALC     DOC .* UTILITIES    \\\\TOOLS  CALC.ARJ\n"));
    EXPECT_THAT(screen(), testing::Not(HasSubstr("PICTURES    Root")));
    press("Space r C-q");
    see_exit(0);
}

} // namespace
