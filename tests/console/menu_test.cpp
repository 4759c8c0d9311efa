/*
 * Builds one menu table with an item of each kind and drives it with queued keys, then reads
 * values, bar position and colours back from the screen. The items point at members of the
 * fixture, so an edit made through the menu can be checked both in the variable and in its
 * displayed form. Commands reach the on_action callback, which records them and can refuse to let
 * the menu close. Changes last from one run to the next within a test, and several tables of cases
 * depend on that.
 */
#include "console/menu.h"
#include "tests/console/fixture.h"

namespace {

// A fresh table and fresh variables for each test, under either screen method.
class Menu : public BothMethods {
protected:
    // Indexes into table. They start at 2 because the title is 0 and the heading 1, and they must
    // follow the order of the add calls in the constructor.
    enum {
        DRIVE = 2,
        NUMBER,
        BOUNDED,
        TEXT,
        SPECS,
        FLAG,
        INVERTED,
        CYCLE,
        SUBMENU,
        COMMAND,
        RETURN
    };

    Menu() {
        on_action = [&](word command, const word* parameter) {
            // Packs command and parameter into one number: Go sends 7 with number at 42 and gives
            // 742, while Return has no parameter and gives 900.
            actions.push_back(command * 100 + (parameter ? *parameter : 0));
            if (command == run_code)
                put_text("output " + std::to_string(actions.size()) + "\n");
            return action_result;
        };
        // Without a key the heading gets no neighbours either, so it is text the bar cannot stop
        // on.
        add("Heading", 0, {});
        add("Drive", 'D', {.type = ITEM_DRIVE, .text = root, .wildcard = wildcard});
        add("Number", 'N', {.type = ITEM_NUMBER, .value = &number});
        add("Bounded", 'B', {.type = ITEM_BOUNDED_NUMBER, .value = &bounded, .maximum = 20});
        add("Text", 'T', {.type = ITEM_TEXT, .text = text});
        add("List", 'L', {.type = ITEM_SPECLIST, .list = &specs});
        add("Flag", 'F', {.type = ITEM_FLAG, .value = &flag});
        add("Inverted", 'I', {.type = ITEM_INVERTED_FLAG, .value = &inverted});
        add("Cycle", 'C', {.type = ITEM_CYCLE, .value = &choice, .choices = choices});
        add("Sub", 'S', {.type = ITEM_SUBMENU, .submenu = inner});
        add("Go", 'G', {.type = ITEM_COMMAND, .command = &run_code, .parameter = &number});
        add("Return", 'R', {.type = ITEM_RETURN, .command = &leave_code});
        // Marks the end of the table, so it has to follow the last add.
        table.back().last = true;
    }
    ~Menu() override { free_list(specs); }

    // Item k stands on row k + 1; the last one's lower neighbour is beyond the table.
    void add(std::string_view label, char key, menu_target target) {
        // Taken before the push, so it is the index the new item will have.
        const int index = static_cast<int>(table.size());
        // Columns are offsets from the centre of the screen: on 80 columns the label starts at 40
        // - 18 = 22 and the value at 40, 6 wide.
        table.push_back({label, {key, 0, key != 0}, {index + 1, -18, 0, 6}, {}, target});
        if (key)
            table.back().next = {index - 1, index + 1, index, index};
    }

    // Leaves the menu on the screen, waiting for its next key.
    void run(std::string_view keys) {
        type(keys);
        run_until_idle([&] { menu_run(table.data(), true); });
    }
    // Pads the row first, since trailing blanks are not part of it, then cuts out the value's six
    // columns. Valid for an 80-column screen only.
    static std::string value(int item) { return row(item + 1).append(80, ' ').substr(40, 6); }
    // Turns the cursor's row back into an item index.
    static int bar() { return video_cursor().row - 1; }

    char root[4] = "A:\\";
    char wildcard[7] = "A:\\*.*";
    // Six characters, the width of a value, and the terminator.
    char text[7] = "";
    word number = 42, bounded = 1, flag = 0, inverted = 0, choice = 0;
    const word run_code = 7, leave_code = 9;
    // The empty string ends the list, so the valid values of choice are 0 and 1.
    const char* const choices[3] = {"one", "two", ""};
    spec_node* specs = nullptr;
    std::vector<int> actions;
    // What the callback returns to the menu; a value other than 0 keeps the menu open when the
    // Return item is used.
    int action_result = 0;

