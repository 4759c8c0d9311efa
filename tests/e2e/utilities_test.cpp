// A database split on the pick screen of halvedb, and the halves in the main program.
#include "tests/e2e/terminal.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

using Utilities = TerminalTest;

// The sample disks are indexed before start_sibling changes the program, since that step needs the
// main one.
TEST_F(Utilities, HalvedbSendsTheMarkedDiskToTheSecondHalf) {
    index_sample_disks();

    start_sibling("halvedb", "'*' '*'");
    see("halvedb - MORVALIS database splitting utility version 5.34");
    see("Configuration unchanged - hit any key");
    press("Space");
    see("MORVALIS.DIR");
    press("Enter");
    see("Enter/edit name for output database number 1:");
    press("Enter");
    see("Enter/edit name for output database number 2:");
    press("Enter");
    see("S - sort, W - write, A - abort");
    // PICTURES stands on the first row, and it is the one that the Space below marks.
    EXPECT_THAT(screen(), testing::StartsWith("PICTURES\nUTILITIES\n"));
    press("Space");
    // The marked disk in the highlight colour, the other as before.
    const std::string colours = screen("-e");
    // Bold, bright white on black. UTILITIES has to fill its row with no escape sequence beside
    // it.
    EXPECT_THAT(colours, HasSubstr("\033[1m\033[97m\033[40mPICTURES"));
    EXPECT_THAT(colours, HasSubstr("\nUTILITIES\n"));
    press("w");
    see("** Done **");
    see_exit(0);

    // The main program is named here because plain start() would run halvedb again.
    start_sibling("morvalis", "'*' 2ND_HALF");
    see("Configuration unchanged - hit any key");
    press("Space");
    see("2ND_HALF.DIR");
    press("Enter");
    see("Morvalis Main Menu");
    press("d");
    // One disk, where the database that was split held two; the listing then shows which one it
    // is.
    see("1  disks          (300 max)");
    press("Escape p p 1 Enter Enter Enter Enter s");
    see("Hit any key to return to menu...");
    EXPECT_THAT(screen(), AllOf(HasSubstr("PICTURES"), Not(HasSubstr("UTILITIES"))));
    press("Space r q Enter");
    see_exit(0);
}

} // namespace
