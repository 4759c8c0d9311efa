/*
 * Checks the file picker, a full-screen list of subdirectories and matching files that opens from
 * a file name prompt. Most of it calls selwin directly through pick(), with a starting name whose
 * extension selects the files, and compares the name that comes back. The last tests go through
 * the main menu, where Tab at a prompt calls whatever file_picker points to. Positions are checked
 * as numbers on a page whose size follows from the terminal.
 */
#include "console/display.h"
#include "console/editor.h"
#include "console/picker.h"
#include "tests/catalog/menusession.h"

namespace {

class Picker : public MenuSession {
protected:
    // Prompts reach the picker only through this pointer; without it Tab does nothing but ring the
    // bell.
    Picker() { file_picker = selwin; }

    // The name as the picker leaves it; "(none)" stands before one that was not picked.
    std::string pick(const char* start, const std::string& keys) {
        path_name name = start;
        seen = run([&] { selwin(name); }, keys);
        return (esc_flag ? "(none)" : "") + std::string(name);
    }

    // Adding 10000 and dropping the first digit pads with zeros: 7 becomes 10007 and then 0007. It
    // holds up to 9999, and makes the order by name the order by number.
    static std::string numbered(int number) { return std::to_string(10000 + number).substr(1); }

    std::string seen;
};

TEST_F(Picker, ListsSubdirectoriesAndMatchingFilesAndShowsWhereTheBarIs) {
    for (const char* name : {"data/sub/x", "data/a.cnf", "data/b.cnf", "data/c.dir"})
        put('C', name);
    for (const int method : {SCR_VGA, SCR_DOS}) {
        set_display(method);
        type("{Down}");
        then([=] {
            // SCR_DOS is the zero value: there the bar is shown by a < behind the name, since the
            // attributes stay at 0x07. Otherwise it is a coloured strip over columns 0 to 11.
            EXPECT_EQ(rows(0, 4), "[..]\n[SUB]\nA.CNF\nB.CNF"s + (method ? "" : "<") + "\n\n");
            EXPECT_EQ(rows(23, 24), "Files matching C:\\DATA\\*.CNF\n"
                                    "Space/enter - select, arrows or PgUp/PgDn - move cursor\n");
            EXPECT_EQ(std::tuple(attribute(2, 0), attribute(3, 11), attribute(3, 12)),
                      std::tuple(0x07u, method ? 0x50u : 0x07u, 0x07u));
            EXPECT_EQ(video_cursor(), (screen_position{3, 0}));
        });
        // The x is no command and rings the bell; the space then selects.
        EXPECT_EQ(pick("C:\\DATA\\MORVALIS.CNF", "x "), "C:\\DATA\\B.CNF");
        EXPECT_EQ(bells(), 1);
    }
}

TEST_F(Picker, KeysMoveOverColumnsAndPages) {
    // Two pages of 5 times 23, and on the third two columns and 4 entries.
    for (int n = 0; n < 280; ++n)
        put('A', numbered(n) + ".X");
    const std::string last_page = "{PgDn}{PgDn}";
    // Moves wrap within the page. Down and Left go from 0 to 1 and round to the fifth column, 4 *
    // 23 + 1 = 93. The last page starts at 230 and its short column holds 276 to 279, so from 252,
    // in row 22, Ctrl-Right stops at 275, and two steps to the right pass the short column and
    // return to 252.
    const std::pair<std::string, int> cases[] = {
        {"{Up}", 22},
        {"{Right}{End}{Down}", 23},
        {"{Down}{Left}", 93},
        {"{Left}{Right}", 0},
        {"{^End}{^Left}", 22},
        {"{^End}{PgUp}", 0},
        {"{Down}{PgDn}{Right}{Down}{Home}", 115},
        {last_page + "{Right}{PgUp}", 115},
        {last_page + "{PgDn}", 279},
        {last_page + "{^End}{Down}", 276},
        {last_page + "{Left}{Up}", 279},
        {last_page + "{Up}{^Right}", 275},
        {last_page + "{Up}{Right}{Right}", 252},
    };
    for (const auto& [keys, number] : cases) {
        EXPECT_EQ(pick("A:\\OLD.X", keys + '\r'), "A:\\" + numbered(number) + ".X") << keys;
        EXPECT_THAT(seen, HasSubstr(numbered(number)));
    }
}

// A resized terminal gets the page that holds the bar at once, at the new size, with the bar where
// it was: on the third page of 115 entries, then of 110.
TEST_F(Picker, IsDrawnAgainAtOnceWhenTheTerminalChangesSize) {
    for (int n = 0; n < 280; ++n)
        put('A', numbered(n) + ".X");
    // The bar is at 230 + 23 = 253. With 22 rows a page holds 110 and the third starts at 220, so
    // the bar is 33 places in: second column, row 11.
    type("{PgDn}{PgDn}{Right}");
    then([] { EXPECT_THAT(row(0), StartsWith(numbered(230))); });
    resize(SMALLEST_SCREEN);
    then([] {
        EXPECT_THAT(row(0), StartsWith(numbered(220)));
        EXPECT_EQ(rows(22, 23), "Files matching A:\\*.X\n"
                                "Space/enter - select, arrows or PgUp/PgDn - move cursor\n");
        EXPECT_EQ(video_cursor(), (screen_position{11, 15}));
    });
    // Changing the page puts the bar on its first entry, so going there and back ends on 220 and
    // not on 253.
    EXPECT_EQ(pick("A:\\OLD.X", "{PgUp}{PgDn}\r"), "A:\\" + numbered(220) + ".X");
}

TEST_F(Picker, OpensOnThePageOfTheFirstFile) {
    // The directories are listed before the file and fill many pages; Enter alone must still pick
    // the file.
    for (int n = 0; n < 3000; ++n)
        fs::create_directory(drive('A') / numbered(n));
    put('A', "ONLY.X");
    EXPECT_EQ(pick("A:\\OLD.X", "\r"), "A:\\ONLY.X");
    EXPECT_THAT(seen, HasSubstr("[2999]\nONLY.X\n"));
}

TEST_F(Picker, WalksUpAndDown) {
    for (const char* name : {"top.x", "one/mid.x", "one/two/low.x"}) {
        put('C', name);
        put('A', name);
    }
    fs::current_path(drive('C') / "one/two");
    // Home goes to the first entry, which is [..] outside a root directory, and Enter opens it.
    const std::string up = "{Home}\r";
    // The result keeps the style of the start: slashes, a missing drive or a leading "..". From a
    // bare name the first step up only spells out the current directory, and the second reaches
    // its parent. Esc gives back the starting name unchanged, wherever the walk had got to.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"C:\\ONE\\N.X", up + '\r', "C:\\TOP.X"},
        {"C:\\ONE\\N.X", "{Up}\r\r", "C:\\ONE\\TWO\\LOW.X"},
        {"/one/two/my.old.x", up + '\r', "/one/MID.X"},
        {"N.X", "\r", "LOW.X"},
        {"N.X", up + '\r', "\\ONE\\TWO\\LOW.X"},
        {"N.X", up + up + '\r', "\\ONE\\MID.X"},
        {"..\\N.X", up + '\r', "..\\..\\TOP.X"},
        {"A:ONE\\N.X", up + '\r', "A:\\TOP.X"},
        {"A:\\MISSING\\N.X", "\r\r", "A:\\TOP.X"},
        {"C:\\ONE\\N.X", up + "{Esc}", "(none)C:\\ONE\\N.X"},
        {"B:\\N.X", "\r {Down}{PgDn}{Esc}", "(none)B:\\N.X"},
    };
    for (const auto& [start, keys, picked] : cases)
        EXPECT_EQ(pick(start, keys), picked);