    // The title entry also carries the box, from 20 columns left of the centre to 20 right of it,
    // and the item on which the bar starts.
    std::vector<menu_item> table = {
        {.label = "Title", .place = {1, -2}, .box = {-20, 0, 20, 14}, .current = NUMBER}};
    // Its item changes the same flag as the outer menu, so a change made inside has to show
    // outside. All four neighbours are the item itself.
    menu_item inner[2] = {{.label = "Inner", .place = {1, -2}, .box = {-9, 0, 9, 4}, .current = 1},
                          {"Flag",
                           {'F', 0, 1},
                           {3, -7, 3, 3},
                           {1, 1, 1, 1},
                           {.type = ITEM_FLAG, .value = &flag},
                           true}};
};
INSTANTIATE_TEST_SUITE_P(, Menu, testing::Values(SCR_DOS, SCR_VGA), method_name);

TEST_P(Menu, IsDrawnWithItsValues) {
    run("");
    EXPECT_EQ(idle_calls, 1);
    const std::pair<int, const char*> values[] = {{DRIVE, "A     "},    {NUMBER, "    42"},
                                                  {TEXT, "(none)"},     {FLAG, " NO   "},
                                                  {INVERTED, "YES   "}, {CYCLE, "one   "}};
    for (const auto& [item, expected] : values)
        EXPECT_EQ(value(item), expected);
    // Only the key letter of a label is highlighted.
    EXPECT_EQ(attribute(DRIVE + 1, 22), 0x0Fu);
    EXPECT_EQ(attribute(DRIVE + 1, 23), 0x07u);

    const bool boxed = GetParam() != SCR_DOS;
    // The corners fall at columns 20 and 60, with 39 line characters between them.
    EXPECT_EQ(row(0),
              boxed ? std::string(20, ' ') + '\xC9' + std::string(39, '\xCD') + '\xBB' : "");
    // The first row below the menu. The box ends at row 14; drawn directly it also has a shadow,
    // black on black, on row 15 and to the right of the box, which pushes this down by one.
    EXPECT_EQ(menu_bottom, boxed ? 16 : 15);
    EXPECT_EQ(attribute(NUMBER + 1, 27), boxed ? 0x50u : 0x07u);
    EXPECT_EQ(attribute(5, 62), boxed ? 0u : 0x07u);
    EXPECT_EQ(attribute(15, 22), boxed ? 0u : 0x07u);
}

// A finished edit moves the bar on to the next item, but a blank works in place for numbers and
// cycles, and a refused number keeps the bar where it is. The first and last items stop the bar:
// above DRIVE is only the heading. In "db" the b is the answer to the drive prompt, not the key of
// Bounded.
TEST_P(Menu, TheBarMovesAsTheKeyAndTheItemSay) {
    const struct {
        int from;
        const char* keys;
        int to;
    } cases[] = {
        {NUMBER, "{Down}{Down}{Up}", BOUNDED},
        {NUMBER, "{Home}{Up}", DRIVE},
        {NUMBER, "{End}{Down}{F1}", RETURN},
        {NUMBER, "f", INVERTED},
        {FLAG, " ", INVERTED},
        {CYCLE, " ", CYCLE},
        {CYCLE, "\r", SUBMENU},
        {FLAG, "c", CYCLE},
        {FLAG, "n1\r", BOUNDED},
        {NUMBER, "1\r", BOUNDED},
        {NUMBER, " 1\r", NUMBER},
        {NUMBER, "\rx\r", NUMBER},
        {FLAG, "db", DRIVE},
        {COMMAND, "\r", RETURN},
    };
    for (const auto& c : cases) {
        table[0].current = c.from;
        run(c.keys);
        EXPECT_EQ(bar(), c.to) << c.keys;
        EXPECT_EQ(table[0].current, c.to) << c.keys;
        // The row the bar has left must be back in its plain colour.
        if (c.from != c.to) {
            EXPECT_EQ(attribute(c.from + 1, 23), 0x07u) << c.keys;
        }
    }
    // With manual menus the item's key still acts, but the bar stays on it instead of moving on.
    opt_manual_menus = 1;
    run("f");
    EXPECT_EQ(bar(), FLAG);
}

TEST_P(Menu, ValuesAreEditedInPlace) {
    const struct {
        const char* keys;
        int item;
        const char* shown;
        int bells;
    } cases[] = {
        {"5\r", NUMBER, "     5", 0},      {"n40000\r", NUMBER, " 40000", 0},
        {"n70000\r", NUMBER, " 40000", 1}, {"n9{Esc}", NUMBER, " 40000", 0},
        {"b99\r", BOUNDED, "    20", 0},   {"dq", DRIVE, "Q     ", 0},
        {"d1", DRIVE, "Q     ", 1},        {"d{Esc}", DRIVE, "Q     ", 1},
        {"thi\r", TEXT, "hi    ", 0},      {"tno{Esc}", TEXT, "hi    ", 0},
        {"f", FLAG, "YES   ", 0},          {"i", INVERTED, " NO   ", 0},
        {"c", CYCLE, "two   ", 0},         {"c", CYCLE, "one   ", 0},
        {"z", CYCLE, "one   ", 1},         {"l*.tmp{F10}", SPECS, "      ", 0},
    };
    // The rows build on each other: 40000 must survive both 70000, which a word cannot hold, and
    // an edit ended by Esc. A bounded number above its maximum is lowered to 20 without a bell.
    for (const auto& c : cases) {
        run(c.keys);
        EXPECT_EQ(value(c.item), c.shown) << c.keys;
        EXPECT_EQ(bells(), c.bells) << c.keys;
    }
    // Choosing a drive changes the letter in the wildcard as well as in the root.
    EXPECT_STREQ(wildcard, "Q:\\*.*");
    EXPECT_EQ(inverted, 1);
    EXPECT_EQ(count_list(specs), 1);
}

TEST_P(Menu, AChoiceFromAFileIsBroughtIntoItsList) {
    // Index 2 is the empty string that ends the list, and the others lie beyond the array. Using
    // the item must leave an index that is valid.
    for (const word stored : {2, 3, 0xFFFF}) {
        choice = stored;
        menu_do(table[CYCLE]);
        EXPECT_EQ(choice, 1);
    }
}

TEST_P(Menu, CommandsWriteBelowItAndSubmenusReturnToIt) {
    run("gg");
    EXPECT_THAT(actions, ElementsAre(742, 742));
    // The second command's output replaces the first, so the area below the menu is cleared each
    // time.
    EXPECT_EQ(row(menu_bottom), "output 2");
    EXPECT_EQ(row(menu_bottom + 1), "");

    run("sf{Esc}");
    // Text that has since been erased still counts in shown(), while screen() is only the present
    // picture.
    EXPECT_THAT(shown(), HasSubstr("Inner"));
    EXPECT_THAT(screen(), AllOf(HasSubstr("Title"), Not(HasSubstr("Inner"))));
    EXPECT_EQ(value(FLAG), "YES   ");
}

// Each time the terminal changes size, the menu is drawn again at once, centred on the new width,
// and what its command wrote below it stays.
TEST_P(Menu, FollowsTheTerminalAtOnceAndKeepsWhatACommandWrote) {
    // The configured width has to allow the 100 columns of the second resize.
    screen_width = 100;
    set_display(GetParam());
    type("g");
    const auto expect_menu = [&](screen_size size) {
        resize(size);
        // Captures by value because the check runs inside run(""), long after the size parameter
        // of this lambda is gone. At 100 columns the title starts at 50 - 2 = 48.
        then([=] {
            EXPECT_EQ(video_size(), size);
            EXPECT_EQ(row(1).find("Title"), static_cast<std::size_t>(size.cols / 2 - 2));
            EXPECT_EQ(row(menu_bottom), "output 1");
            EXPECT_EQ(bar(), COMMAND);
        });
    };
    expect_menu(SMALLEST_SCREEN);
    expect_menu({25, 100});
    run("");
}

TEST_P(Menu, TheReturnItemsCommandCanKeepItOpen) {
    action_result = 1;
    // Esc runs the Return item's command. Its result of 1 keeps the menu open until the next step
    // in the queue sets it to 0 and r is read.
    type("{Esc}");
    then([&] { action_result = 0; });
    type("r");
    menu_run(table.data(), false);
    EXPECT_THAT(actions, ElementsAre(900, 900));
    // With false as the second argument the menu does not call the idle callback.
    EXPECT_EQ(idle_calls, 0);
}

} // namespace
