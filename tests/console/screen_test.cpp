/*
 * Writes through the console output functions and reads back text, colours and cursor position,
 * mostly under both screen methods, which must agree. The later tests cover what belongs to one
 * method: scrolling and recolouring with direct video, and the exact sequences sent by the DOS
 * method. The last ones deal with how a method and a screen size are chosen. The position kept by
 * the program and the one on the terminal have to match, so many checks write a character and look
 * where it lands.
 */
#include "console/messages.h"
#include "platform/terminal.h"
#include "tests/console/fixture.h"

namespace {

using Screen = BothMethods;
INSTANTIATE_TEST_SUITE_P(, Screen, testing::Values(SCR_DOS, SCR_VGA), method_name);

TEST_P(Screen, ObeysTheControlCodes) {
    wrap_indent = 3;
    // \v starts a new line unless already at the start of one, \1 starts one indented by
    // wrap_indent, and \f and \t switch the highlight on and off. None of them takes up a column.
    put_text("\vab\vcd\1x\fy\tz\n\nend");
    EXPECT_THAT(screen(), StartsWith("ab\ncd\n   xyz\n\nend\n"));
    EXPECT_EQ(attribute(2, 3), 0x07u);
    EXPECT_EQ(attribute(2, 4), 0x0Fu);
    EXPECT_EQ(attribute(2, 5), 0x07u);
    EXPECT_EQ(position(), (screen_position{4, 3}));
}

TEST_P(Screen, WritesFieldsAndNumbers) {
    put_field(5, "seventy");
    put_field(5, "ab");
    put_field(-1, "never");
    put_field_hilite(3, "h");
    // A number is set to the right of its width, or to the left if the width is negative. The
    // result is the number of digits, 7, not the width.
    EXPECT_EQ(put_long(1234567, 10, TO_SCREEN), 7);
    put_int(-5, -4, TO_PROMPT);
    // Too long for its width, so all of 1234 appears. Stepping back 3 reaches the 2, put_blanks
    // wipes 2 and 3 without moving, and the bar lands where the 2 was. put_right skips columns
    // without wiping them, so the 4 remains.
    put_long(1234, 2, TO_SCREEN);
    move_or_blank(-3);
    put_blanks(2);
    put_char('|');
    put_right(4, "r");
    EXPECT_EQ(row(0), "sevenab   h     1234567-5  1| 4  r");
    EXPECT_EQ(attribute(0, 10), 0x0Fu);
    EXPECT_EQ(attribute(0, 11), 0x07u);
}

TEST_P(Screen, BytesOfAFieldCannotMoveTheCursor) {
    // Nine bytes for nine columns: control bytes in a field count as characters, not commands, so
    // the exclamation mark lands in column 9.
    put_field(9, "a\033[2J\r\n\bz");
    put_char('!');
    EXPECT_THAT(row(0), AllOf(StartsWith("a"), HasSubstr("[2J"), EndsWith("z!")));
    EXPECT_EQ(position(), (screen_position{0, 10}));
}

TEST_P(Screen, KeepsTrackOfThePositionWhileScrolling) {
    for (int line = 0; line < 30; ++line)
        print_line("line " + std::to_string(line));
    put_text(std::string(200, 'x') + "\f\t\f\t");
    // The 200 letters end at column 40. Together with these the codes number 44, so counting them
    // as columns would pass the edge at 80 and put the mark on another line.
    put_text(std::string(36, '\t') + "\f\t\f\t");
    get_curpos();
    gotoxy(cur_col, cur_row);
    put_char('!');
    EXPECT_THAT(screen(), HasSubstr("line 29\n" + std::string(80, 'x') + '\n' +
                                    std::string(80, 'x') + '\n' + std::string(40, 'x') + "!\n"));
}

TEST_P(Screen, PositionsAndClearsWithinTheScreen) {
    for (int line = 0; line < 25; ++line) {
        // Row 200 is held to the last row, 24.
        gotoxy(3, line == 24 ? 200 : line);
        put_char('x');
    }
    EXPECT_EQ(row(24), "   x");
    // The range is cut off at the bottom of the screen, and the cursor goes to its first line.
    clear_lines(20, 30);
    EXPECT_THAT(screen(), EndsWith("   x\n\n\n\n\n\n"));
    EXPECT_EQ(position(), (screen_position{20, 0}));
}

TEST_P(Screen, MessagesTakeTheNextFreeLineAndNeverOverwriteTheLast) {
    // Three messages fit on rows 22 to 24; the others must scroll the screen to get a line of
    // their own.
    msg_line = 22;
    for (const char* text : {"one", "two", "three", "four"})
        hit_any_key(text, MSG_NOTICE);
    hit_any_key("bottom", MSG_NOTICE | MSG_BOTTOM);
    EXPECT_THAT(screen(), EndsWith("\none\ntwo\nthree\nfour\nbottom\n"));
}

TEST_P(Screen, ListOutputLeavesTheScreenAlone) {
    put_text("x");
    clr_screen(TO_LIST);
    gotoxy(5, 5, TO_LIST);
    put_field(4, "ab", TO_LIST);
    put_int(7, 3, TO_LIST);
    move_or_blank(-3, TO_LIST);
    print_line("\fz", TO_LIST);
    // Clearing, positioning and moving back leave no trace in a list, and \f goes through as it
    // is.
    EXPECT_EQ(list_output, "ab    7\fz\n");
    EXPECT_EQ(row(0), "x");
    EXPECT_EQ(position(), (screen_position{0, 1}));
}

TEST_F(ConsoleTest, DirectVideoScrollsBelowTheMenuBeforeTheLastCell) {
    opt_snow = 1;
    put_text("menu\n\n\n\n\nfirst\nsecond");
    // Rows 0 to 4 now stay in place when the rest scrolls.
    scroll_top = 5;
    menu_shown = true;
    gotoxy(75, 24);
    put_text("1234");
    EXPECT_EQ(row(5), "first");
    // Fills the last cell of the screen, so the lines from row 5 down move up by one and the
    // cursor's line ends on row 23.
    put_text("5");
    EXPECT_THAT(screen(), StartsWith("menu\n\n\n\n\nsecond\n"));
    EXPECT_THAT(row(23), EndsWith("12345"));
    EXPECT_TRUE(menu_shown);

    scroll_top = 0;
    // Now the whole screen scrolls and takes the menu with it, so menu_shown must be cleared.
    newline();
    EXPECT_FALSE(menu_shown);
}

TEST_F(ConsoleTest, DirectVideoRecoloursCellsAndReturnsFromAHighlightToTheColourInUse) {
    set_color(COLOR_STATUS);
    put_text("x\fy\tz");
    // After the highlight z takes the status colour again, not the normal 0x07.
    EXPECT_EQ(attribute(0, 2), 0x70u);
    gotoxy(0, 0);
    // Recolours cell 0 only; the highlighted y next to it keeps its colour.
    attr_bar(0);
    EXPECT_EQ(attribute(0, 0), 0x50u);
    EXPECT_EQ(attribute(0, 1), 0x0Fu);
}

TEST_F(MachineTest, TheDosMethodSendsAnsiSequencesInCallOrder) {
    output_is_terminal = false;
    opt_use_color = 1;
    set_display(SCR_DOS);
    clr_screen();
    gotoxy(3, 200);
    put_hilite("a\n");
    clr_eol();
    terminal_flush();
    EXPECT_EQ(standard_output, "\033[=3h\033[0;0;0;37;40;50m\033[H\033[2J\033[25;4H"
                               "\033[0;1;1;37;40;50ma\r\n\033[0;0;0;37;40;50m\033[K");
}

TEST_F(ConsoleTest, TheMethodComesFromTheEnvironmentOrTheAdapter) {
    using enum video_adapter;
    const struct {
        const char* variable;
        video_adapter adapter;
        word method;
        word color;
    } cases[] = {{"", vga, SCR_VGA, 1},     {"", ega, SCR_EGA, 1},    {"", mcga, SCR_CGA, 1},
                 {"", cga, SCR_CGA, 1},     {"", mda, SCR_MDA, 0},    {"", unknown, SCR_DOS, 0},
                 {"MONO", vga, SCR_MDA, 0}, {"ega", mda, SCR_EGA, 1}, {"x", vga, SCR_DOS, 1}};
    for (const auto& c : cases) {
        setenv("MRVDISP", c.variable, 1);
        installed_adapter = c.adapter;
        // Starts from 0, so a 1 has to come from the detection.
        opt_use_color = 0;
        set_display(DETECT_DISPLAY);
        // Choosing another method first shows that SCR_AUTO goes back to the detected one. The
        // variable outranks the adapter, in either case of letters, and an unknown value gives
        // SCR_DOS.
        set_display(SCR_CGA);
        set_display(SCR_AUTO);
        EXPECT_EQ(scr_type, c.method) << &c - cases;
        EXPECT_EQ(opt_use_color, c.color) << &c - cases;
    }
}

// A session clears the screen far more often than the terminal changes size, and a terminal says
// when it does.
TEST_F(ConsoleTest, TheTerminalIsAskedItsSizeOnlyAfterItSignalsAChange) {
    // Static, because a lambda without captures replaces the host's function and still has to
    // reach the counter and the original.
    static int asked = 0;
    static const auto ask = host.terminal_size;
    host.terminal_size = [] {
        ++asked;
        return ask();
    };
    const auto asked_by_clears = [] {
        terminal_flush();
        asked = 0;
        for (int i = 0; i < 100; ++i)
            clr_screen();
        return asked;
    };
    EXPECT_EQ(asked_by_clears(), 0);
    // After the signal, the next clear must pick up the new size, and later clears must not ask
    // again.
    resize_now(SMALLEST_SCREEN);
    clr_screen();
    EXPECT_EQ(video_size(), SMALLEST_SCREEN);
    EXPECT_EQ(asked_by_clears(), 0);
}

TEST_F(ConsoleTest, AnImpossibleScreenSizeFallsBack) {
    screen_height = 50;
    screen_width = 132;
    set_display(SCR_VGA);
    EXPECT_EQ(video_size(), (screen_size{50, 132}));
    // Neither size is possible, so both fall back to the default, and the centre follows the
    // width: 80 / 2 = 40.
    screen_height = 0;
    screen_width = 60000;
    set_display(SCR_VGA);
    EXPECT_EQ(video_size(), DEFAULT_SCREEN);
    EXPECT_EQ(centre_col, 40);

    // A window smaller than the configured 25 by 132 limits the screen in use, but must not change
    // the configured values.
    window = {24, 100};
    screen_width = 132;
    set_display(SCR_VGA);
    EXPECT_EQ(video_size(), window);
    EXPECT_EQ(centre_col, 50);
    // What the configuration file keeps.
    EXPECT_EQ((screen_size{screen_height, screen_width}), (screen_size{25, 132}));
}

} // namespace
