/*
 * Prints covers, labels and a column listing of the two sample disks to the terminal. Plain text
 * printing is set up first, from a definition copied into the scratch directory. Each report is
 * then checked by its layout on screen.
 */
#include "tests/e2e/terminal.h"

namespace {

TEST_F(TerminalTest, TheSampleDisksGetCoversLabelsAndColumns) {
    fs::copy_file(SOURCE_DIR "/examples/printers/plain.def", scratch / "plain.def");
    start_at_menu("MRVPRINT=plain");
    press("a s b i Space Space");
    see("Volume name: PICTURES\nIndexing...\nHit space bar");
    press("x r p c Enter");
    see("Configured for plain text");
    press("Enter s Enter 1 Enter");
    see("--More--");
    // A cover is 22 rows: two borders, the title row and 19 more, each 68 characters wide inside.
    EXPECT_THAT(screen(),
                testing::ContainsRegex("^ +\\+-{68}\\+\n +\\| PICTURES [^\n]*K free +\\|\n"
                                       "( +\\|.{68}\\|\n){19} +\\+-{68}\\+\n"));
    press("Space");
    see("| UTILITIES ");
    press("Escape");
    see("Disk Labels");

    press("l Enter s n");
    see("Hit any key to return to menu...");
    EXPECT_THAT(screen(), testing::ContainsRegex("^PICTURES [^\n]* UTILITIES .*\n"
                                                 "Catalogued with MORVALIS +Catalogued with"));

    // These lines are exactly as wide as the terminal.
    press("Space m Enter s 1 Enter '*.jpg' Enter Enter Enter");
    // SKY must come on the very next row: a full line may not leave a blank one behind it.
    see("page 1\n  File name     Size     Last updated      File name     Size     Last updated\nSKY ");
}

} // namespace
