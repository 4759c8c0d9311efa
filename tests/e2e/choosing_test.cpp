/*
 * Drives the program through its terminal to choose a database from the popup and to choose
 * colors. Both tests save a file, quit and start again, so that the second run has to find what
 * the first one left. The color test runs once for each display setting.
 */
#include "tests/e2e/terminal.h"

using testing::HasSubstr;

namespace {

TEST_F(TerminalTest, ADatabaseIsPickedWithTabAndLoaded) {
    start_at_menu();
    press("a i Space");
    see("Indexing...\nHit space bar");
    press("x r w Enter");
    see("Ready");
    press("C-q");
    see_exit(0);
    // With MORVALIS.DIR moved away and renamed, the next start has to ask for a name.
    fs::create_directory(scratch / "old catalogues");
    fs::rename(scratch / "MORVALIS.DIR", scratch / "old catalogues/floppies of 1994.dir");

    start();
    see("Configuration unchanged - hit any key");
    press("Space");
    see("Enter/edit input database file name, TAB popup, or ESC:");
    press("Tab Down");
    see("move cursor  old catalogues");
    press("Enter");
    see("move cursor  floppies of 1994.dir");
    press("Enter d");
    see("1  disks");
}

class ColorChoice : public TerminalTest, public testing::WithParamInterface<std::string> {};
INSTANTIATE_TEST_SUITE_P(, ColorChoice, testing::Values("VGA", "DOS"),
                         [](const auto& test) { return test.param; });

TEST_P(ColorChoice, ReachesTheTerminalAndSurvivesARestart) {
    const std::string blue_background = "\033[44m";
    start_at_menu("MRVDISP=" + GetParam());
    press("o m c Right Right + + + +");
    see("white       blue");
    EXPECT_THAT(screen("-e"), HasSubstr(blue_background));
    press("Enter r s Enter");
    see("MORVALIS.CNF saved");
    press("r C-q");
    see_exit(0);

    // No database was saved, hence the question; the blue can only come from the saved
    // configuration.
    start("MRVDISP=" + GetParam());
    see("Enter/edit input database file name");
    EXPECT_THAT(screen("-e"), HasSubstr(blue_background));
}

} // namespace
