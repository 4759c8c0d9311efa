/*
 * Checks the menu tables as data and the menus in use. The first part follows the submenu pointers
 * from main_menu and tests the layout, neighbours and hot keys of each menu it reaches. The second
 * types keys at the main menu and looks at what changed in the catalogue, the settings or the
 * files, and at what is left on the screen. A menu is an array of items whose first element is its
 * heading and whose end is marked by the last flag.
 */
#include "catalog/menus.h"
#include "console/display.h"
#include "console/text.h"
#include "tests/catalog/fixture.h"

#include <set>
#include <span>

namespace {

using menu_table = std::span<menu_item>;

// Counts from 1 because the heading is always there, and includes the item that has last set. A
// table without that mark would be read past its end.
menu_table rows_of(menu_item* menu) {
    std::size_t count = 1;
    while (!menu[count - 1].last)
        ++count;
    return {menu, count};
}

void collect_menus(menu_item* menu, std::set<menu_item*>& found) {
    // A menu already in the set is not entered again, so menus that lead back to each other do not
    // recurse forever.
    if (found.insert(menu).second)
        for (const menu_item& item : rows_of(menu))
            if (item.target.submenu)
                collect_menus(item.target.submenu, found);
}

std::set<menu_item*> all_menus() {
    std::set<menu_item*> menus;
    collect_menus(main_menu, menus);
    return menus;
}

void check_item(const menu_item& item, menu_table rows) {
    // The heading holds the frame for all rows.
    const auto& box = rows[0].box;
    EXPECT_GT(item.place.row, box.top);
    EXPECT_LT(item.place.row, box.bottom);
    EXPECT_GT(item.place.column, box.left);
    // The sum is the column after the label, so it may equal the right edge: a label of 10 at
    // column 5 fills 5 to 14 and needs an edge at 15 or beyond.
    EXPECT_LE(item.place.column + item.label_width(), box.right);
    for (const int neighbour : {item.next.up, item.next.down, item.next.left, item.next.right})
        EXPECT_LT(neighbour, std::ssize(rows));
    // A right neighbour of 0 belongs to headings alone, which is how the starting item can be
    // checked further down.
    EXPECT_EQ(item.next.right == 0, item.target.type == ITEM_HEADING);

    const char key = item.hot.key;
    // The marked part of the label must spell the key. A control key is shown with a caret: Ctrl-R
    // is 18, and 18 + 64 gives R, so the label has to mark ^R. Without a key nothing may be
    // marked.
    const std::string marked = !key        ? ""
                               : key < ' ' ? "^"s + static_cast<char>(key + '@')
                                           : ""s + key;
    EXPECT_EQ(upper_case(item.label.substr(item.hot.start, item.hot.count)), marked);
    if (key) {
        EXPECT_EQ(std::ranges::count_if(
                      rows, [&](const menu_item& other) { return other.hot.key == key; }),
                  1);
    }
}

TEST(MenuTables, AreConsistent) {
    std::set<word> commands;
    ASSERT_EQ(all_menus().size(), 16u);
    for (menu_item* menu : all_menus()) {
        SCOPED_TRACE(menu->label);
        const menu_table rows = rows_of(menu);
        EXPECT_NE(rows[menu->current].next.right, 0);
        for (const menu_item& item : rows) {
            SCOPED_TRACE(item.label);
            check_item(item, rows);
            if (item.target.command)
                commands.insert(*item.target.command);
        }
    }
    // Distinct commands, so one that several items lead to counts once.
    EXPECT_EQ(commands.size(), 31u);
}

class Menus : public CatalogTest {
protected:
    std::string press(std::string_view keys) {
        return run([] { run_until_idle([] { menu_run(main_menu, false); }); }, keys);
    }
};

TEST_F(Menus, EveryLabelIsDrawnWholeOnTheSmallestTerminal) {
    window = SMALLEST_SCREEN;
    set_display(SCR_VGA);
    for (menu_item* menu : all_menus()) {
        run_until_idle([&] { menu_run(menu, false); });
        // Menu columns are counted from screen column 40.
        for (const menu_item& item : rows_of(menu))
            EXPECT_EQ(row(item.place.row).substr(40 + item.place.column, item.label.size()),
                      item.label);
    }
}

TEST_F(Menus, LeavingAMenuPutsItsSettingsIntoForce) {
    // The pieces set, in the order of the checks below, the date format, the display method, the
    // file limit, the start path and the second drive. The checks read the values in force, not
    // the edited copies.
    type("o"
         "fddr"
         "mvsrr"
         "zf500\rr"
         "r"
         "a"
         "t\\games\r"
         "sb"
         "r");
    run_until_idle([] { menu_run(main_menu, true); });
    EXPECT_EQ(date_parts[0], &date_year);
    EXPECT_EQ(scr_type, SCR_DOS);
    EXPECT_EQ(max_files, 500u);
    EXPECT_EQ(start_path.view(), "A:\\games");
    EXPECT_EQ(drive2.wildcard.view(), "B:\\*.*");
    EXPECT_THAT(screen(), HasSubstr("Morvalis Main Menu"));
}

TEST_F(Menus, EachKeyThatChangesTheCatalogueMakesItsOwnChange) {
    const auto fill = [] {
        size_tables(10, 2, 10);
        for (const char* name : {"ONE", "TWIN", "TWIN"}) {
            // The amount added grows with each disk, so the second TWIN is the later one and
            // survives the purge.
            add_disk(name).indexed += ndisks;
            add_file("F" + std::to_string(ndisks));
        }
    };
    fill();
    // Saves the three disks to a file, which the last case reads back after clearing.
    press("w\r");
    label('A', "NEW");
    put('A', "N");
    // Each case starts from the same three disks. A lower-case n stores the new name in capitals,
    // Ctrl-N keeps it as typed. The entry that stands for a new disk's directory has an empty
    // name, hence "NEW/ ".
    const std::pair<const char*, const char*> cases[] = {
        {"reone\r\r", "TWIN/F2 TWIN/F3 "},
        {"{^R}y", ""},
        {"v", "ONE/F1 TWIN/F3 "},
        {"none\rUno\r", "UNO/F1 TWIN/F2 TWIN/F3 "},
        {"{^N}ONE\rUno\r", "Uno/F1 TWIN/F2 TWIN/F3 "},
        {"ai x", "ONE/F1 TWIN/F2 TWIN/F3 NEW/ NEW/N "},
        {"ad x", "ONE/F1 TWIN/F2 TWIN/F3 NEW/ "},
        {"axn OWN\rx", "ONE/F1 TWIN/F2 TWIN/F3 OWN/ OWN/N "},
        {"{^R}yg\r", "ONE/F1 TWIN/F2 TWIN/F3 "},
    };
    for (const auto& [keys, expected] : cases) {
        fill();
        press(keys);
        std::string found;
        for (count_t index = 0; index < nfiles; ++index)
            found.append(without_trailing_blanks(disk_of(file_table[index]).name))
                .append("/")
                .append(file_table[index].name)
                .append(" ");
        EXPECT_EQ(found, expected) << keys;
    }
}

TEST_F(Menus, FilesAreLoadedByTheirKeysAndEndTheSelection) {
    add_disk("ONE");
    add_file("A");
    press("w\ropl72\rrs\r");
    for (const char* keys : {"ol\r", "{^G}n\r"}) {
        // Set to something other than the saved 72, so that the value can only come from the file.
        opt_paper_length = 66;
        press(keys);
        EXPECT_EQ(opt_paper_length, 72) << keys;
    }
    EXPECT_THAT(press("{^F}*.*\r\r ps"), HasSubstr("1 files totaling"));
    // The selection made just before is gone once a catalogue has been read.
    EXPECT_THAT(press("gn\rps"), HasSubstr("No files selected"));
}

TEST_F(Menus, AConfigurationAndItsDatabaseAskOnceWhatBecomesOfTheCatalogue) {
    add_disk("ONE");
    add_file("A");
    press("w\ros\rr");
    // With n the loaded ONE replaces TWO, and unsaved data takes one more y to give up. With y,
    // ONE is added behind TWO, and the result counts as unsaved because it matches no file.
    const struct {
        bool dirty;
        const char* keys;
        lines entries;
    } cases[] = {
        {false, "n\r", {"ONE:Root:A."}},
        {true, "ny\r", {"ONE:Root:A."}},
        {false, "y\r ", {"TWO:Root:B.", "ONE:Root:A."}},
        {true, "y\r ", {"TWO:Root:B.", "ONE:Root:A."}},
    };
    for (const auto& c : cases) {
        size_tables(max_files, max_subdirs, max_disks); // the configuration's limits
        add_disk("TWO");
        add_file("B");
        db_dirty = c.dirty;
        press("{^G}"s + c.keys);
        EXPECT_EQ(describe_entries(), c.entries) << c.keys;
        EXPECT_EQ(db_dirty, c.entries.size() == 2) << c.keys;
    }
}

TEST_F(Menus, TheSizeLimitsKeptWhenTheCatalogueIsKeptAreShownAtOnce) {
    add_disk("ONE");
    const count_t in_force = max_files;
    press("ozf5000\rmn");
    // Answering n keeps the data, so the 5000 just typed is dropped in favour of the limit in
    // force, and the menu must show that without being reopened.
    EXPECT_EQ(cfg_max_files, in_force);
    EXPECT_THAT(row(3), AllOf(HasSubstr("Maximum number of Files"),
                              EndsWith(" " + std::to_string(in_force) + " \xBA")));
    // What the command said stays below the menu.
    EXPECT_THAT(screen(), AllOf(HasSubstr("Do you want to erase data in memory? N"),
                                HasSubstr("Current database name: MORVALIS.DIR")));
}

TEST_F(Menus, TheOutcomeOfASaveStaysOnTheScreen) {
    add_disk("ONE");
    type("w\r");
    run_until_idle([] { menu_run(main_menu, true); });
    EXPECT_THAT(screen(), AllOf(HasSubstr("Morvalis Main Menu"), HasSubstr("\nReady\n")));
}

} // namespace
