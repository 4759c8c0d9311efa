/*
 * Holds the menus as static tables, together with the small functions that build their entries. A
 * menu is an array of menu_item: element 0 is the title, headings and items follow, and the four
 * links of an item are positions in that array. What an item does is a menu_target, which can hold
 * the address of a setting to change, of another table to open or of a command number in
 * cmd_codes. Items therefore work on the live settings. Tables stand below those they open, except
 * that config_menu opens limits_menu further down.
 */
#include "catalog/menus.h"

#include "catalog/dispatch.h"
#include "catalog/indexing/walk.h"
#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/readers/readers.h"
#include "catalog/reports/columns.h"
#include "catalog/reports/listing.h"
#include "catalog/reports/vollist.h"
#include "catalog/storage/configfile.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/sizelimits.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "console/macros.h"

// Every element equals its index, so cmd_codes[3] is 3. A menu_target wants the address of a word
// for its command and its parameter, and a plain constant has none. Parameters such as
// &cmd_codes[GROUP_ARCHIVES] come from here too, so they have to be below COMMAND_COUNT.
constexpr std::array<word, COMMAND_COUNT> cmd_codes = [] {
    std::array<word, COMMAND_COUNT> codes{};
    for (word code = 0; code < codes.size(); ++code)
        codes[code] = code;
    return codes;
}();

