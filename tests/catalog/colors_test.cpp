/*
 * Drives the colour table with typed keys and checks both what is drawn and what lands in colors.
 * Sessions open the table with OPEN; which rows it has depends on the display method.
 */
#include "console/display.h"
#include "tests/catalog/menusession.h"

namespace {

using Colors = MenuSession;

const std::string OPEN = "omc";

TEST_F(Colors, TheTableHasTheRowsTheMethodCanShow) {
    session(OPEN);
    EXPECT_EQ(row(0), std::string(32, ' ') + "Color Selection");
    EXPECT_THAT(row(7), HasSubstr(" Attribute   Foreground  Background "));
    EXPECT_EQ(row(10),
              "           \xBA  Highlights       bold        white       black       \xBA");
    EXPECT_EQ(row(13),
              "           \xBA  Border color     none        black                   \xBA");
    // The chosen cell at (9, 31) and the selector bar's own row at (12, 30) share 0x50; the status
    // row has 0x70.
    EXPECT_EQ(std::tuple(attribute(9, 31), attribute(9, 41), attribute(11, 12), attribute(12, 30)),
              std::tuple(0x50u, 0x07u, 0x70u, 0x50u));

    set_display(SCR_MDA);
    EXPECT_THAT(session(OPEN), AllOf(HasSubstr("Selector bar"), Not(HasSubstr("Border color"))));

    set_display(SCR_DOS);
    // Three steps reach the border here, as this method has no selector bar row before it.
    session(OPEN + "{Down}{Down}{Down}{Right}");
    EXPECT_EQ(rows(11, 13), "              Status info      none        black       white\n"
                            "              Border color     none        black<\n\n");
    EXPECT_EQ(video_cursor(), (screen_position{12, 43}));
}

TEST_F(Colors, KeysChooseACellAndCycleIt) {
    // One more than the four steps to the last row, as Down stops there. From the background
    // column it stops at the selector bar, since the border has no background.
    const std::string border = "{Down}{Down}{Down}{Down}{Down}";
    const struct {
        std::string keys;
        int slot;
        int column;
        word value;
    } cases[] = {
        {"{Up}{Left}-", COLOR_NORMAL, COLOR_KIND, 3},
        {"{Down}{Down}{Right}{Right}{Right}+", COLOR_STATUS, COLOR_BACKGROUND, 0},
        {"{Down}{Right}{Home}  ", COLOR_NORMAL, COLOR_KIND, 2},
        {border + "+++", COLOR_BORDER, COLOR_KIND, 1},
        {border + '-', COLOR_BORDER, COLOR_KIND, 1},
        {border + "{Right}{Right}-", COLOR_BORDER, COLOR_FOREGROUND, 7},
        {"{Right}{Right}" + border + '+', COLOR_BAR, COLOR_BACKGROUND, 6},
    };
    const auto usual = colors;
    for (const auto& [keys, slot, column, value] : cases) {
        // Both start again from the usual colours, so changes do not add up over the cases.
        auto expected = colors = usual;
        expected[color_index(slot, column)] = value;
        session(OPEN + keys + "x\r");
        EXPECT_EQ(colors, expected) << keys;
        EXPECT_EQ(bells(), 1);
        EXPECT_THAT(screen(), HasSubstr("Set Colors"));
    }
}

TEST_F(Colors, AChangeShowsAtOnceAllOverTheScreen) {
    for (const int method : {SCR_VGA, SCR_DOS}) {
        colors[color_index(COLOR_NORMAL, COLOR_BACKGROUND)] = 0;
        set_display(method);
        // Four steps from 0 give 4, which ansi_to_pc turns into 1, hence 0x17 in the title, the
        // table and the last cell.
        session(OPEN + "{Right}{Right}++++");
        EXPECT_EQ(std::tuple(attribute(0, 32), attribute(9, 14), attribute(24, 79)),
                  std::tuple(0x17u, 0x17u, 0x17u));
    }
}

} // namespace
