/*
 * Types a comment on a file while its text is on screen, then saves, restarts and searches for
 * that comment. The drive is the scratch directory's disk folder, whose label file supplies the
 * volume name. The whole course runs once for each display setting.
 */
#include "tests/e2e/terminal.h"

namespace {

class Commenting : public TerminalTest,
                   public testing::WithParamInterface<std::pair<std::string, int>> {
protected:
    Commenting() : TerminalTest(GetParam().second) {}
};
INSTANTIATE_TEST_SUITE_P(, Commenting, testing::Values(std::pair{"VGA", 24}, std::pair{"DOS", 25}),
                         [](const auto& test) { return test.param.first; });

TEST_P(Commenting, ACommentTypedWhileViewingTheFileIsFoundAfterARestart) {
    write_file(scratch / "disk/.morvalis-label", "NOTES\n");
    write_file(scratch / "disk/docs/recipe.txt", "Take three eggs\n");
    const std::string environment = "MRVDRIVE_A=disk MRVDISP=" + GetParam().first;
    start_at_menu(environment);
    // Alt-F is given the category FOOD here, before the comment that uses it is typed.
    press("o k M-f FOOD Enter Space n r a i Space");
    see("Volume name: NOTES");
    see("Hit space bar to read next disk");
    press("x r c 1 Enter '*.txt' Enter Enter Enter");
    see("File name:   RECIPE.TXT\nSubdirectory:  \\DOCS");
    press("M-F1");
    see("F: FOOD");
    press("S-F1");
    see("F 8 - view file");
    press("F8");
    see("Take three eggs");
    // Two words left and C-End cut "or not"; Home and insert mode then put the O in front, which
    // leaves Omelette.
    press("F10 'melette or not' C-Left C-Left C-End Home IC O M-f");
    see("New comment: Omelette\n   category: FOOD");
    see("INSERT  ON");
    press("F9");
    see("No more matching files");
    press("Escape");
    see("Morvalis Main Menu");
    press("w Enter");
    see("Ready");
    press("C-q");
    see_exit(0);

    start(environment);
    see("Configuration unchanged - hit any key");
    press("Space Enter p p 9 Enter '*omelette' Enter Enter s");
    see("Hit any key to return to menu...");
    EXPECT_THAT(screen(), testing::ContainsRegex("RECIPE   TXT .*FOOD.*Omelette\n"));
}

} // namespace