    // A directory that cannot be listed does not end the pick: MID.X beside it can still be
    // chosen.
    fault = [](file_op op, const std::string& path) {
        return op == file_op::list && path.ends_with("/two/") ? EACCES : 0;
    };
    EXPECT_EQ(pick("A:\\ONE\\N.X", "{Up}\r{Down}\r\r"), "A:\\ONE\\MID.X");
}

TEST_F(Picker, APathTooLongForTheFieldIsRefused) {
    std::string directory;
    for (int level = 0; level < 10; ++level)
        directory += "LEVEL__" + std::to_string(level) + '/';
    put('A', directory + "DEEP.X");
    // The root has no [..], so Enter alone opens the first level; below it, one Down skips [..].
    // The path found, 3 + 90 + 6 = 99 characters, is over the 60 that fit.
    std::string keys = "\r";
    for (int level = 1; level < 10; ++level)
        keys += "{Down}\r";
    EXPECT_EQ(pick("A:\\N.X", keys + "\r {Esc}"), "(none)A:\\N.X");
    EXPECT_THAT(seen, AllOf(HasSubstr("File name is longer than 60 characters, not used:"),
                            HasSubstr("\\LEVEL__9\\*.X\nSpace/enter")));
}

TEST_F(Picker, AnIncompleteListCancelsThePrompt) {
    put('A', "A.X");
    stop_flag = true; // left over from something else
    EXPECT_EQ(pick("A:\\N.X", "\r"), "A:\\A.X");
    type_ahead("{Esc}");
    EXPECT_EQ(pick("A:\\N.X", ""), "(none)A:\\N.X");
    // The first allocation succeeds and the next fails, so the list has been begun when memory
    // runs out.
    allocations_before_failure = 1;
    EXPECT_EQ(pick("A:\\N.X", "  "), "(none)A:\\N.X");
    EXPECT_THAT(seen, HasSubstr("Out of memory in selwin"));
}

