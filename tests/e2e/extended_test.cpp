// The two editions on the same files.
#include "tests/e2e/terminal.h"

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// Starts with the extended edition and can switch to the standard one and back on the same scratch
// files, so that each reads what the other saved.
class Editions : public TerminalTest {
protected:
    Editions() : TerminalTest(24) { program = MORVALIS_PROGRAM "-extended"; }

    void restart_as_standard() {
        press("C-q");
        see_exit(0);
        program = MORVALIS_PROGRAM;
        start("", "'*' '*'");
    }

    // Call this only while the standard edition is running: it appends the suffix to the program's
    // name, and a second suffix would name no edition.
    void save_configuration_and_restart_extended() {
        press("o s Enter");
        see("MORVALIS.CNF saved");
        press("r C-q");
        see_exit(0);
        program += "-extended";
        start("", "'*' '*'");
        see("Morvalis Main Menu");
    }
};

TEST_F(Editions, ADiskTooLargeForTheStandardEditionIsIndexedAndSavedBeforeTheShell) {
    for (int n = 0; n < 17000; ++n)
        write_file(scratch / "disk" / std::to_string(n % 10) / std::to_string(n), "");
    write_file(scratch / "disk/README", "");
    write_file(scratch / "disk/.morvalis-label", "LARGE\n");
    start_at_menu("MRVDRIVE_A=disk SHELL=/bin/sh");
    // The keys that follow must still work, so an interrupt at the menu may not end the program.
    send_signal("INT");
    press("o z f 70000 Enter r s Enter");
    see("MORVALIS.CNF saved");
    press("r a i Space");
    see("Indexing...\nHit space bar");
    press("x r s");
    see("Save database first? Y");
    press("Enter Enter");
    see("type EXIT to return to MORVALIS");
    EXPECT_THAT(read_file(scratch / "MORVALIS.DIR"), StartsWith("MORVBULK\n"));
    press("exit Enter");
    see("Morvalis Main Menu");
    press("d");
    see("17012  files          (70000 max)");

    restart_as_standard();
    see("This database requires MORVALIS/Extended");
    press("Space d");
    see("0  files          (3000 max)");
    // The standard edition shows its own maximum of 3000, yet the configuration it saves must
    // still carry the 70000 set earlier, as the extended edition shows next.
    save_configuration_and_restart_extended();
    press("d");
    see("17012  files          (70000 max)");
}

TEST_F(Editions, TheStandardEditionCutsTheLongCommentsOfACompatibleDatabase) {
    // An empty ZIP archive with a comment of 2000 characters.
    write_file(scratch / "disk/NOTE.ZIP",
               "PK\5\6" + std::string(16, '\0') + "\xD0\x07" + std::string(2000, 'c'));
    write_file(scratch / "disk/OTHER.TXT", "");
    write_file(scratch / "disk/.morvalis-label", "SMALL\n");
    start_at_menu("MRVDRIVE_A=disk");
    press("o z c 1535 Enter r s Enter r a e i Space");
    see("Indexing...\nHit space bar");
    press("x r w Enter");
    see("Saved database is compatible with non-extended Morvalis\n\nReady");
    // Of the 2000 characters the configured 1535 are kept, behind a C that marks the comment's
    // line.
    EXPECT_THAT(read_file(scratch / "MORVALIS.DIR"),
                HasSubstr('C' + std::string(1535, 'c') + '\n'));

    restart_as_standard();
    see("truncated");
    press("Space w Enter");
    see("Ready");
    // The standard edition cuts the comment to 1023 characters, and the next file's entry must
    // follow directly on a new line.
    EXPECT_THAT(read_file(scratch / "MORVALIS.DIR"),
                HasSubstr('C' + std::string(1023, 'c') + "\n OTHER"));
}

TEST_F(Editions, TheStandardEditionKeepsTheSharedLongestCommentAsTheExtendedOneSetIt) {
    // The last two bytes before the comment are its length, low byte first: 0x07D0 is 2000.
    write_file(scratch / "disk/NOTE.ZIP",
               "PK\5\6" + std::string(16, '\0') + "\xD0\x07" + std::string(2000, 'c'));
    write_file(scratch / "disk/.morvalis-label", "SMALL\n");
    start_at_menu("MRVDRIVE_A=disk");
    press("o z c 1535 Enter r s Enter r a e i Space");
    see("Indexing...\nHit space bar");
    press("x r w Enter");
    see("Ready");

    restart_as_standard();
    see("truncated");
    press("Space");
    // Only the configuration is saved here. The database on disk still holds all 1535 characters,
    // so the extended edition must load it without cutting, provided the standard one did not
    // lower the shared limit.
    save_configuration_and_restart_extended();
    EXPECT_THAT(screen(), Not(HasSubstr("truncated")));
    press("w Enter");
    see("Ready");
    EXPECT_THAT(read_file(scratch / "MORVALIS.DIR"),
                HasSubstr('C' + std::string(1535, 'c') + '\n'));
}

} // namespace
