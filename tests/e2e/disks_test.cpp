#include "tests/e2e/terminal.h"

using testing::HasSubstr;

namespace {

TEST_F(TerminalTest, TheLongestPathIsIndexedSavedViewedListedAndExported) {
    fs::path folder = scratch / "disk";
    std::string path;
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
    write_file(folder / "beyond/lost.txt", "");
    fs::copy(fs::path(SOURCE_DIR) / "tests/fixtures/zip/comments.zip", folder / "pack.zip");

    start_at_menu("MRVDRIVE_A=disk");
    press("o i 4 r r a i Space");
    see("Not all of the disk was read, 1 directory left out - hit any key");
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
    std::erase_if(unwrapped, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_THAT(unwrapped, HasSubstr(path + "described"));
    EXPECT_THAT(read_file(scratch / "out.csv"),
                testing::AllOf(HasSubstr(path + ",,,described"), HasSubstr(path + ",PACK.ZIP,")));
}

} // namespace
