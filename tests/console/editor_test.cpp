/*
 * Queues keys first, then calls the prompt or editor that reads them, and compares the result, the
 * text and the screen with what is expected. The order matters: the calls block on keys, so
 * everything a call needs, including the key that ends it, has to be typed beforehand. A check
 * passed to then() joins the same queue and runs while the editor is still open. Field editing
 * comes first, then the name, number and date prompts built on it, then the macro screen and the
 * file specification list. Most tests are tables whose rows set up their own text or list.
 */
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/speclist.h"
#include "tests/console/fixture.h"

namespace {

using Editor = BothMethods;
INSTANTIATE_TEST_SUITE_P(, Editor, testing::Values(SCR_DOS, SCR_VGA), method_name);

// Every row ends with ^R, a key the field does not handle itself, so edit_field returns and the
// state before that key can be examined.
TEST_P(Editor, KeysChangeTheTextTheFieldAndTheCursor) {
    // Index 12 is Alt+m, counting from Alt+a at 0. The row that uses it types five letters into
    // four free places and gets abMACR.
    macro_table[12] = "macro";
    const struct {
        const char* before;
        // The most characters the text may hold, without its terminator. When it exceeds width,
        // the field scrolls: 25 letters in 10 columns with the cursor after y show from s (index
        // 18), which puts the cursor at 25 - 18 = 7.
        int len;
        int width;
        unsigned flags;
        const char* keys;
        const char* after;
        const char* field; // what is on the screen, up to the bar that follows the field
        // Counted from the first column of the field, not of the screen.
        int cursor;
        int bells;
    } cases[] = {
        {"abc", 5, 5, 0, "X{End}Y", "XbcY", "XbcY |", 4, 0},
        {"abc", 4, 4, 0, "{Ins}XY{Ins}", "XYab", "XYab|", 2, 0},
        {"abc", 3, 3, EDIT_AT_END, "x", "abc", "abc|", 3, 1},
        {"abc", 5, 5, EDIT_UPPER, "{Right}{Del}x{BS}{BS}{BS}y", "Y", "Y    |", 1, 0},
        {"abc def", 8, 8, EDIT_AT_END, "{^Left}", "abc def", "abc def |", 3, 0},
        {"abc, def", 8, 8, 0, "{^Right}", "abc, def", "abc, def|", 4, 0},
        {"abc def", 8, 8, 0, "{^Right}{^End}", "abc ", "abc     |", 4, 0},
        {"ab", 6, 6, EDIT_MACROS | EDIT_UPPER, "{Alt+m}", "abMACR", "abMACR|", 6, 0},
        {"ab", 4, 4, EDIT_BEEP, "{F1}{Up}{Left}", "ab", "ab  |", 0, 1},
        {"", 6, 6, EDIT_SHOWN, "{Left}", "", "######|", 0, 0},
        {"", 6, 6, EDIT_SHOWN, "{BS}", "", "      |", 0, 0},
        // Sideways scrolling.
        {"abcdefghijklmnopqrstuvwxy", 30, 10, EDIT_AT_END, "", "abcdefghijklmnopqrstuvwxy",
         "stuvwxy   |", 7, 0},
        {"abcdefghijklmnopqrstuvwxy", 30, 10, EDIT_AT_END, "{Home}{PgDn}",
         "abcdefghijklmnopqrstuvwxy", "abcdefghij|", 5, 0},
        {"abcdefghijklmnopqrstuvwxy", 30, 10, 0, "{Right}{^End}", "a", "a         |", 1, 0},
        {"abcdef", 9, 3, 0, "{PgDn}{PgUp}", "abcdef", "abc|", 2, 0},
        {"", 9, 2, 0, "abcd{Left}{Left}{Left}", "abcd", "bc|", 0, 0},
        {"", 9, 1, 0, "abc{BS}{Left}", "ab", "b|", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        clr_screen();
        // The # signs reveal which cells the editor wrote: with EDIT_SHOWN and no change they must
        // survive. The bar reveals a write past the width.
        put_text("> " + std::string(c.width, '#') + '|');
        std::vector<char> text(c.len + 1);
        std::strcpy(text.data(), c.before);
        type(c.keys);
        type("{^R}");
        // The field starts at column 2, right after the "> " prompt, on row 0.
        EXPECT_EQ(edit_field(c.len, c.width, 2, 0, text.data(), c.flags), ctrl('R'));
        EXPECT_STREQ(text.data(), c.after);
        EXPECT_EQ(row(0), "> "s + c.field);
        EXPECT_EQ(video_cursor(), (screen_position{0, 2 + c.cursor}));
        // The count covers this row only, although nothing here resets it: a row with one bell is
        // followed by a row with none.
        EXPECT_EQ(bells(), c.bells);
    }
}

// The last key of each row is the one that must end the edit; the keys before it must be used up
// without ending it. With EDIT_EDGE_KEYS an arrow is returned only when it cannot move: Right goes
// to 1, Left back to 0, and the second Left comes back as KEY_LEFT.
TEST_F(ConsoleTest, TheFlagsSayWhichKeysEndAnEdit) {
    const struct {
        unsigned flags;
        const char* keys;
        int result;
    } cases[] = {
        {0, "{^J}", KEY_ENTER},
        {EDIT_BEEP, "{Tab}{F1}{Esc}", KEY_ESC},
        {EDIT_BEEP | EDIT_TAB, "{Tab}", KEY_TAB},
        {0, "{Up}{Left}{F10}", KEY_F10},
        {EDIT_BEEP | EDIT_MACROS | EDIT_ANY_EXTENDED, "{Alt+a}", 0x1E00},
        {EDIT_EDGE_KEYS, "{Right}{Left}{Left}", KEY_LEFT},
        {EDIT_EDGE_KEYS, "{End}{End}", KEY_END},
        {EDIT_EDGE_KEYS, "{^Right}{^Right}", KEY_CTRL_RIGHT},
        {EDIT_EDGE_KEYS, "{Right}{Down}", KEY_DOWN},
    };
    for (const auto& c : cases) {
        char text[5] = "ab";
        type(c.keys);
        EXPECT_EQ(edit_field(4, 4, 0, 0, text, c.flags), c.result) << c.keys;
        // Checked in both directions, so the flag set by the Esc row must be cleared again by the
        // next edit.
        EXPECT_EQ(esc_flag, c.result == KEY_ESC);
        EXPECT_FALSE(keys_left());
    }
}

// The dots leave 10 of 80 columns for a 31-character answer, so the field has to be narrower than
// the 79 characters allowed.
TEST_P(Editor, AFieldOnTheBottomRowScrollsSidewaysNotTheScreen) {
    put_text("top");
    gotoxy(0, 24);
    put_text(std::string(70, '.'));
    type("{Ins}{Ins}a long answer that does not fit");
    // Has to run before Enter is read, because finishing the prompt moves to a new line, which on
    // the bottom row scrolls the screen.
    then([&] { EXPECT_EQ(row(0), "top"); });
    type("{Enter}");
    EXPECT_EQ(getname(79, false).view(), "a long answer that does not fit");
}

// The three answers are queued at once and used up one per call. An empty answer and Esc both give
// no name; esc_flag tells them apart.
TEST_F(ConsoleTest, ANamePromptGivesNoneUnlessSomethingWasEntered) {
    type("{Enter}new{Enter}x{Esc}");
    EXPECT_FALSE(getname(8, true));
    EXPECT_FALSE(esc_flag);
    // The initial text is cut to five characters, initi, and only the typed letters become
    // capitals, hence NEWti.
    EXPECT_EQ(getname(5, true, "initial").view(), "NEWti");
    EXPECT_FALSE(getname(8, true));
    EXPECT_TRUE(esc_flag);
    EXPECT_EQ(row(2), "X*** Command aborted ***");

    // Makes the very next allocation fail. The blank typed below dismisses the error message.
    allocations_before_failure = 0;
    type(" ");
    EXPECT_FALSE(getname(8, true));
    EXPECT_TRUE(esc_flag);
    EXPECT_THAT(screen(), HasSubstr("Out of memory in getname"));
}

// The default 7 is returned both for an empty answer and for a refused one, so num_error is what
// separates them. A blank is accepted before the digits but not after them.
TEST_F(ConsoleTest, ANumberPromptRefusesWhatIsNotANumberInRange) {
    const struct {
        const char* keys;
        int value;
        bool error;
    } cases[] = {{" 12", 12, false}, {"", 7, false}, {"65535", 65535, false}, {"12 ", 7, true},
                 {"x", 7, true},     {" ", 7, true}, {"65536", 7, true},      {"-1", 7, true}};
    for (const auto& c : cases) {
        type(c.keys + "\r"s);
        EXPECT_EQ(getnum(7, 6, 0, 65535), c.value) << c.keys;
        EXPECT_EQ(num_error, c.error) << c.keys;
        EXPECT_EQ(bells(), c.error);
    }
}

TEST_F(ConsoleTest, ADatePromptAsksAgainUntilTheDateIsPossible) {
    // Dates are packed as years since 1980 in the bits from 9 up, the month from bit 5 and the day
    // below: 1996 gives 16. The last date, 127 << 9 | 12 << 5 | 31, is 0xFF9F, the largest that
    // fits. An empty answer returns the caller's 99.
    const std::pair<const char*, int> dates[] = {{"2/29/96", 16 << 9 | 2 << 5 | 29},
                                                 {"1/1/5", 25 << 9 | 1 << 5 | 1},
                                                 {"12/31/2107", 0xFF9F},
                                                 {"", 99}};
    for (const auto& [keys, expected] : dates) {
        type(keys + "\r"s);
        EXPECT_EQ(get_date("latest", 99), expected) << keys;
    }
    for (const char* keys :
         {"2/29", "13/1/94", "0/1/94", "1/32/94", "1/0/94", "1/1/1979", "1/1/2108", "1/1/-5"}) {
        clr_screen();
        // The second Enter answers the repeated prompt, which then gives the default.
        type(keys + "\r\r"s);
        EXPECT_EQ(get_date("latest", 99), 99) << keys;
        // The 22 newlines place the repeated prompt on row 3 of 25 with nothing below it.
        EXPECT_THAT(screen(), EndsWith("Invalid date\nEnter latest date (mm/dd/yy): (no limit)" +
                                       std::string(22, '\n')));
    }

    word earliest = 1;
    word latest = 2;
    type("{Esc}");
    get_date_range(earliest, latest);
    // Esc at the first prompt sets that limit to 0 and leaves the other as it was. The plus signs
    // turn the words into int, so that the pairs have the same type.
    EXPECT_EQ(std::pair(+earliest, +latest), std::pair(0, 2));
}

TEST_P(Editor, MacrosAreEditedOnTheirOwnScreen) {
    macro_table[0] = "kept";
    // Esc drops the x, and q leaves the screen.
    type("{Alt+a}x{Esc}q");
    kbd_macros(MACROS_EDIT);
    EXPECT_EQ(macro_table[0].view(), "kept");

    // Of the 23 digits only 22 are kept. ^End empties macro A, and the final y answers the
    // question about saving.
    type("{Alt+m}12345678901234567890123{Enter}{Alt+a}{^End}{Enter}qy");
    kbd_macros(MACROS_EDIT);
    EXPECT_EQ(row(2), " A:                        J:                        S:");
    // Letters run down columns of nine from row 2, so M, the fourth of the second column, shares
    // row 5 with D and V.
    EXPECT_EQ(row(5), " D:                        M: 1234567890123456789012 V:");
    EXPECT_EQ(row(14), "Save configuration file (Y/N)? Y");
    EXPECT_TRUE(macro_table[0].empty());
    EXPECT_EQ(configurations_saved, 1);
}

// Owns the list between edits and frees it at the end, whatever state an edit leaves it in.
class Filespecs : public ConsoleTest {
protected:
    ~Filespecs() override { free_list(list); }

    // Replaces the list with N0.X, N1.X and so on. A failed append leaves only this function, not
    // the calling test.
    void fill(int count) {
        free_list(list);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(append_spec(list, 'N' + std::to_string(i), "X"));
    }
    // Edits the list in place and writes it out as name.ext, with a blank after each entry, so
    // that one string shows both contents and order.
    std::string edited(bool full_screen, std::string_view keys) {
        type(keys);
        edit_speclist(list, full_screen);
        std::string text;
        for (const spec_node* node = list; node; node = node->next)
            text += node->name.c_str() + "."s + node->ext.c_str() + ' ';
        return text;
    }

    spec_node* list = nullptr;
};

// Esc differs between the two modes: line by line it keeps the old list, while in the grid it
// loses only the entry being typed, so ONLY stays.
TEST_F(Filespecs, AreEditedLineByLineOrInTheGrid) {
    const struct {
        bool full_screen;
        const char* keys;
        const char* expected;
    } cases[] = {
        {false, "*.bak\rab*\r\r", "*.BAK AB*.* "},
        {false, "\r", "N0.X N1.X "},
        {false, "lost{Esc}", "N0.X N1.X "},
        {false, "{Tab}new\r{F10}", "N0.X N1.X NEW. "},
        {false, "one{Tab}two{F10}", "ONE. TWO. "},
        {true, "{Home}{^E}{F10}", "N1.X "},
        {true, "{Home}{^E}back{Down}z{F10}", "BACK. Z1.X "},
        {true, "gone{^E}.\r{F10}", "N0.X N1.X "},
        {true, "{^A}only\rlost{Esc}", "ONLY. "},
        {true, "{Up}{^E}{^R}last{F10}", "N0.X LAST. "},
    };
    for (const auto& c : cases) {
        fill(2);
        EXPECT_EQ(edited(c.full_screen, c.keys), c.expected) << c.keys;
    }
}

// The grid has 20 rows and columns 15 wide, so entry 25 is at row 5, column 15. Editing starts in
// the free cell after the last entry. With 130 entries N129 belongs to the seventh column but
// shows at 60, the fifth, as the grid has scrolled by two.
TEST_F(Filespecs, TheGridWrapsAndScrollsForALongList) {
    const struct {
        int entries;
        const char* keys;
        screen_position cursor;
        const char* cell;
    } cases[] = {
        {45, "{Home}{Up}", {19, 0}, "N19.X"},
        {45, "{Home}{Up}{Down}", {0, 0}, "N0.X"},
        {45, "{Home}{Left}", {0, 30}, "N40.X"},
        {45, "{Home}{Left}{Up}", {5, 30}, ""},
        {45, "{Home}{Left}{End}{Right}", {0, 0}, "N0.X"},
        {45, "{Down}", {0, 30}, "N40.X"},
        {45, "{^Left}{End}{^Right}", {5, 15}, "N25.X"},
        {130, "{Up}", {9, 60}, "N129.X"},
        {130, "{Home}", {0, 0}, "N0.X"},
    };
    for (const auto& c : cases) {
        fill(c.entries);
        type(c.keys);
        then([&] {
            EXPECT_EQ(video_cursor(), c.cursor) << c.keys;
            // The padding lets substr reach cells beyond the end of a short row, and the blank
            // after the name keeps N4 from matching N40.
            EXPECT_THAT(row(c.cursor.row).append(80, ' ').substr(c.cursor.col),
                        StartsWith(c.cell + " "s))
                << c.keys;
            EXPECT_THAT(
                screen(),
                EndsWith(
                    "\n\n\n\n\n^R - Redraw,  ^A - delete All, ^E - delete Entry, F10 - done\n"));
        });
        edited(true, "{Esc}");
        // Visiting the free cell must not add an entry to the list.
        EXPECT_EQ(count_list(list), c.entries);
    }
}

TEST_F(Filespecs, AShortageOfMemoryEndsTheEditAndKeepsTheList) {
    fill(2);
    allocations_before_failure = 0;
    // The blank after Enter dismisses the out-of-memory message.
    EXPECT_EQ(edited(false, "new\r "), "N0.X N1.X ");
    EXPECT_TRUE(esc_flag);
    EXPECT_THAT(shown(), HasSubstr("Out of memory in get_list"));
}

} // namespace