TEST_F(Picker, SavingToAPickedLongNameReplacesThatFile) {
    add_disk("ONE");
    // With backups on, a save would add files and the comparison of names would fail.
    opt_bak_files = 0;
    // Listed in the order in which the picker shows them, so the round for each name needs one
    // more Down than the round before. Two names differ only in case and two only near the end, so
    // a shortened or capitalised name could not tell them apart.
    const lines names = {"Twin.dir", "caf\xC3\xA9 list.dir", "catalogue-2023.dir",
                         "catalogue-2024.dir", "twin.dir"};
    std::string moves;
    for (const std::string& picked : names) {
        for (const std::string& name : names)
            put('C', name, "old");
        seen = session("w\t" + moves + "\ry");
        EXPECT_EQ(names_in(drive('C')), names);
        // Only the picked file may have changed from "old" to a saved catalogue.
        for (const std::string& name : names)
            EXPECT_EQ(read_file(drive('C') / name).starts_with("MORVALIS"), name == picked) << name;
        EXPECT_THAT(screen(), AllOf(HasSubstr("Morvalis Main Menu"), HasSubstr("\nReady\n")));
        moves += "{Down}";
    }
    // In the last round the bar passes over all the names, and each long one is shown in full
    // behind the key help. The é appears as 0x82, its code in the DOS character set.
    EXPECT_THAT(seen, AllOf(HasSubstr("move cursor  catalogue-2024.dir\n"),
                            HasSubstr("move cursor  caf\x82 list.dir\n")));
}

TEST_F(Picker, OnlyAProgramThatHasOneOffersIt) {
    put('C', "OTHER.CNF");
    EXPECT_THAT(session("os\t\r"),
                AllOf(HasSubstr("Enter/edit output configuration file name, TAB popup, or ESC:"),
                      HasSubstr("Configuration file OTHER.CNF saved")));
    // Without a picker the prompt no longer mentions Tab, and pressing it leaves the name as it
    // was.
    file_picker = nullptr;
    EXPECT_THAT(session("os\t"), HasSubstr("configuration file name or ESC:\nOTHER.CNF\n"));
    EXPECT_EQ(bells(), 1);
}

} // namespace
