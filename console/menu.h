// The menu engine. A menu is a static table whose row 0 is its title.
#pragma once

#include "console/speclist.h"
#include "platform/host.h"

enum item_type : std::uint8_t {
    ITEM_DRIVE,
    ITEM_DRIVE_HILITE,
    ITEM_NUMBER,
    ITEM_BOUNDED_NUMBER,
    ITEM_LIMIT,
    ITEM_TEXT,
    ITEM_SPECLIST,
    ITEM_FLAG,
    ITEM_INVERTED_FLAG,
    ITEM_CYCLE,
    ITEM_SUBMENU,
    ITEM_RETURN,
    ITEM_COMMAND,
    ITEM_HEADING,
};

struct menu_item;

// What an item edits or runs; which members count depends on its type.
struct menu_target {
    item_type type = ITEM_HEADING;
    word* value = nullptr;                // numbers, flags and cycles
    std::uint32_t* limit = nullptr;       // ITEM_LIMIT
    std::uint32_t maximum = 0xFFFF;       // caps an ITEM_BOUNDED_NUMBER; more is no ITEM_LIMIT
    const char* const* choices = nullptr; // ITEM_CYCLE; an empty text ends them
    char* text = nullptr;                 // ITEM_TEXT, or the root text of a drive
    char* wildcard = nullptr;             // the search text of a drive
    spec_node** list = nullptr;
    menu_item* submenu = nullptr;
    const word* command = nullptr; // ITEM_COMMAND, and optionally ITEM_RETURN
    const word* parameter = nullptr;
};

// Columns are offsets from the centre of the screen.
struct menu_item {
    std::string_view label;
    struct {
        char key = 0;  // upper case, or a control character
        int start = 0; // the highlighted characters of the label
        int count = 0;
    } hot{};
    struct {
        int row = 0;
        int column = 0;
        int value_column = 0;
        int value_width = 0;
    } place{};
    // Row numbers; an item whose right neighbour is 0 cannot be selected.
    struct {
        int up = 0;
        int down = 0;
        int left = 0;
        int right = 0;
    } next{};
    menu_target target{};
    bool last = false;

    // Row 0 only.
    struct {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    } box{};
    int current = 0; // where the bar was left

    int label_width() const { return static_cast<int>(label.size()); }
};

enum menu_result { MENU_STAY, MENU_LEAVE, MENU_REDRAW, MENU_ERROR };

// With `idle`, menu_idle runs before every key.
void menu_run(menu_item* menu, bool idle);
menu_result menu_do(const menu_item& item);
void menu_draw_item(const menu_item& item);
// Clears what the last command left below the menu.
void menu_clear();
void menu_box(int left, int top, int right, int bottom);
// Puts the selector bar on a text in a table of choices, or takes it off, and leaves the cursor
// there. The DOS method has no bar, and points at the text from behind instead.
void mark_choice(int column, int row, int width, std::string_view text, bool on);
