/*
 * Drives the selection, statistics, duplicate and backup commands with scripted keys and checks
 * the names left in the selection list. Selection and Copies each build a small catalogue in their
 * constructors, so the expected strings depend on the order and details of the entries added
 * there. The commands share sel_list, which lives on between calls within a test, and later steps
 * often rely on what an earlier one left in it.
 */
#include "catalog/query/copies.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "catalog/query/stats.h"
#include "tests/catalog/fixture.h"

namespace {

class Selection : public CatalogTest {
protected:
    Selection() {
        add_disk("DISK 7");
        add_id("Games disk");
        add_file("COMMAND.COM", {.size = 1025, .date = dos_date(1991, 4, 9)});
        add_subdir("\\GAMES");
        add_file("PACK.ARJ", {.size = 20000000, .category = "Packed"});
        add_member("CHESS.EXE", {.size = 1, .comment = "A board game"});
        add_disk("DISK 12");
        add_file("NOTES.TXT", {.size = 1024, .date = dos_date(2005, 1, 1), .comment = "Old notes"});
        add_file("MOVIE.AVI");
    }

    // A non-zero result becomes "(none)", whether nothing matched or the dialog was cancelled, so
    // a test that cares about the list itself has to ask selected_names(). The output stays in
    // messages until the next call.
    std::string select(std::string_view keys) {
        int result = 0;
        messages = run([&] { result = select_files(SELECT_WITH_DIALOG); }, keys);
        return result == 0 ? selected_names() : "(none)";
    }

    std::string messages;
};

TEST_F(Selection, EachOptionKeepsWhatItShould) {
    // The keys hold the option list, then the answers to the questions it raises; a trailing space
    // answers the pause after a search that finds nothing. Order counts: "17,14" with "board"
    // finds CHESS.EXE, while "14,17" finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"\r", ".ID COMMAND.COM PACK.ARJ CHESS.EXE NOTES.TXT MOVIE.AVI"},
        {"1\rc*\r*.t?t\r\r", "COMMAND.COM CHESS.EXE NOTES.TXT"},
        {"1\r\r{Tab}{F10}",
         "COMMAND.COM CHESS.EXE NOTES.TXT"}, // asked again, and the last list is still there
        {"-1\r*.a*\r.id\r\r", "COMMAND.COM CHESS.EXE NOTES.TXT"},
        {"2\r\\games\r", "PACK.ARJ CHESS.EXE"},
        {"-2\rroot\r", "PACK.ARJ CHESS.EXE"},
        {"3\rdisk 12\r", "NOTES.TXT MOVIE.AVI"},
        {"3\rdisk 1\r ", "(none)"},
        {"-3\rdisk 1*\r", ".ID COMMAND.COM PACK.ARJ CHESS.EXE"},
        {"4,-4\rcommand\rnotes\r", "COMMAND.COM MOVIE.AVI"},
        {"5 -5\rav\rexe\r", "COMMAND.COM MOVIE.AVI"},
        {"6\r\\\r", "PACK.ARJ CHESS.EXE"},
        {"-6,4\r\\\rm\r", "NOTES.TXT MOVIE.AVI"},
        {"-7\rdisk 7\r", "NOTES.TXT MOVIE.AVI"},
        {"7,14,5\rdisk 7\r\r", ".ID COMMAND.COM PACK.ARJ"},
        {"8\r8\r", "NOTES.TXT MOVIE.AVI"},
        {"-8,15\r12\r", "PACK.ARJ CHESS.EXE"},
        {"9\r*game\r", ".ID CHESS.EXE"},
        {"9\r\r", "COMMAND.COM PACK.ARJ MOVIE.AVI"},
        {"-9,-10\r*\r\r", "COMMAND.COM PACK.ARJ MOVIE.AVI"},
        {"10\rpacked\r", "PACK.ARJ"},
        {"11\r4/9/91\r10/8/94\r", "COMMAND.COM"},
        {"11\r1/1/5\r\r", "NOTES.TXT"},
        {"12\r1024\r\r", "COMMAND.COM NOTES.TXT"},
        {"12\r1025\r4294967295\r", "COMMAND.COM PACK.ARJ"},
        {"13,14\r", ".ID PACK.ARJ NOTES.TXT MOVIE.AVI"},
        {"15\r", "PACK.ARJ CHESS.EXE"},
        {"16\rp*\r", "PACK.ARJ CHESS.EXE"},
        {"17\r\rboard\rcked\rvi\r\r", "PACK.ARJ CHESS.EXE MOVIE.AVI"},
        {"17,14\rboard\r\r", "CHESS.EXE"},
        {"14,17\rboard\r\r ", "(none)"},
    };
    for (const auto& [keys, expected] : cases)
        EXPECT_EQ(select(keys), expected) << keys;
    // This sees the output of the last case only, so that case has to be one that matches nothing.
    EXPECT_THAT(messages, HasSubstr("No files match selection criteria - hit any key"));
}

