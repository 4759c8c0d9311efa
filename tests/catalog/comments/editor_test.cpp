/*
 * Types keys into the comment editor and checks the screen, the stored texts and the dirty flag.
 * One suite runs on each screen of every_screen and looks at the layout. The other works on three
 * small files, of which only the second has texts, and compares the outcome as one string of
 * comment/category pairs.
 */
#include "console/editor.h"
#include "console/macros.h"
#include "tests/catalog/comments/fixture.h"

namespace {

constexpr const char* DISCARD = "Discard text entered in new comment/category fields?";

using EditorScreen = EveryScreen;
INSTANTIATE_TEST_SUITE_P(, EditorScreen, every_screen, screen_name);

TEST_P(EditorScreen, ShowsAMemberWithItsTextsAndTheKeys) {
    add_disk("WORK");
    add_subdir("\\TOOLS");
    add_file("PACKAGE.ZIP");
    add_member("README.TXT", {.comment = "old", .category = "DOCS"});
    // No {Ins} is typed below, so the INSERT OFF in the last row shows that the editor starts in
    // overtype whatever was set before.
    insert_mode = true;
    memory = 4000;
    // The refused answer and the help that was switched leave nothing behind.
    session(EDIT_ALL + "packed\rZIPS{F5}new{F10}xn{Alt-F1}{Shift-F1}{F8}");
    EXPECT_EQ(rows(0, 22),
              "                               Add comments menu\n"
              "                    Warning, only 4000 bytes of memory left\n"
              "Disk id: WORK        File name:   README.TXT  [PACKAGE.ZIP]\n"
              "Subdirectory:  \\TOOLS\n\n"
              "Copy buffer: packed\n             ZIPS\n\n"
              "Current file:old\n             DOCS\n\n"
              "New comment: new\n   category:\n\n\n"
              "F 1 - copy comment                      F 6 - delete comment\n"
              "F 2 - copy category                     F 7 - delete category\n"
              "F 3 - copy both                         F 8 - change search direction\n"
              "F 4 - skip to next                      F 9 - view file\n"
              "F 5 - add comment and advance           F10 - return to main menu\n"
              "ENTER  - comment/category toggle        INSERT  - insert/overtype toggle\n"
              "Alt-F1 - toggle help                    Ctrl-END - delete to end\n\n");
    EXPECT_EQ(row(scr_rows - 1), std::string(45, ' ') + "Searching backward     INSERT OFF");
    EXPECT_EQ(std::tuple(attribute(11, 0), attribute(11, 13), attribute(scr_rows - 1, 44)),
              std::tuple(0x07u, 0x0Fu, 0x70u));
    EXPECT_EQ(video_cursor(), (screen_position{11, 16}));
}

TEST_P(EditorScreen, LongTextsStayInTheirRowsAndAreCutToTheFieldsWhenCopied) {
    add_disk("WORK");
    add_subdir('\\' + std::string(240, 'D') + "\\DEEPEST");
    // The control characters are to be drawn as characters, not obeyed, and both texts are longer
    // than their fields.
    add_file("A.TXT",
             {.comment = "\f\x01" + std::string(900, 'c'), .category = std::string(200, 'k')});
    max_comment = 100;
    macro_table[25] = "last macro";
    session(EDIT_ALL + "{Alt-F1}{F3}{Home}");
    // The path is cut to 64 columns, 3 dots, 53 letters and the 8 of \DEEPEST; the comment below
    // to 2 control characters and 62 letters.
    EXPECT_EQ(rows(3, 4), "Subdirectory:  ..." + std::string(53, 'D') + "\\DEEPEST\n\n");
    EXPECT_EQ(rows(8, 10), "Current file:\f\x01" + std::string(62, 'c') + "\n             " +
                               std::string(64, 'k') + "\n\n");
    EXPECT_EQ(row(13), "");
    EXPECT_THAT(row(21), EndsWith("Z: last macro"));

    // The choice of help outlasts the editor.
    EXPECT_THAT(session(EDIT_ALL + "{F3}{F5} "), HasSubstr("Z: last macro"));
    EXPECT_EQ(std::pair(file_table[0].comment.view().size(), file_table[0].category.view().size()),
              std::pair(std::size_t{100}, std::size_t{64}));
}

class CommentEditor : public MenuSession {
protected:
    CommentEditor() {
        opt_ibm_fkeys = 0;
        fill();
    }

    // Run again before a case to build the tables anew, so that nothing stored by the case before
    // is left.
    static void fill() {
        size_tables(20, 5, 5);
        add_disk("D");
        add_file("A.TXT");
        add_file("B.DOC", {.comment = "bee", .category = "K"});
        add_file("C.TXT");
    }

    static std::string texts() {
        std::string all;
        for (count_t index = 0; index < nfiles; ++index)
            all.append(file_table[index].comment.view())
                .append("/")
                .append(file_table[index].category.view()) += ';';
        return all;
    }

