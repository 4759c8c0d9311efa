/*
 * Lets the user edit the `colors` table in place: set_colors holds a row and a column, and a key
 * either moves that selection or cycles the chosen value. The whole screen is then drawn again
 * after apply_colors, so the screen itself is the preview. A row is an index into the list from
 * slots_shown, not a slot number, and has to be translated before `colors` is touched. Changes
 * take effect at once, and leaving by Enter or Esc keeps them.
 */
#include "console/colorscreen.h"

#include "console/display.h"
#include "console/keyboard.h"
#include "console/menu.h"
#include "console/messages.h"

#include <vector>

namespace {

constexpr const char* kind_names[] = {"none", "bold", "blink", "bold+blink"};
constexpr const char* colour_names[] = {"black", "red",     "green", "yellow",
                                        "blue",  "magenta", "cyan",  "white"};
constexpr const char* slot_labels[COLOR_SLOTS] = {
    "  Normal text  ", "  Highlights   ", "  Status info  ", "  Selector bar ", "  Border color "};

constexpr int FIRST_ROW = 9;
constexpr int CELL_WIDTH = 10;
constexpr int CELL_STEP = 12;

int cell_column(int column) {
    return centre_col - 9 + CELL_STEP * column;
}

// The border's background is not offered; this limit holds both for drawing a row and for moving
// in it.
int last_column(int slot) {
    return slot == COLOR_BORDER ? COLOR_FOREGROUND : COLOR_BACKGROUND;
}

const char* value_name(int slot, int column) {
    return (column == COLOR_KIND ? kind_names : colour_names)[color_of(slot, column)];
}

// The mask makes the value wrap both ways, which needs a maximum one below a power of two. With 7,
// going up from 7 gives 8 & 7 = 0, and going down from 0 gives 7, as the sum is unsigned.
void cycle(int slot, int column, int step) {
    colors[color_index(slot, column)] = (color_of(slot, column) + step) & colour_max[column];
}

// Row 3 is the selector bar under direct video, but the border under SCR_DOS, which has no bar.
std::vector<int> slots_shown() {
    std::vector<int> slots = {COLOR_NORMAL, COLOR_HILITE, COLOR_STATUS};
    if (scr_type != SCR_DOS)
        slots.push_back(COLOR_BAR);
    if (scr_type != SCR_MDA)
        slots.push_back(COLOR_BORDER);
    return slots;
}

void color_row(int slot) {
    set_color(slot == COLOR_BORDER ? COLOR_NORMAL : slot);
    // The label's 15 characters and the four blanks lead from centre_col - 28 to centre_col - 9,
    // where cell_column puts column 0.
    put_right(centre_col - 28, slot_labels[slot]);
    put_text("    ");
    set_color(COLOR_NORMAL);
    for (int column = COLOR_KIND; column <= last_column(slot); ++column)
        put_field(column == COLOR_BACKGROUND ? CELL_WIDTH : CELL_STEP, value_name(slot, column));
    newline();
}

// All of it, because the heading too is to show a change of the normal colour.
void draw(const std::vector<int>& slots) {
    colors[color_index(COLOR_BORDER, COLOR_KIND)] &= KIND_BOLD; // a border cannot blink
    apply_colors(false);
    set_color(COLOR_NORMAL);
    clr_screen();
    put_right(centre_col - 8, "Color Selection\n\n");
    put_right(centre_col - 32, "Use + and - keys to cycle forward and backward through colors,\n");
    put_right(centre_col - 34,
              "cursor arrow keys to select which item is to be changed, and ENTER\n");
    put_right(centre_col - 36,
              "when done.  On a monochrome system, blue on black will give underline.\n");
    gotoxy(cell_column(COLOR_KIND), FIRST_ROW - 2);
    put_text("Attribute   Foreground  Background\n\n");
    for (const int slot : slots)
        color_row(slot);
    menu_box(-29, 6, 27, FIRST_ROW + static_cast<int>(slots.size()));
}

} // namespace

void set_colors() {
    set_display(last_method);
    const std::vector<int> slots = slots_shown();
    int row = 0;
    int column = COLOR_KIND;
    // A move off the table is dropped whole: Down from the background column to the border's row
    // does nothing, since the border has no such column.
    const auto move_to = [&](int new_row, int new_column) {
        if (new_row >= 0 && new_row < std::ssize(slots) && new_column >= 0 &&
            new_column <= last_column(slots[new_row])) {
            row = new_row;
            column = new_column;
        }
    };
    for (;;) {
        draw(slots);
        mark_choice(cell_column(column), FIRST_ROW + row, CELL_WIDTH,
                    value_name(slots[row], column), true);
        switch (getkey()) {
        case KEY_ENTER:
        case KEY_ESC:
            gotoxy(0, 14);
            return;
        case ' ':
        case '+':
            cycle(slots[row], column, 1);
            break;
        case '-':
            cycle(slots[row], column, -1);
            break;
        case KEY_HOME:
            move_to(0, COLOR_KIND);
            break;
        case KEY_UP:
            move_to(row - 1, column);
            break;
        case KEY_DOWN:
            move_to(row + 1, column);
            break;
        case KEY_LEFT:
            move_to(row, column - 1);
            break;
        case KEY_RIGHT:
            move_to(row, column + 1);
            break;
        default:
            beep();
        }
    }
}