TEST_F(Selection, ThePreviousSubsetIsNarrowedOrExtended) {
    select("9\r*\r");
    EXPECT_THAT(messages,
                AllOf(HasSubstr("3 files match selection criteria"), Not(HasSubstr("18 -"))));
    // Puts the list out of catalogue order, as 4, 3, 0, with a flag bit on its first entry. Option
    // 18 must keep that order and see past the flag, whereas 19 below returns to catalogue order.
    std::swap(sel_list[0], sel_list[2]);
    sel_list[0] |= PAGE_MARK;
    EXPECT_EQ(select("18,14\r"), "NOTES.TXT .ID");
    EXPECT_THAT(messages, HasSubstr("18 - select from previous subset"));
    EXPECT_EQ(select("19,10\r*\r"), ".ID PACK.ARJ NOTES.TXT");
    EXPECT_THAT(run(selected_stats), HasSubstr("3 files totaling 19533 KBytes selected"));

    sel_valid = false; // the catalogue has changed
    EXPECT_THAT(run(selected_stats), HasSubstr("No files selected"));
    // With the old subset invalid, 19 has nothing to add to, so only what option 10 finds is left.
    EXPECT_EQ(select("19,10\r*\r"), "PACK.ARJ");
}

TEST_F(Selection, IdEntriesStayOutWhenToldToWhateverTheOption) {
    select("\r");
    // Set only now, so that the subset to be extended still contains .ID. The comment of .ID also
    // holds "game", which the second search looks for.
    skip_id_entries = true;
    EXPECT_THAT(select("19\r"), Not(HasSubstr(".ID")));
    EXPECT_EQ(select("17\rgame\r\r"), "CHESS.EXE");
}

TEST_F(Selection, ABadListIsAskedForAgain) {
    std::string too_many;
    for (int i = 0; i < 32; ++i)
        too_many += "0,";
    // 65550 is 65536 + 14, so cut to 16 bits it would pass for option 14. Option 18 is illegal
    // here because no selection has succeeded yet.
    const std::pair<std::string, const char*> cases[] = {
        {"3,99\rX\r", "Illegal selection option 99"},
        {"-11\r", "Illegal selection option -11"},
        {"18\r", "Illegal selection option 18"},
        {"14,14\r", "Duplicate selection option 14"},
        {"1x\r", "Error, bad selection option 1x"},
        {"65550\r", "Error, bad selection option 65550"},
        {too_many + '\r', "Too many selection options"},
    };
    for (const auto& [keys, message] : cases) {
        EXPECT_EQ(select(keys + "{Esc}"), "(none)");
        EXPECT_THAT(messages, HasSubstr(message));
    }
    sel_default = "15";
    // Accepts the default to get a subset. Without one, 18 would be refused by itself before its
    // clash with 19 could show.
    select("\r");
    select("18,19\r{Esc}");
    EXPECT_THAT(messages, HasSubstr("Can't both add to and select from previous subset"));
}