namespace {

// A menu is handed on as a bare menu_item pointer, which carries no length, so the final element
// must bear this mark. Position decides, not meaning: in indexing_menu the return item stands in
// the middle and the last flag has the mark.
constexpr bool LAST = true;

// The position of a word is the number kept in the setting: 0 is NO, 1 is YES, 2 is Only comments.
// Inserting a word between them would shift the meaning of the numbers behind it.
constexpr const char* reader_names[] = {" NO", "YES", "Only comments", ""};
constexpr const char* method_names[] = {"DOS", "MDA", "CGA", "EGA", "VGA", "AUTO", ""};
constexpr const char* name_style_names[] = {"FN  EXT", "FN.EXT", ""};
constexpr const char* separator_names[] = {"none", "comma", "period", "space", ""};
// Serves both arc_delim and text_delim in format_menu, so a change here renumbers the choices of
// both.
constexpr const char* delimiter_names[] = {"none", "(...)", "<...>", "[...]", ""};

// A heading still takes up a position in the array. In format_menu it is element 8, so item 7
// links down to 9 and item 9 up to 7.
constexpr menu_item heading(std::string_view label, int row, int column) {
    return {.label = label, .place = {row, column}};
}

// The text goes in row 1, under the top edge of the box. Columns count from the middle and may be
// negative: the 24 characters of Postscript Printer Setup start at -12 and end at 11, centred in a
// box from -20 to 20. current is a position in the array and has to move along when items are
// inserted before it.
constexpr menu_item title(std::string_view label, int column, decltype(menu_item::box) box,
                          int current) {
    return {.label = label, .place = {1, column}, .box = box, .current = current};
}

// Passes both texts of one drive_texts, so that root and wildcard can be kept in step when the
// drive changes.
constexpr menu_target drive(drive_texts& texts) {
    return {.type = ITEM_DRIVE, .text = texts.root.data(), .wildcard = texts.wildcard.data()};
}

// The setting comes by reference because its address is stored in the table; with a copy, the
// pointer would outlive what it points to.
constexpr menu_target number(word& value) {
    return {.type = ITEM_NUMBER, .value = &value};
}

constexpr menu_target bounded(word& value, word maximum) {
    return {.type = ITEM_BOUNDED_NUMBER, .value = &value, .maximum = maximum};
}

// Database limits are held as count_t and go through a pointer member of their own. The maximum is
// copied from edition when limits_menu is initialised, so a later change in edition would not
// reach the items.
menu_target limit(count_t& value) {
    return {.type = ITEM_LIMIT, .limit = &value, .maximum = edition.largest_typed_limit};
}

// Takes the start of a buffer but no size. The one length in the tables is the value width of the
// item, such as 25 for auto_category.
constexpr menu_target text(char* buffer) {
    return {.type = ITEM_TEXT, .text = buffer};
}

// Stores the address of the list head, not of the first node, so that a list can grow from empty
// or lose its first node.
constexpr menu_target speclist(spec_node*& list) {
    return {.type = ITEM_SPECLIST, .list = &list};
}

constexpr menu_target flag(word& value) {
    return {.type = ITEM_FLAG, .value = &value};
}

// For a setting that says the opposite of its label: Enable Alarm sound stands for alarm_off being
// 0.
constexpr menu_target inverted_flag(word& value) {
    return {.type = ITEM_INVERTED_FLAG, .value = &value};
}

// Only the pointer to choices is kept, so the list has to live as long as the menus; the lists at
// the top do. The value must be a valid position in its list.
constexpr menu_target cycle(word& value, const char* const* choices) {
    return {.type = ITEM_CYCLE, .value = &value, .choices = choices};
}

// An array given here turns into a pointer to its title, element 0. One table may be opened from
// several menus, as config_menu is from three.
constexpr menu_target submenu(menu_item* menu) {
    return {.type = ITEM_SUBMENU, .submenu = menu};
}

constexpr menu_target leave() {
    return {.type = ITEM_RETURN};
}

// For settings that need a command to follow when the menu is left. parameter may point to a live
// setting: video_menu passes &scr_method, so the command can see what was chosen last and not what
// held when the table was built.
constexpr menu_target leave_after(command_number which, const word* parameter = nullptr) {
    return {.type = ITEM_RETURN, .command = &cmd_codes[which], .parameter = parameter};
}

// Several items can share a command and differ in parameter alone; without one the pointer stays
// null. The compiler does not match the two, so they have to be chosen together.
constexpr menu_target command(command_number which, const word* parameter = nullptr) {
    return {.type = ITEM_COMMAND, .command = &cmd_codes[which], .parameter = parameter};
}

// A title:  label, column, {box left, top, right, bottom}, item the bar starts on
// An item:  label, {hot key, its place and length in the label},
//           {row, column, value column, value width}, {up, down, left, right}, what it does

// clang-format off
menu_item postscript_menu[] = {
    title("Postscript Printer Setup", -12, {-20, 0, 20, 10}, 6),
    {"Use Postscript printer", {'P', 4, 1}, {3, -18, 16, 3}, {1, 2, 1, 1}, flag(opt_postscript)},
    {"Disk output also postscript", {'D', 0, 1}, {4, -18, 16, 3}, {1, 3, 2, 2}, flag(opt_ps_disk)},
    {"Landscape output", {'L', 0, 1}, {5, -18, 16, 3}, {2, 4, 3, 3}, flag(opt_landscape)},
    {"Font Size (points)", {'S', 5, 1}, {6, -18, 16, 3}, {3, 5, 4, 4}, number(ps_font_size)},
    {"Extra line spacing (points)",
     {'E', 0, 1}, {7, -18, 16, 3}, {4, 6, 5, 5}, number(ps_line_extra)},
    {"Return to previous menu", {'R', 0, 1}, {9, -18}, {5, 6, 6, 6}, leave(), LAST},
};

// The links show the pattern for a single column: item 1 links up to itself, item 10 down to
// itself, and left and right stay put. Inserting an item means renumbering the links to every item
// behind it, and the start position 10 in the title. A value at column 18 with width 3 covers 18
// to 20, inside the box edge at 22.
menu_item printer_menu[] = {
    title("Printer configuration menu", -13, {-22, 0, 22, 15}, 10),
    {"Paper Width excluding right margin",
     {'W', 6, 1}, {3, -20, 18, 3}, {1, 2, 1, 1}, number(opt_paper_width)},
    {"Paper Length", {'L', 6, 1}, {4, -20, 18, 3}, {1, 3, 2, 2}, number(opt_paper_length)},
    {"Left Margin", {'M', 5, 1}, {5, -20, 18, 3}, {2, 4, 3, 3}, number(opt_left_margin)},
    {"Top margin", {'T', 0, 1}, {6, -20, 18, 3}, {3, 5, 4, 4}, number(opt_top_margin)},
    {"Bottom margin", {'B', 0, 1}, {7, -20, 18, 3}, {4, 6, 5, 5}, number(opt_bottom_margin)},
    {"Use Form feeds", {'F', 4, 1}, {8, -20, 18, 3}, {5, 7, 6, 6}, flag(opt_form_feeds)},
    {"Pause at page breaks", {'P', 0, 1}, {9, -20, 18, 3}, {6, 8, 7, 7}, flag(opt_page_pause)},
    {"Printer port Name",
     {'N', 13, 1}, {10, -20, 17, 4}, {7, 9, 8, 8}, cycle(printer_port, printer_names)},
    {"POstscript printer setup", {'O', 1, 1}, {12, -20}, {8, 10, 9, 9}, submenu(postscript_menu)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {14, -20}, {9, 10, 10, 10}, leave(), LAST},
};

// Two columns of six, linked by rows: right leads from ARC, item 1, to LZS, item 7, and left leads
// back. A value at -11 with width 13, the length of Only comments, ends at column 1, clear of the
// second column at 4. Settings are picked by ROW_ constants and not by item number, so the order
// on screen can change without touching arc_switches.
menu_item archive_menu[] = {
    title("Archive file extraction configuration menu", -21, {-28, 0, 28, 12}, 14),
    {"ARC",
     {'C', 2, 1}, {3, -19, -11, 13}, {1, 2, 1, 7}, cycle(arc_switches[ROW_ARC], reader_names)},
    {"ARJ",
     {'J', 2, 1}, {4, -19, -11, 13}, {1, 3, 2, 8}, cycle(arc_switches[ROW_ARJ], reader_names)},
    {"ARK",
     {'A', 0, 1}, {5, -19, -11, 13}, {2, 4, 3, 9}, cycle(arc_switches[ROW_ARK], reader_names)},
    {"HYP", {'Y', 1, 1}, {6, -19, -11, 13}, {3, 5, 4, 10}, flag(arc_switches[ROW_HYP])},
    {"LBR", {'L', 0, 1}, {7, -19, -11, 13}, {4, 6, 5, 11}, flag(arc_switches[ROW_LBR])},
    {"LZH", {'H', 2, 1}, {8, -19, -11, 13}, {5, 14, 6, 12}, flag(arc_switches[ROW_LZH])},
    {"LZS", {'S', 2, 1}, {3, 4, 11, 13}, {7, 8, 1, 7}, flag(arc_switches[ROW_LZS])},
    {"PAK",
     {'P', 0, 1}, {4, 4, 11, 13}, {7, 9, 2, 8}, cycle(arc_switches[ROW_PAK], reader_names)},
    {"PKA",
     {'K', 1, 1}, {5, 4, 11, 13}, {8, 10, 3, 9}, cycle(arc_switches[ROW_PKA], reader_names)},
    {"SDN",
     {'D', 1, 1}, {6, 4, 11, 13}, {9, 11, 4, 10}, cycle(arc_switches[ROW_SDN], reader_names)},
    {"ZIP",
     {'Z', 0, 1}, {7, 4, 11, 13}, {10, 12, 5, 11}, cycle(arc_switches[ROW_ZIP], reader_names)},
    {"ZOO",
     {'O', 1, 1}, {8, 4, 11, 13}, {11, 13, 6, 12}, cycle(arc_switches[ROW_ZOO], reader_names)},
    {"TogglE all",
     {'E', 5, 1}, {10, -21}, {6, 14, 13, 13}, command(CMD_TOGGLE_GROUP, &cmd_codes[GROUP_ARCHIVES])},
    {"Return to indexing configuration menu",
     {'R', 0, 1}, {11, -21}, {13, 14, 14, 14}, leave(), LAST},
};

// Shares arc_switches with archive_menu under other ROW_ constants, but toggles its own group. All
// five formats are plain flags, so Only comments is no choice here.
menu_item graphics_menu[] = {
    title("Graphics file extraction configuration menu", -21, {-25, 0, 25, 11}, 7),
    {"BMP", {'B', 0, 1}, {3, -17, 17, 13}, {1, 2, 1, 1}, flag(arc_switches[ROW_BMP])},
    {"GIF", {'G', 0, 1}, {4, -17, 17, 13}, {1, 3, 2, 2}, flag(arc_switches[ROW_GIF])},
    {"JPG", {'J', 0, 1}, {5, -17, 17, 13}, {2, 4, 3, 3}, flag(arc_switches[ROW_JPG])},
    {"PCX", {'P', 0, 1}, {6, -17, 17, 13}, {3, 5, 4, 4}, flag(arc_switches[ROW_PCX])},
    {"TIF", {'T', 0, 1}, {7, -17, 17, 13}, {4, 6, 5, 5}, flag(arc_switches[ROW_TIF])},
    {"TogglE all",
     {'E', 5, 1}, {9, -21}, {5, 7, 6, 6}, command(CMD_TOGGLE_GROUP, &cmd_codes[GROUP_GRAPHICS])},
    {"Return to indexing configuration menu", {'R', 0, 1}, {10, -21}, {6, 7, 7, 7}, leave(), LAST},
};

// Works on sfx_switches and not on arc_switches, so ARJ, LZH and ZIP can be set differently here
// than in archive_menu. The heading takes position 1, so the first item is 2 and links up to
// itself.
menu_item sfx_menu[] = {
    title("Self-extracting files configuration menu", -20, {-25, 0, 25, 11}, 6),
    heading("EXE files", 3, -21),
    {"ARJ",
     {'J', 2, 1}, {5, -17, 10, 13}, {2, 3, 2, 2}, cycle(sfx_switches[SFX_ARJ], reader_names)},
    {"LZH", {'H', 2, 1}, {6, -17, 10, 13}, {2, 4, 3, 3}, flag(sfx_switches[SFX_LZH])},
    {"ZIP",
     {'Z', 0, 1}, {7, -17, 10, 13}, {3, 5, 4, 4}, cycle(sfx_switches[SFX_ZIP], reader_names)},
    {"TogglE all",
     {'E', 5, 1}, {9, -21}, {4, 6, 5, 5}, command(CMD_TOGGLE_GROUP, &cmd_codes[GROUP_SELF_EXTRACTING])},
    {"Return to indexing configuration menu", {'R', 0, 1}, {10, -21}, {5, 6, 6, 6}, leave(), LAST},
};

// Settings such as opt_id_entries and auto_category stand in indexing_menu too. Both menus hold
// the same addresses, so a change made in one applies to the other. Hot key places count from 0:
// the T of Auto caTegory is at 7.
menu_item index_options_menu[] = {
    title("Indexing configuration menu", -13, {-32, 0, 32, 20}, 15),
    {"Indexing drive number 1", {'1', 22, 1}, {3, -28, 28, 2}, {1, 2, 1, 1}, drive(drive1)},
    {"Indexing drive number 2", {'2', 22, 1}, {4, -28, 28, 2}, {1, 3, 2, 2}, drive(drive2)},
    {"Make .ID entries (allows disk/subdir comments)",
     {'D', 7, 1}, {5, -28, 26, 3}, {2, 4, 3, 3}, flag(opt_id_entries)},
    {"Ask Before replacing", {'B', 4, 1}, {6, -28, 26, 3}, {3, 5, 4, 4}, flag(opt_ask_replace)},
    {"Auto coMment after disk indexed",
     {'M', 7, 1}, {7, -28, 26, 3}, {4, 6, 5, 5}, flag(opt_auto_comment)},
    {"Auto caTegory for all files",
     {'T', 7, 1}, {8, -28, 26, 3}, {5, 7, 6, 6}, flag(opt_auto_category)},
    {"Ask before eXtracting archive info",
     {'X', 12, 1}, {9, -28, 26, 3}, {6, 8, 7, 7}, flag(opt_query_extract)},
    {"Extract comments from archive files",
     {'E', 0, 1}, {10, -28, 26, 3}, {7, 9, 8, 8}, flag(opt_archive_comments)},
    {"Ignore archive extension when copying comments",
     {'I', 0, 1}, {11, -28, 26, 3}, {8, 10, 9, 9}, flag(opt_ignore_arc_ext)},
    {"Extract comments from 4DOS/NDOS description files",
     {'4', 22, 1}, {12, -28, 26, 3}, {9, 11, 10, 10}, flag(opt_descriptions)},
    {"Auto cateGory string",
     {'G', 9, 1}, {13, -28, 2, 25}, {10, 12, 11, 11}, text(auto_category.data())},
    {"File extensions for Archive information extraction",
     {'A', 20, 1}, {15, -28}, {11, 13, 12, 12}, submenu(archive_menu)},
    {"File extensions for graPhics information extraction",
     {'P', 23, 1}, {16, -28}, {12, 14, 13, 13}, submenu(graphics_menu)},
    {"File extensions for Self-extracting file processing",
     {'S', 20, 1}, {17, -28}, {13, 15, 14, 14}, submenu(sfx_menu)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {19, -28}, {14, 15, 15, 15}, leave(), LAST},
};

// Item 2 is there to be seen: it has no hot key, and items 1 and 3 link to each other past it.
// Items 5 and 7 pass over the heading at 6 in the same way. The return item runs CMD_SET_DISPLAY,
// and by then the sizes and register values entered here are already in their settings.
menu_item video_menu[] = {
    title("Video board configuration", -12, {-35, 0, 35, 20}, 14),
    {"Screen writing method (changes only on menu exit)",
     {'S', 0, 1}, {3, -33, 25, 4}, {1, 3, 1, 1}, cycle(scr_method, method_names)},
    {"Video type found by auto-detect",
     {}, {4, -33, 25, 4}, {1, 3, 2, 2}, cycle(startup_type, method_names)},
    {"Use DOS calls for prompts (for screen readers)",
     {'D', 4, 1}, {5, -33, 25, 3}, {1, 4, 3, 3}, flag(opt_dos_prompts)},
    {"Suppress snoW on CGA", {'W', 12, 1}, {6, -33, 25, 3}, {3, 5, 4, 4}, flag(opt_snow)},
    {"Raw Mode screen output", {'M', 4, 1}, {7, -33, 25, 3}, {4, 7, 5, 5}, flag(opt_raw_mode)},
    heading("Please read the documentation before changing following parameters", 9, -33),
    {"Use BIOS call to set screen size",
     {'U', 0, 1}, {11, -33, 25, 3}, {5, 8, 7, 7}, flag(opt_bios_size)},
    {"AX value for BIOS call", {'A', 0, 1}, {12, -33, 23, 5}, {7, 9, 8, 8}, number(size_ax)},
    {"BX value for BIOS call", {'B', 0, 1}, {13, -33, 23, 5}, {8, 10, 9, 9}, number(size_bx)},
    {"Screen wIdth", {'I', 8, 1}, {14, -33, 23, 5}, {9, 11, 10, 10}, number(screen_width)},
    {"Screen Height", {'H', 7, 1}, {15, -33, 23, 5}, {10, 12, 11, 11}, number(screen_height)},
    {"AX value for BIOS call on exit or push-to-DOS",
     {'X', 1, 1}, {16, -33, 23, 5}, {11, 13, 12, 12}, number(exit_ax)},
    {"BX Value for BIOS call on exit or push-to-DOS",
     {'V', 3, 1}, {17, -33, 23, 5}, {12, 14, 13, 13}, number(exit_bx)},
    {"Return to previous configuration menu",
     {'R', 0, 1}, {19, -33}, {13, 14, 14, 14}, leave_after(CMD_SET_DISPLAY, &scr_method), LAST},
};

// alarm_off is the one setting in these tables that is shown inverted. Item 13 opens video_menu,
// which returns to this menu and not to the primary one.
menu_item misc_menu[] = {
    title("Screen, keyboard and miscellaneous configuration", -24, {-28, 0, 28, 20}, 14),
    {"MaNual cursor motion in menus",
     {'N', 2, 1}, {4, -26, 24, 3}, {1, 2, 1, 1}, flag(opt_manual_menus)},
    {"Function key layout matching IBM",
     {'F', 0, 1}, {5, -26, 24, 3}, {1, 3, 2, 2}, flag(opt_ibm_fkeys)},
    {"Use BIOS to read Keyboard", {'K', 17, 1}, {6, -26, 24, 3}, {2, 4, 3, 3}, flag(opt_bios_kbd)},
    {"Inverted meaning for PgUp/PgDn",
     {'I', 0, 1}, {7, -26, 24, 3}, {3, 5, 4, 4}, flag(opt_swap_pages)},
    {"Create .BAK files", {'B', 8, 1}, {8, -26, 24, 3}, {4, 6, 5, 5}, flag(opt_bak_files)},
    {"Enable Alarm sound", {'A', 7, 1}, {9, -26, 24, 3}, {5, 7, 6, 6}, inverted_flag(alarm_off)},
    {"Change Prompt in DOS shell",
     {'P', 7, 1}, {10, -26, 24, 3}, {6, 8, 7, 7}, flag(opt_shell_prompt)},
    {"Strip High-bit when viewing files",
     {'H', 6, 1}, {11, -26, 24, 3}, {7, 9, 8, 8}, flag(opt_strip_high_bit)},
    {"Use color", {'U', 0, 1}, {12, -26, 24, 3}, {8, 10, 9, 9}, flag(opt_use_color)},
    {"Use Mouse", {'M', 4, 1}, {13, -26, 24, 3}, {9, 11, 10, 10}, flag(opt_mouse)},
    {"Mouse Sensitivity", {'S', 6, 1}, {14, -26, 24, 3}, {10, 12, 11, 11}, number(mouse_sens)},
    {"Set Colors", {'C', 4, 1}, {16, -26}, {11, 13, 12, 12}, command(CMD_SET_COLORS)},
    {"Video board configuration", {'V', 0, 1}, {17, -26}, {12, 14, 13, 13}, submenu(video_menu)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {19, -26}, {13, 14, 14, 14}, leave(), LAST},
};

// config_menu does not open this table directly: it passes it to complete_sorting_menu and opens
// what that returns, so a change to the items has to suit that function too.
menu_item sorting_menu[] = {
    title("Default Sorting and Selection Options", -18, {-26, 0, 26, 9}, 4),
    {"Selection list", {'S', 0, 1}, {3, -24, -9, 32}, {1, 2, 1, 1}, text(sel_default.data())},
    {"Sort Keys", {'K', 5, 1}, {4, -24, -9, 32}, {1, 3, 2, 2}, text(sort_default.data())},
    {"STable sorts (preserve order if keys equal)",
     {'T', 1, 1}, {5, -24, 22, 3}, {2, 4, 3, 3}, flag(stable_sort)},
    {"Return to previous menu", {'R', 0, 1}, {8, -24}, {3, 4, 4, 4}, leave(), LAST},
};

// Two columns of five below a heading at position 1: Size, item 3, and SuBdirectory, item 8, link
// to each other. Both columns lead down to the return item 12, whose up link goes to the left
// column, to item 6.
menu_item fields_menu[] = {
    title("Output fields configuration menu", -16, {-28, 0, 28, 12}, 12),
    heading("Print File name and extension plus", 3, -26),
    {"DuPlicate flag", {'P', 2, 1}, {5, -21, -6, 1}, {2, 3, 2, 7}, flag(print_dup)},
    {"Size", {'S', 0, 1}, {6, -21, -6, 1}, {2, 4, 3, 8}, flag(print_size)},
    {"Date", {'D', 0, 1}, {7, -21, -6, 1}, {3, 5, 4, 9}, flag(print_date)},
    {"Time", {'T', 0, 1}, {8, -21, -6, 1}, {4, 6, 5, 10}, flag(print_time)},
    {"SEconds", {'E', 1, 1}, {9, -21, -6, 1}, {5, 12, 6, 11}, flag(print_seconds)},
    {"Volume", {'V', 0, 1}, {5, 1, 19, 1}, {7, 8, 2, 7}, flag(print_volume)},
    {"SuBdirectory", {'B', 2, 1}, {6, 1, 19, 1}, {7, 9, 3, 8}, flag(print_subdir)},
    {"Archive file name", {'A', 0, 1}, {7, 1, 19, 1}, {8, 10, 4, 9}, flag(print_archive)},
    {"Comment", {'C', 0, 1}, {8, 1, 19, 1}, {9, 11, 5, 10}, flag(print_comment)},
    {"CateGory", {'G', 4, 1}, {9, 1, 19, 1}, {10, 12, 6, 11}, flag(print_category)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {11, -26}, {6, 12, 12, 12}, leave(), LAST},
};

// max_wrap and wrap_indent carry a maximum, while the field widths are plain numbers for which 0
// means variable. Leaving runs CMD_DATE_ORDER without a parameter, after item 4 may have changed
// date_style.
menu_item format_menu[] = {
    title("Output format configuration menu", -16, {-31, 0, 31, 23}, 16),
    {"Number of Blank lines between headers",
     {'B', 10, 1}, {3, -29, 23, 3}, {1, 2, 1, 1}, number(blank_between)},
    {"Number of blank lines after Headers",
     {'H', 28, 1}, {4, -29, 23, 3}, {1, 3, 2, 2}, number(blank_after)},
    {"File name style",
     {'F', 0, 1}, {6, -29, 21, 9}, {2, 4, 3, 3}, cycle(name_style, name_style_names)},
    {"Date style", {'D', 0, 1}, {7, -29, 21, 9}, {3, 5, 4, 4}, cycle(date_style, date_style_names)},
    {"Thousands separator",
     {'T', 0, 1}, {8, -29, 22, 9}, {4, 6, 5, 5}, cycle(thousands_sep, separator_names)},
    {"Archive file delImiter",
     {'I', 16, 1}, {9, -29, 22, 5}, {5, 7, 6, 6}, cycle(arc_delim, delimiter_names)},
    {"DeliMiter around first of comment/category",
     {'M', 4, 1}, {10, -29, 22, 5}, {6, 9, 7, 7}, cycle(text_delim, delimiter_names)},
    heading("Enter 0 width to use variable field size", 12, -29),
    {"Field width for Subdirectories",
     {'S', 16, 1}, {13, -26, 24, 2}, {7, 10, 9, 9}, number(width_subdir)},
    {"Field width for Archive name",
     {'A', 16, 1}, {14, -26, 24, 2}, {9, 11, 10, 10}, number(width_archive)},
    {"Field width for Comment or category",
     {'C', 16, 1}, {15, -26, 24, 2}, {10, 12, 11, 11}, number(width_text)},
    {"Print comments bEfore categories",
     {'E', 16, 1}, {17, -29, 23, 1}, {11, 13, 12, 12}, flag(comments_first)},
    {"Always start New line for comment/category info",
     {'N', 13, 1}, {18, -29, 23, 1}, {12, 14, 13, 13}, flag(text_newline)},
    {"MaX wrapped print lines per file",
     {'X', 2, 1}, {19, -29, 24, 2}, {13, 15, 14, 14}, bounded(max_wrap, MOST_WRAPPED_LINES)},
    {"Indentation for Wrapped lines",
     {'W', 16, 1}, {20, -29, 23, 3}, {14, 16, 15, 15}, bounded(wrap_indent, WIDEST_WRAP_INDENT)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {22, -29}, {15, 16, 16, 16}, leave_after(CMD_DATE_ORDER), LAST},
};

// complete_sorting_menu is called while this table is being initialised; sorting_menu comes
// earlier in the same file and is filled in by then. Leaving runs CMD_SET_LIMITS with
// LIMITS_CHECK, as leaving limits_menu does, so the check also follows a configuration file loaded
// from here.
menu_item config_menu[] = {
    title("Primary Configuration Menu", -13, {-18, 0, 19, 17}, 12),
    {"Printer configuration", {'P', 0, 1}, {3, -16}, {1, 2, 1, 1}, submenu(printer_menu)},
    {"SiZe limits", {'Z', 2, 1}, {4, -16}, {1, 3, 2, 2}, submenu(limits_menu)},
    {"Indexing options", {'I', 0, 1}, {5, -16}, {2, 4, 3, 3}, submenu(index_options_menu)},
    {"Screen, keyboard and Miscellaneous",
     {'M', 21, 1}, {6, -16}, {3, 5, 4, 4}, submenu(misc_menu)},
    {"Default sorting/selection options",
     {'D', 0, 1}, {7, -16}, {4, 6, 5, 5}, submenu(complete_sorting_menu(sorting_menu))},
    {"Keyboard macros",
     {'K', 0, 1}, {8, -16}, {5, 7, 6, 6}, command(CMD_MACROS, &cmd_codes[MACROS_EDIT])},
    {"Configured Exception list", {'E', 11, 1}, {9, -16}, {6, 8, 7, 7}, speclist(exception_list)},
    {"Which fields to print", {'W', 0, 1}, {10, -16}, {7, 9, 8, 8}, submenu(fields_menu)},
    {"Output Format", {'F', 7, 1}, {11, -16}, {8, 10, 9, 9}, submenu(format_menu)},
    {"Load configuration file",
     {'L', 0, 1}, {13, -16}, {9, 11, 10, 10}, command(CMD_LOAD_CONFIG, &cmd_codes[CONFIG_ASK_NAME])},
    {"Save configuration file", {'S', 0, 1}, {14, -16}, {10, 12, 11, 11}, command(CMD_SAVE_CONFIG)},
    {"Return to previous menu",
     {'R', 0, 1}, {16, -16}, {11, 12, 12, 12}, leave_after(CMD_SET_LIMITS, &cmd_codes[LIMITS_CHECK]), LAST},
};

// The box from -40 to 39 takes 80 columns. Items 1 to 9 face items 13 to 21 in rows 3 to 11, 12
// positions apart. Items 10 to 12 have no partner and link sideways to themselves; the start path
// runs from -15 to 38, across the space of the right column. Its buffer is entered at + 2, so the
// first two characters can't be edited here.
menu_item indexing_menu[] = {
    title("Morvalis Indexing Menu", -11, {-40, 0, 39, 15}, 1),
    {"Start Indexing",
     {'I', 6, 1}, {3, -38}, {1, 2, 1, 13}, command(CMD_INDEX, &cmd_codes[INDEX_DISK])},
    {"Dummy entry index",
     {'D', 0, 1}, {4, -38}, {1, 3, 2, 14}, command(CMD_INDEX, &cmd_codes[INDEX_DUMMY])},
    {"IndeX ignoring labels",
     {'X', 4, 1}, {5, -38}, {2, 4, 3, 15}, command(CMD_INDEX, &cmd_codes[INDEX_OWN_NAME])},
    {"^D list directory", {ctrl('D'), 0, 2}, {6, -38}, {3, 5, 4, 16}, command(CMD_LIST_DIRECTORY)},
    {"Label disk", {'L', 0, 1}, {7, -38}, {4, 6, 5, 17}, command(CMD_LABEL_DISK)},
    {"COnfiguration menu", {'O', 1, 1}, {8, -38}, {5, 7, 6, 18}, submenu(config_menu)},
    {"Return to main menu", {'R', 0, 1}, {9, -38}, {6, 8, 7, 19}, leave()},
    {"First indexing drive", {'F', 0, 1}, {10, -38, -15, 2}, {7, 9, 8, 20}, drive(drive1)},
    {"Second indexing drive", {'S', 0, 1}, {11, -38, -15, 2}, {8, 10, 9, 21}, drive(drive2)},
    {"LaBeling drive", {'B', 2, 1}, {12, -38, -15, 2}, {9, 11, 10, 10}, drive(label_drive)},
    {"Indexing sTarts from",
     {'T', 10, 1}, {13, -38, -15, 54}, {10, 12, 11, 11}, text(start_path.data() + 2)},
    {"Auto-category strinG",
     {'G', 19, 1}, {14, -38, -15, 25}, {11, 12, 12, 12}, text(auto_category.data())},
    {"Ask before replacing", {'A', 0, 1}, {3, -1, 34, 3}, {13, 14, 1, 13}, flag(opt_ask_replace)},
    {"Auto-Comment", {'C', 5, 1}, {4, -1, 34, 3}, {13, 15, 2, 14}, flag(opt_auto_comment)},
    {"AUto-category", {'U', 1, 1}, {5, -1, 34, 3}, {14, 16, 3, 15}, flag(opt_auto_category)},
    {"Make .ID entries", {'M', 0, 1}, {6, -1, 34, 3}, {15, 17, 4, 16}, flag(opt_id_entries)},
    {"DummY entries include subdir tree",
     {'Y', 4, 1}, {7, -1, 34, 3}, {16, 18, 5, 17}, flag(opt_dummy_tree)},
    {"Query archive extraction",
     {'Q', 0, 1}, {8, -1, 34, 3}, {17, 19, 6, 18}, flag(opt_query_extract)},
    {"Index Hidden files", {'H', 6, 1}, {9, -1, 34, 3}, {18, 20, 7, 19}, flag(opt_index_hidden)},
    {"Ignore bacKed up files",
     {'K', 10, 1}, {10, -1, 34, 3}, {19, 21, 8, 20}, flag(opt_skip_backed_up)},
    {"Extract archive comments",
     {'E', 0, 1}, {11, -1, 34, 3}, {20, 21, 9, 21}, flag(opt_archive_comments), LAST},
};

// Seven items run CMD_FIND_FILES and are told apart by parameter. Sideways links follow the screen
// rows, not a fixed distance: item 3 faces 12 in row 5, but item 9 faces 17 in row 11, because
// item 8 in row 10 has no partner. With control keys for ^F and ^V, the letters F and V are free
// for other items.
menu_item listing_menu[] = {
    title("File/volume listing Menu", -12, {-34, 0, 34, 13}, 1),
    {"Select/sort/Print",
     {'P', 12, 1}, {3, -30}, {1, 2, 1, 11}, command(CMD_FIND_FILES, &cmd_codes[LIST_SELECT_AND_SORT])},
    {"Find a file",
     {'F', 0, 1}, {4, -30}, {1, 3, 2, 2}, command(CMD_FIND_FILES, &cmd_codes[LIST_FIND])},
    {"^F quick find",
     {ctrl('F'), 0, 2}, {5, -30}, {2, 4, 3, 12}, command(CMD_FIND_FILES, &cmd_codes[LIST_QUICK_FIND])},
    {"Zippy text search",
     {'Z', 0, 1}, {6, -30}, {3, 5, 4, 13}, command(CMD_FIND_FILES, &cmd_codes[LIST_TEXT_SEARCH])},
    {"Duplicate files",
     {'D', 0, 1}, {7, -30}, {4, 6, 5, 14}, command(CMD_FIND_FILES, &cmd_codes[LIST_DUPLICATES])},
    {"Unique files",
     {'U', 0, 1}, {8, -30}, {5, 7, 6, 15}, command(CMD_FIND_FILES, &cmd_codes[LIST_UNIQUE])},
    {"Files not Backed up",
     {'B', 10, 1}, {9, -30}, {6, 8, 7, 16}, command(CMD_FIND_FILES, &cmd_codes[LIST_NOT_BACKED_UP])},
    {"Stats for selected files",
     {'S', 0, 1}, {10, -30}, {7, 9, 8, 8}, command(CMD_SELECTED_STATISTICS)},
    {"List Volumes",
     {'V', 5, 1}, {11, -30}, {8, 10, 9, 17}, command(CMD_VOLUME_LIST, &cmd_codes[VOLUMES_FULL])},
    {"^V quick volume list",
     {ctrl('V'), 0, 2}, {12, -30}, {9, 10, 10, 18}, command(CMD_QUICK_VOLUME_LIST)},
    heading("Options requiring printer config file", 3, -6),
    {"Multi-column printing",
     {'M', 0, 1}, {5, -2}, {12, 13, 3, 12}, command(CMD_MULTI_COLUMN, &cmd_codes[LIST_SELECT_AND_SORT])},
    {"MulTi-column dup/unique/no backup",
     {'T', 3, 1}, {6, -2}, {12, 14, 4, 13}, command(CMD_MULTI_COLUMN_COPIES)},
    {"Disk Covers",
     {'C', 5, 1}, {7, -2}, {13, 15, 5, 14}, command(CMD_MULTI_COLUMN, &cmd_codes[DISK_COVERS])},
    {"Disk Labels", {'L', 5, 1}, {8, -2}, {14, 16, 6, 15}, command(CMD_PRINT_LABELS)},
    {"REad printer definition file",
     {'E', 1, 1}, {9, -2}, {15, 17, 7, 16}, command(CMD_READ_PRINTDEF, &cmd_codes[1])},
    {"COnfiguration menu", {'O', 1, 1}, {11, -2}, {16, 18, 9, 17}, submenu(config_menu)},
    {"Return to main menu", {'R', 0, 1}, {12, -2}, {17, 18, 10, 18}, leave(), LAST},
};

} // namespace

