/*
 * Takes the disk walk to its limits: the longest path it can index, and directories replaced by
 * links while it runs. The first test follows one path through saving, reloading, viewing, listing
 * and exporting. The second holds the program at a question, changes the disk underneath it, and
 * then checks that nothing from outside the drive was saved.
 */
#include "tests/e2e/terminal.h"

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

namespace {

TEST_F(TerminalTest, TheLongestPathIsIndexedSavedViewedListedAndExported) {
    fs::path folder = scratch / "disk";
    std::string path;
    // Each level adds a backslash and the eight characters of the short name, so 28 levels make
    // 252 and \Z brings the path to 254.
    for (int level = 0; level < 28; ++level) {
        write_file(folder / "x", "");
        folder /= "My Documents";
        path += "\\MY_D~K6S";
    }
    folder /= "z";
    path += "\\Z";
    ASSERT_EQ(path.size(), 254u);
    write_file(scratch / "disk/.morvalis-label", "DEEP\n");
    write_file(folder / "note.txt", "Read at the bottom\n");
    write_file(folder / "descript.ion", "NOTE.TXT described\n");
    // This directory lies one level beyond the longest path, and is the one the program reports as
    // left out.
    write_file(folder / "beyond/lost.txt", "");
    fs::copy(fs::path(SOURCE_DIR) / "tests/fixtures/zip/comments.zip", folder / "pack.zip");

    start_at_menu("MRVDRIVE_A=disk");
    press("o i 4 r r a i Space");
    see("Not all of the disk was read, at least 1 directory left out - hit any key");
    press("Space x r w Enter");
    see("Ready");
    press("C-q");
    see_exit(0);

    start("MRVDRIVE_A=disk");
    see("Configuration unchanged - hit any key");
    press("Space Enter c 1 Enter note.txt Enter Enter Enter");
    see("\\MY_D~K6S\\Z\n");
    press("F8");
    see("Read at the bottom");
    press("F10 F10");
    see("Morvalis Main Menu");

    press("p p 1 Enter '*.txt' Enter Enter Enter e , Enter out.csv Enter");
    press("r o f x 4 Enter r r p p 1 Enter note.txt Enter Enter Enter s");
    see("described");
    std::string unwrapped = screen();
    // The listing wraps the long path over several rows, so blanks and line ends are removed
    // before it is compared. The path itself has no spaces to lose.
    std::erase_if(unwrapped, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_THAT(unwrapped, HasSubstr(path + "described"));
    EXPECT_THAT(read_file(scratch / "out.csv"),
                testing::AllOf(HasSubstr(path + ",,,described"), HasSubstr(path + ",PACK.ZIP,")));
}

// The program waits at its question about X.ZIP: the walk has listed \\ZZ and not yet gone in, and
// the reader has not yet opened the archive. Both become links out of the drive.
TEST_F(TerminalTest, AWalkStaysOnItsDriveWhenDirectoriesBecomeLinks) {
    const fs::path zips = fs::path(SOURCE_DIR) / "tests/fixtures/zip";
    write_file(scratch / "disk/aa/x.zip", read_file(zips / "comments.zip"));
    write_file(scratch / "disk/zz/g.txt", "");
    write_file(scratch / "disk/.morvalis-label", "SWAPPED\n");
    // The archive outside has the same name, so a reader that followed the link would find one to
    // open.
    write_file(scratch / "outside/x.zip", read_file(zips / "stored.zip"));
    write_file(scratch / "outside/passwd", "secret");

    start_at_menu("MRVDRIVE_A=disk");
    press("a q i Space");
    see("Extract file/comment info from X.ZIP? ");
    for (const char* name : {"aa", "zz"}) {
        fs::rename(scratch / "disk" / name, scratch / (name + "-away"s));
        fs::create_directory_symlink(scratch / "outside", scratch / "disk" / name);
    }
    press("y");
    see("Not all of the disk was read, at least 1 directory left out - hit any key");
    EXPECT_THAT(screen(), HasSubstr("Unable to open "));
    press("Space x r w Enter");
    see("Ready");
    const std::string saved = read_file(scratch / "MORVALIS.DIR");
    for (const char* outside : {"PASSWD", "AVER", "README"})
        EXPECT_THAT(saved, Not(HasSubstr(outside))) << outside;
    // The directory was listed before the swap, so its own entry stays in the database.
    EXPECT_THAT(saved, HasSubstr("\\AA\n"));
}

} // namespace