TEST_F(Selection, CancellingLeavesTheLastSelection) {
    select("15\r");
    // These give up at a question with Esc, a blank answer or something that is not a number, and
    // sel_list must come through unchanged.
    for (const char* keys : {"1\r{Esc}", "2\r{Esc}", "8\r\r", "8\rx\r", "11\r\r{Esc}", "12\r{Esc}",
                             "16\r\r", "17\ra\r{Esc}"}) {
        EXPECT_EQ(select(keys), "(none)") << keys;
        EXPECT_EQ(selected_names(), "PACK.ARJ CHESS.EXE");
    }
    nsel_opts = 0;
    EXPECT_THAT(run([] { EXPECT_EQ(select_files(SELECT_OPTIONS_SET), 1); }, " "),
                HasSubstr("What?"));
}

class Copies : public CatalogTest {
protected:
    // Between the disks, NEWER.TXT differs in date, SIZED.TXT in size, and V1.TXT and V2.TXT in
    // name alone. Only SAME.TXT has an identical copy.
    Copies() {
        const word day = file_details().date;
        add_disk("Work");
        add_file("SAME.TXT");
        add_file("NEWER.TXT", {.date = static_cast<word>(day + 1)});
        add_file("SIZED.TXT", {.size = 1});
        add_file("V1.TXT");
        add_file("V1.ZIP");
        add_subdir("\\SUB");
        add_file("ZONLY.TXT");
        add_disk("BACKUP");
        add_file("SAME.TXT");
        add_file("NEWER.TXT");
        add_file("SIZED.TXT", {.size = 2});
        add_file("V2.TXT");
    }
};

TEST_F(Copies, DuplicatesAreAsStrictAsTheUserSays) {
    // Selects everything afresh each time, since dup_criteria cuts down the list it is given.
    const auto narrowed = [&](bool duplicates, const char* keys) {
        run([] { select_files(SELECT_WITH_DIALOG); }, "\r");
        run([&] { dup_criteria(duplicates); }, keys);
        return selected_names();
    };
    EXPECT_EQ(narrowed(true, "\r\r\r"), "SAME.TXT SAME.TXT");
    EXPECT_EQ(narrowed(true, "yyy"), "SAME.TXT SAME.TXT V1.TXT V2.TXT");
    EXPECT_EQ(narrowed(false, "nnn"), "V1.TXT V1.ZIP V2.TXT ZONLY.TXT");
}

TEST_F(Copies, AFileIsBackedUpByACopyAsRecentOnAnotherDisk) {
    run([] { EXPECT_EQ(check_backups(), 0); }, "work\r\r");
    // SIZED.TXT counts as backed up although its copy has another size, while NEWER.TXT does not,
    // its copy being a day older.
    EXPECT_EQ(selected_names(), "NEWER.TXT V1.TXT V1.ZIP ZONLY.TXT");
    EXPECT_THAT(run(check_backups, "work\r2\r\\sub\r"), HasSubstr("5 files match"));
    EXPECT_EQ(selected_names(), "ZONLY.TXT");
    EXPECT_THAT(run([] { EXPECT_EQ(check_backups(), 1); }, "w*\r "),
                HasSubstr("Disk not found in database"));
}

TEST_F(Copies, AnAliasIsBackedUpOnlyByACopyOfItsSize) {
    const word old = dos_date(1990, 1, 1);
    const word recent = dos_date(1995, 1, 1);
    size_tables(20, 2, 2);
    add_disk("WORK");
    for (const char* name : {"CHAN~CE1", "OUTD~ATE", "PLAIN", "SAFE~123"})
        add_file(name, {.size = 1});
    add_disk("SPARE");
    // OUTD~ATE gets a recent copy of the wrong size and an old one of the right size, and neither
    // will do. SAFE~123 has those two and a third that fits, so the search may not stop at the
    // first copy of the name. PLAIN has no tilde, so a copy of another size is enough.
    for (const char* name : {"CHAN~CE1", "OUTD~ATE", "PLAIN", "SAFE~123"})
        add_file(name, {.size = 2, .date = recent});
    add_file("OUTD~ATE", {.size = 1, .date = old});
    add_file("SAFE~123", {.size = 1, .date = old});
    add_file("SAFE~123", {.size = 1});
    run(check_backups, "work\r\r");
    EXPECT_EQ(selected_names(), "CHAN~CE1. OUTD~ATE.");
}

} // namespace