// Outside the unnamed namespace, so that config_menu can refer to it through a declaration. Item 4
// and the return item both run CMD_SET_LIMITS, the first with LIMITS_CHECK_AND_SHOW and the second
// with LIMITS_CHECK. The two lengths are capped by constants and not by edition.
menu_item limits_menu[] = {
    title("Database size limits", -10, {-22, 0, 22, 13}, 7),
    {"Maximum number of Files", {'F', 18, 1}, {3, -20, 15, 6}, {1, 2, 1, 1}, limit(cfg_max_files)},
    {"Maximum number of Subdirectories",
     {'S', 18, 1}, {4, -20, 15, 6}, {1, 3, 2, 2}, limit(cfg_max_subdirs)},
    {"Maximum number of Disks", {'D', 18, 1}, {5, -20, 15, 6}, {2, 4, 3, 3}, limit(cfg_max_disks)},
    {"Allocate Memory and display status",
     {'M', 9, 1}, {7, -20}, {3, 5, 4, 4}, command(CMD_SET_LIMITS, &cmd_codes[LIMITS_CHECK_AND_SHOW])},
    {"Longest allowed Comment",
     {'C', 16, 1}, {9, -20, 17, 4}, {4, 6, 5, 5}, bounded(max_comment, LONGEST_COMMENT)},
    {"Longest allowed category",
     {'L', 0, 1}, {10, -20, 19, 2}, {5, 7, 6, 6}, bounded(max_category, LONGEST_NEW_CATEGORY)},
    {"Return to primary configuration menu",
     {'R', 0, 1}, {12, -20}, {6, 7, 7, 7}, leave_after(CMD_SET_LIMITS, &cmd_codes[LIMITS_CHECK]), LAST},
};

