/*
 * Shows the disk names in columns, a page at a time, and lets the user move, mark and sort until W
 * or A ends it. pick_volumes reads the keys and handle turns each into a new cursor place,
 * redrawing what changes. The result is left in the caller's order and marks, which are changed as
 * the keys come, even if the user then aborts.
 */
#include "utilities/halvedb/pick.h"

#include "catalog/query/quicksort.h"
#include "catalog/query/sort.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"

#include <numeric>

namespace {

constexpr count_t COLUMN_WIDTH = LABEL_LENGTH + 2;
constexpr int SORT_PROMPT_ROWS = 6;

int ask_sort_option() {
    for (;;) {
        // Drawn afresh on each round, since an option above VOL_BY_NUMBER is asked for again.
        clear_lines(scr_rows - SORT_PROMPT_ROWS, scr_rows - 1);
        put_hilite("\nEnter sort option, 0 = volume name\n"
                   "                   1 = decreasing free space\n"
                   "                   2 = date indexed, most recent first\n"
                   "                   3 = numeric volume name: 0");
        move_or_blank(-1);
        if (const auto option = getnum(VOL_BY_NAME, 1); option <= VOL_BY_NUMBER)
            return static_cast<int>(option);
    }
}

// A place is a position on the page, counted down each column in turn.
struct pick_screen {
    // Disk numbers in the order shown. marks goes by disk number instead, so a mark stays with its
    // disk through a sort.
    std::span<count_t> order;
    std::span<std::uint8_t> marks;

    // The bottom row is left for the key help. page_size is computed from rows, so rows must be
    // declared first; 80 columns, a COLUMN_WIDTH of 13 and 24 rows would give 6 * 24 = 144 places.
    const count_t rows = scr_rows - 1;
    const count_t page_size = scr_cols / COLUMN_WIDTH * rows;
    count_t top = 0;
    count_t cursor = 0;

    count_t on_page() const {
        return std::min(page_size, static_cast<count_t>(order.size()) - top);
    }

    void go_to(count_t place) const {
        gotoxy(static_cast<int>(place / rows * COLUMN_WIDTH), static_cast<int>(place % rows));
    }

    void show_name(count_t place) const {
        const count_t disk = order[top + place];
        go_to(place);
        set_color(marks[disk] ? COLOR_HILITE : COLOR_NORMAL);
        put_field(LABEL_LENGTH, disk_table[disk].name);
        set_color(COLOR_NORMAL);
    }

    void show_volumes(count_t first) {
        // Must be a multiple of page_size, as paging moves by whole pages.
        top = first;
        clr_screen();
        for (count_t place = 0; place < on_page(); ++place)
            show_name(place);
        hit_any_key(
            "space - toggle mark, arrows or PgUp/PgDn - move, S - sort, W - write, A - abort",
            MSG_BOTTOM | MSG_NOTICE);
    }

    void sort(int option) {
        put_prompt("Sorting...");
        show_progress();
        // vol_compare takes no option, so the choice has to be set before the sort.
        vol_sort = option;
        std::iota(order.begin(), order.end(), 0);
        qsort(order.data(), static_cast<count_t>(order.size()), vol_compare);
        // The cursor keeps its place. That is still on the page, because the first page is at
        // least as full as any other.
        show_volumes(0);
    }

    // Where the key takes the cursor, after doing whatever else it does. There must be a disk.
    count_t handle(int key) {
        const count_t last = on_page() - 1;
        const count_t row = cursor % rows;
        const count_t column_top = cursor - row;
        const count_t column_end = std::min(column_top + rows - 1, last);
        // The last place on the page in the cursor's row. With 24 rows and 50 names, last is 49;
        // from place 5 this gives 49 - 44 % 24 = 29, as the third column ends at row 1.
        const count_t row_end = last - (last - row) % rows;
        switch (key) {
        case KEY_HOME:
            return 0;
        case KEY_END:
            return column_end;
        case KEY_UP:
            return row > 0 ? cursor - 1 : column_end;
        case KEY_DOWN:
            return cursor < column_end ? cursor + 1 : column_top;
        case KEY_LEFT:
            return cursor >= rows ? cursor - rows : row_end;
        case KEY_RIGHT:
            return cursor < row_end ? cursor + rows : row;
        case KEY_CTRL_LEFT:
            return row;
        case KEY_CTRL_RIGHT:
            return row_end;
        case KEY_CTRL_END:
            return last;
        case KEY_PGUP:
            if (top > 0)
                show_volumes(top - page_size);
            return 0;
        case KEY_PGDN:
            // A further page is shown only if it has a disk on it. After that, last describes the
            // old page, so the cursor goes to 0.
            if (top + page_size >= order.size())
                return last;
            show_volumes(top + page_size);
            return 0;
        case ' ':
            // Flips between 0 and 1, then moves on, from the last place back to the first of the
            // same page.
            marks[order[top + cursor]] ^= 1;
            show_name(cursor);
            return cursor < last ? cursor + 1 : 0;
        }
        return cursor;
    }
};

} // namespace

bool pick_volumes(std::span<count_t> order, std::span<std::uint8_t> marks) {
    pick_screen screen{order, marks};
    // Fills order from scratch, so only its size matters on entry.
    screen.sort(VOL_BY_NAME);
    for (;;) {
        screen.go_to(screen.cursor);
        const int key = upper_key(getkey());
        if (key == 'W' || key == 'A')
            return key == 'W';
        // S, W and A work on an empty list too; the other keys need a disk under the cursor.
        if (key == 'S')
            screen.sort(ask_sort_option());
        else if (!order.empty())
            screen.cursor = screen.handle(key);
    }
}
