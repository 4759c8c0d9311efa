/*
 * Writes to the emulated screen and reads back its rows, attributes, cursor and status port.
 * Position and colour are shared state that carries over from one output call to the next. The
 * later tests mix direct video with output through DOS, where the screen may scroll without the
 * program's doing.
 */
#include "console/display.h"
#include "console/messages.h"
#include "tests/extended/fixture.h"

namespace {

using ExtendedScreen = ExtendedTest;

TEST_F(ExtendedScreen, ScrollsAsAWholeAndOnlyWhenTheLastCellIsReached) {
    put_text("menu\nsecond");
    // A scroll confined to the rows from 5 down would leave "menu" in row 0.
    scroll_top = 5;
    menu_shown = true;
    gotoxy(75, 24);
    // The control codes take no cell, so the letters fill columns 75 to 78. The e that follows
    // takes column 79 and brings the scroll, and f starts the new last row.
    put_text("a\fb\tc\f\td");
    EXPECT_EQ(row(0), "menu");
    EXPECT_TRUE(menu_shown);

    put_text("ef");
    EXPECT_EQ(row(0), "second");
    EXPECT_THAT(row(23), EndsWith(" abcde"));
    EXPECT_EQ(row(24), "f");
    EXPECT_FALSE(menu_shown);

    // Moved down first, so that the message in row 0 shows where clr_screen makes messages start.
    msg_line = menu_bottom = 10;
    clr_screen();
    hit_any_key("at the top", MSG_NOTICE);
    EXPECT_EQ(row(0), "at the top");
}

TEST_F(ExtendedScreen, ControlCodesChangeTheColourInForce) {
    set_color(COLOR_STATUS);
    put_text("x\fy\tz\f");
    put_char('h');
    put_blanks(2);
    // A cell is two bytes, so x, y, z and h make 8: put_blanks has left the position alone, and
    // cursor_right has to step over the blanks.
    EXPECT_EQ(cur_offset, 8);
    cursor_right(2);
    put_hilite("h\tn\f");
    // Comes out in the normal colour, so the \f that ends the text before it does not outlast
    // put_hilite.
    put_char('n');
    EXPECT_EQ(row(0), "xyzh  hnn");
    std::vector<unsigned> attributes;
    for (int column = 0; column < 9; ++column)
        attributes.push_back(attribute(0, column));
    EXPECT_THAT(attributes,
                ElementsAre(status_attr, hilite_attr, normal_attr, hilite_attr, hilite_attr,
                            hilite_attr, hilite_attr, normal_attr, normal_attr));
}

TEST_F(ExtendedScreen, TheSnowOptionWaitsForNoRetrace) {
    opt_snow = 1;
    const unsigned status = port_in(0x3DA); // changes with every read
    for (int time = 0; time < 2; ++time) {
        put_text("text");
        clr_eol();
        // The status alternates between two values, so the first read differs from the one kept
        // and the second matches it. A single read made by the output would reverse that.
        EXPECT_EQ(port_in(0x3DA) == status, time == 1);
    }
}

TEST_F(ExtendedScreen, ThePositionDoesNotFollowTheDosConsoleWhenItScrolls) {
    set_display(SCR_DOS);
    gotoxy(0, 24);
    put_text("one\ntwo\nthree");
    get_curpos();
    // Two line ends from row 24 are simply counted on, past the last row of the screen.
    EXPECT_EQ(cur_row, 26);
    // Through DOS the blanks do move the cursor: the mark lands after them.
    put_blanks(2);
    put_char('!');
    hit_any_key("message", MSG_NOTICE);
    EXPECT_THAT(screen(), EndsWith("\none\ntwo\nthree  !\nmessage\n"));
}

TEST_F(ExtendedScreen, DirectVideoGoesOnWhereAPromptThroughDosEnded) {
    opt_dos_prompts = 1;
    gotoxy(0, 24);
    put_prompt("one\ntwo\nthree ");
    put_text("four");
    EXPECT_THAT(screen(), EndsWith("\none\ntwo\nthree four\n"));
}

TEST_F(ExtendedScreen, AMenuThatScrolledAwayComesBackAboveTheLastMessages) {
    add_disk("ONE");
    for (const int method : {SCR_VGA, SCR_DOS}) {
        set_display(method);
        at_menu("w\rw\r");
        EXPECT_THAT(row(1), HasSubstr("Morvalis Main Menu"));
        EXPECT_THAT(screen(), HasSubstr("compatible with non-extended Morvalis\n\nReady\n"));
        at_menu("w\rb");
        EXPECT_THAT(screen(), AllOf(HasSubstr("32-bit version"), Not(HasSubstr("Ready"))));
    }
}

} // namespace