// Headings count as positions, at 1 and 9 on the left and at 13 and 21 on the right, so partners
// are 12 apart: 2 faces 14 in row 4, and 10 faces 22 in row 13. Quit and ^Q share a command and
// differ in parameter, 0 against 1, as do the two ways of renaming, 1 against 0. Remove disks and
// ^R are different commands.
menu_item main_menu[] = {
    title("Morvalis Main Menu", -9, {-36, 0, 36, 16}, 3),
    heading("Major functions", 3, -34),
    {"Add or label disks", {'A', 0, 1}, {4, -32}, {1, 3, 2, 14}, submenu(indexing_menu)},
    {"^F quick find",
     {ctrl('F'), 0, 2}, {5, -32}, {2, 4, 3, 15}, command(CMD_FIND_FILES, &cmd_codes[LIST_QUICK_FIND])},
    {"Print and other output menu", {'P', 0, 1}, {6, -32}, {3, 5, 4, 16}, submenu(listing_menu)},
    {"Write database to disk", {'W', 0, 1}, {7, -32}, {4, 6, 5, 17}, command(CMD_SAVE_DATABASE)},
    {"Display statistics", {'D', 0, 1}, {8, -32}, {5, 7, 6, 18}, command(CMD_STATISTICS)},
    {"^D - list directory",
     {ctrl('D'), 0, 2}, {9, -32}, {6, 8, 7, 19}, command(CMD_LIST_DIRECTORY)},
    {"ABout Morvalis", {'B', 1, 1}, {10, -32}, {7, 10, 8, 20}, command(CMD_ABOUT)},
    heading("Configuration", 12, -34),
    {"Get or merge database",
     {'G', 0, 1}, {13, -32}, {8, 11, 10, 22}, command(CMD_LOAD_DATABASE, &cmd_codes[LOAD_DATABASE])},
    {"^G get database and CNF file",
     {ctrl('G'), 0, 2}, {14, -32}, {10, 12, 11, 23}, command(CMD_LOAD_DATABASE, &cmd_codes[LOAD_CONFIG_AND_DATABASE])},
    {"Change cOnfiguration info", {'O', 8, 1}, {15, -32}, {11, 12, 12, 24}, submenu(config_menu)},
    heading("Database maintenance", 3, 4),
    {"Add/modify Comments",
     {'C', 11, 1}, {4, 6}, {13, 15, 2, 14}, command(CMD_ADD_COMMENTS, &cmd_codes[0])},
    {"Import comments", {'I', 0, 1}, {5, 6}, {14, 16, 3, 15}, command(CMD_IMPORT)},
    {"ReName a disk in database",
     {'N', 2, 1}, {6, 6}, {15, 17, 4, 16}, command(CMD_RENAME_DISK, &cmd_codes[1])},
    {"^N rename with mixed case",
     {ctrl('N'), 0, 2}, {7, 6}, {16, 18, 5, 17}, command(CMD_RENAME_DISK, &cmd_codes[0])},
    {"Remove disks", {'R', 0, 1}, {8, 6}, {17, 19, 6, 18}, command(CMD_REMOVE_DISKS)},
    {"^R remove all disks",
     {ctrl('R'), 0, 2}, {9, 6}, {18, 20, 7, 19}, command(CMD_CLEAR_DATABASE)},
    {"Purge duplicate Volumes",
     {'V', 16, 1}, {10, 6}, {19, 22, 8, 20}, command(CMD_PURGE_DUPLICATES)},
    heading("Terminate/suspend", 12, 4),
    {"Push to DOS", {'S', 10, 1}, {13, 6}, {20, 23, 10, 22}, command(CMD_SHELL)},
    {"Quit", {'Q', 0, 1}, {14, 6}, {22, 24, 11, 23}, command(CMD_QUIT, &cmd_codes[0])},
    {"^Q quick quit",
     {ctrl('Q'), 0, 2}, {15, 6}, {23, 24, 12, 24}, command(CMD_QUIT, &cmd_codes[1]), LAST},
};
// clang-format on