    const std::string unchanged = "/;bee/K;/;";
};

TEST_F(CommentEditor, KeysStoreCopyDeleteAndMove) {
    macro_table['G' - 'A'] = "GAMES";
    macro_table['D' - 'A'] = "DOS";
    const auto ks = [](int count) { return std::string(count, 'k'); };
    // Blank fields store nothing and trailing blanks go. Copying takes the file's own text first,
    // so bee becomes bees, and the copy buffer where the file has none; the buffer keeps comment
    // and category apart, which is how one and new meet on the third file. Macros go to the
    // category even from the comment field: 60 letters leave room for ", GA" within 64, 63 for the
    // G alone.
    const std::pair<std::string, std::string> cases[] = {
        {"{F5}  \r {F5}{F5} ", unchanged},
        {"one  \rcat {F5}{F10}", "one/cat;bee/K;/;"},
        {"one{F5}\rnew{F5}{F3}{F5} ", "one/;bee/new;one/new;"},
        {"one\rcat{F5}{F1}s{F2}2{F5}{F2}{F5} ", "one/cat;bees/K2;/K2;"},
        {"{F6}{F7}{F10}", unchanged},
        {"{F4}{F6}{F10}", "/;/K;/;"},
        {"{F4}{F7}{F10}", "/;bee/;/;"},
        {"{F4}{F4}{F8}c{F5}{F4}a{F5} ", "a/;bee/K;c/;"},
        {"kept{F4}n{F10}n{Esc}{^R}{Tab}!{F5}{F10}", "kept!/;bee/K;/;"},
        {"\rlost{F4}y{F5}lost{F10}y", unchanged},
        {"one two{^Left}{^End}{Home}O{Ins}-{F5}{F10}", "O-ne/;bee/K;/;"},
        {"c{Alt+g}{Alt+d}!{F5}{F10}", "c/GAMES, DOS!;bee/K;/;"},
        {'\r' + ks(60) + "{Alt+g}{Alt+d}{F5}{F10}", '/' + ks(60) + ", GA;bee/K;/;"},
        {'\r' + ks(63) + "{Alt+g}{F5}{F10}", '/' + ks(63) + "G;bee/K;/;"},
    };
    for (const auto& [keys, expected] : cases) {
        SCOPED_TRACE(keys);
        fill();
        session(EDIT_ALL + keys);
        EXPECT_TRUE(at_menu()) << screen();
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(db_dirty, expected != unchanged);
    }
}

TEST_F(CommentEditor, InTheIbmLayoutTheKeysDoWhatTheHelpSays) {
    opt_ibm_fkeys = 1;
    // What stands in the new fields wins over the deletions, so the copied bee and the x are
    // stored as beex. {F6} has turned the direction, so {F9} goes back to the first file, whose
    // category comes from the copy buffer.
    EXPECT_THAT(
        session(EDIT_ALL + "{F7}{F5}{F2}{F4}{F6}x{F10}n{F9}{F3}{F9} "),
        AllOf(HasSubstr("F 1 - copy comment                      F 2 - delete comment\n"
                        "F 3 - copy category                     F 4 - delete category\n"
                        "F 5 - copy both                         F 6 - change search direction\n"
                        "F 7 - skip to next                      F 8 - view file\n"
                        "F 9 - add comment and advance           F10 - return to main menu\n"),
              HasSubstr("Current file:(deleted)\n             (deleted)\n"), HasSubstr(DISCARD),
              HasSubstr("No more files match specification")));
    EXPECT_EQ(texts(), "/K;beex/K;/;");
}

TEST_F(CommentEditor, ASelectionByNameAloneIsFollowedByAnother) {
    // -1 starts at the last match, so C.TXT gets first and {F4} skips A.TXT. On B.DOC the comment
    // is deleted before {F1}, which then copies from the buffer and not bee.
    EXPECT_THAT(session("c1\r*.txt\r\r-1\rfirst{F5}{F4}*.doc\r\r{F6}{F1}{F5}{Esc}"),
                HasSubstr("No more matching files, enter new filespec or ESC\n"));
    EXPECT_TRUE(at_menu());
    EXPECT_EQ(texts(), "/;first/K;first/;");
}

TEST_F(CommentEditor, TheAutomaticPassCoversTheDiskJustIndexed) {
    session("c1\r*.txt\r\r\r{F10}"); // a selection by name that the pass must not offer again
    opt_auto_comment = 1;
    label('A', "NEW");
    put('A', "FILE.TXT");
    EXPECT_THAT(session("ai disk{F5}file{F5} xr"), HasSubstr("No more files match specification"));
    EXPECT_TRUE(at_menu());
    // The older files without texts are not offered; the two texts go to the entries the indexing
    // added.
    EXPECT_EQ(texts(), unchanged + "disk/;file/;");
}

TEST_F(CommentEditor, WithoutMemoryTheOldTextStays) {
    for (const int successes : {0, 1}) {
        type(EDIT_ALL + "{F4}new\rcat");
        // Set only once the editor has had the keys before it, so the way there does not use up
        // the allowance.
        then([&] { allocations_before_failure = successes; });
        EXPECT_THAT(session("{F5} "), HasSubstr("Out of memory in addcom"));
        EXPECT_TRUE(at_menu());
        // The comment is stored before the category: with one allocation new replaces bee while K
        // stays. With none nothing changes, so the second round still finds the first table.
        EXPECT_EQ(texts(), successes ? "/;new/K;/;" : unchanged);
        EXPECT_EQ(db_dirty, successes > 0);
    }
    type("c\r");
    // Here memory runs short during the selection, before a text is entered.
    then([&] { allocations_before_failure = 3; });
    EXPECT_THAT(session("\r "), HasSubstr("Out of memory in addcom"));
    EXPECT_TRUE(at_menu());
}

} // namespace
