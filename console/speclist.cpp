/*
 * Keeps singly linked lists of file-name patterns and lets the user edit them, line by line or in
 * a grid. Each round of edit_speclist has edit_cell read one text and the key that ended it, and a
 * key handler then stores the text and picks the next cell. Deleting in the grid only blanks a
 * node, so the cells after it keep their numbers until pack_list unlinks it. Line mode builds a
 * new list and gives up the old one once the first new entry is in place.
 */
#include "console/speclist.h"

#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

constexpr int GRID_ROWS = 20;
constexpr int GRID_COLUMNS = 5;
// Twelve characters of text leave three blanks between columns, and the fifth column starts at 60.
constexpr int CELL_WIDTH = 15;

using spec_text = fixed_text<12>;

spec_text text_of(const spec_node& node) {
    return {format_name(node.name, node.ext, NAME_DOTTED)};
}

// The cells run down one column after another; the one after the last entry is where a new entry
// is typed. A list too long for the grid scrolls sideways.
struct list_editor {
    // Refers to the caller's own head pointer, so a changed head reaches the caller at once.
    spec_node*& list;
    bool full_screen = false;
    bool replacing = false; // line mode: the list is still the one that was given
    int index = 0;
    int first_column = 0;
    spec_text text{};

    int count() const { return count_list(list); }
    // Null while the given list is still to be replaced, so that a typed line starts a new list
    // instead of overwriting an old entry.
    spec_node* current() const { return replacing ? nullptr : find_list(index, list); }
    int screen_column() const { return CELL_WIDTH * (index / GRID_ROWS - first_column); }

    void show_grid() {
        full_screen = true;
        replacing = false;
        index = count();
        // Puts the cell for a new entry into view: with 120 entries it lies in column 6, so
        // columns 2 to 6 are shown.
        first_column = std::max(index / GRID_ROWS - (GRID_COLUMNS - 1), 0);
        draw_speclist(list, first_column);
    }

    void scroll_to_cursor() {
        const int column = index / GRID_ROWS;
        // Scrolls no further than needed: with columns 2 to 6 in view, a cursor in column 7 gives
        // 3, and one in column 1 gives 1.
        const int first = std::clamp(first_column, column - (GRID_COLUMNS - 1), column);
        if (std::exchange(first_column, first) != first)
            draw_speclist(list, first_column);
    }

    int edit_cell() {
        constexpr int WIDTH = spec_text::capacity;
        unsigned flags = EDIT_MACROS | EDIT_UPPER;
        text = "";
        if (!full_screen) {
            put_prompt("Filespec:");
            get_curpos();
            return edit_field(WIDTH, WIDTH, 10, cur_row, text.data(), flags);
        }
        scroll_to_cursor();
        // The text stays empty for a deleted entry, so leaving the cell without typing does not
        // bring the entry back.
        if (const spec_node* node = current(); node && node->deleted())
            flags |= EDIT_SHOWN;
        else if (node)
            text = text_of(*node);
        return edit_field(WIDTH, WIDTH, screen_column(), index % GRID_ROWS, text.data(),
                          flags | EDIT_EDGE_KEYS);
    }

    // Stores the typed text and moves on to the next cell.
    void get_list() {
        // An empty text changes nothing and does not advance the index; clearing a cell is
        // therefore no way to delete its entry.
        if (text.empty())
            return;
        if (spec_node* node = current())
            split_spec(text, node->name, node->ext);
        else if (!append_typed())
            return;
        ++index;
    }

    bool append_typed() {
        spec_node typed;
        split_spec(text, typed.name, typed.ext);
        // A node with both parts empty would count as deleted, so it is never appended.
        if (typed.deleted())
            return false;
        // The first line typed in line mode goes into a separate list. The given one is freed only
        // after that has worked, so a failed allocation leaves it whole.
        spec_node* head = replacing ? nullptr : list;
        if (!append_spec(head, typed.name, typed.ext)) {
            hit_any_key("Out of memory in get_list", MSG_BOTTOM);
            esc_flag = true;
            return false;
        }
        if (std::exchange(replacing, false))
            free_list(list);
        // Needed in two cases: free_list has just set the variable to null, or the list was empty
        // and the new node is its head.
        list = head;
        return true;
    }

    void delete_entry() {
        if (spec_node* node = current()) {
            node->name = "";
            node->ext = "";
            gotoxy(screen_column(), index % GRID_ROWS);
            put_field(spec_text::capacity, "(deleted)");
        }
    }

    // Where a key leads from a cell; the cell itself for a key that is not a move.
    int cell_after(int key, int cell) const {
        const int end = count();
        const int row = cell % GRID_ROWS;
        const int top = cell - row;
        // The last entry in this row, not counting the cell for a new one: with 47 entries, row 3
        // gives 3 + 43 / 20 * 20 = 43, and row 10 gives 30.
        const int last_in_row = end > row ? row + (end - 1 - row) / GRID_ROWS * GRID_ROWS : row;
        switch (key) {
        case KEY_HOME:
            return 0;
        case KEY_END:
            return end;
        case KEY_UP:
            // Wraps within the column, down to the new-entry cell if the column is not full: with
            // 47 entries, cell 40 leads to 47.
            return row > 0 ? cell - 1 : std::min(top + GRID_ROWS - 1, end);
        case KEY_DOWN:
            return row < GRID_ROWS - 1 && cell < end ? cell + 1 : top;
        case KEY_LEFT:
            return top > 0 ? cell - GRID_ROWS : last_in_row;
        case KEY_RIGHT:
            return cell + GRID_ROWS <= end ? cell + GRID_ROWS : row;
        case KEY_CTRL_LEFT:
            return row;
        case KEY_CTRL_RIGHT:
            return last_in_row;
        }
        beep();
        return cell;
    }

    // False when the key ends the edit.
    bool handle_grid_key(int key) {
        // Both keys discard what was typed in the current cell. After freeing, the list is null,
        // which pack_list hands back unchanged.
        if (key == ctrl('A') || key == ctrl('R')) {
            if (key == ctrl('A'))
                free_list(list);
            list = pack_list(list);
            show_grid();
        } else if (key == ctrl('E')) {
            delete_entry();
        } else {
            // get_list advances the index, so a move is reckoned from the cell as it was. The
            // count is taken afterwards: text typed in the new-entry cell 47 makes 48 entries, and
            // the down key then reaches cell 48.
            const int cell = index;
            get_list();
            if (key != KEY_ENTER && key != KEY_TAB && key != KEY_F10)
                index = cell_after(key, cell);
        }
        return key != KEY_F10;
    }

    void handle_line_key(int key) {
        if (key != KEY_ENTER && key != KEY_TAB) {
            beep();
            carriage_return();
            return;
        }
        get_list();
        // Tab before any line is stored keeps the given list, because show_grid ends the
        // replacing. The 100th entry, which fills the grid's five columns, switches over by
        // itself.
        if (key == KEY_TAB || index == GRID_ROWS * GRID_COLUMNS)
            show_grid();
    }
};

} // namespace

spec_node* edit_speclist(spec_node*& list, bool full_screen) {
    list_editor editor{list};
    if (full_screen) {
        editor.show_grid();
    } else {
        editor.replacing = true;
        put_prompt("Hit TAB to edit filespec's in full-screen display\n");
    }

    // A flag left set from earlier would end the edit before the first key.
    esc_flag = false;
    while (!esc_flag) {
        const int key = editor.edit_cell();
        if (key == KEY_ESC)
            break;
        if (editor.full_screen) {
            if (!editor.handle_grid_key(key))
                break;
        } else if (key == KEY_ENTER && editor.text.empty()) {
            // With no line stored the given list is untouched, and null tells the caller so.
            return editor.replacing ? nullptr : list;
        } else {
            editor.handle_line_key(key);
        }
    }
    clr_screen();
    list = pack_list(list);
    return editor.replacing ? nullptr : list;
}

void draw_speclist(const spec_node* list, int first_column) {
    clr_screen();
    // Cells scrolled off to the left get negative numbers: from column 2 on, counting starts at
    // -40 and the first 40 nodes are passed over.
    for (int cell = -first_column * GRID_ROWS; list && cell < GRID_ROWS * GRID_COLUMNS;
         ++cell, list = list->next) {
        if (cell < 0)
            continue;
        gotoxy(CELL_WIDTH * (cell / GRID_ROWS), cell % GRID_ROWS);
        put_field(spec_text::capacity, text_of(*list));
    }
    gotoxy(0, scr_rows - 1);
    put_text("^R - \fR\tedraw,  ^A - delete \fA\tll, ^E - delete \fE\tntry, F10 - done");
}

bool append_spec(spec_node*& list, std::string_view name, std::string_view ext) {
    spec_node** link = &list;
    // Following the links rather than the nodes lets an empty list take the same path, with the
    // head as the link to fill.
    while (*link)
        link = &(*link)->next;
    *link = heap_new<spec_node>();
    // On failure the link holds null as before, so the list is unchanged.
    if (*link)
        **link = {name, ext};
    return *link;
}

bool match_list(const spec_node* list, const file_name& name, const file_ext& ext) {
    // Name and extension must both match within one entry. A deleted entry matches only where both
    // are empty.
    for (; list; list = list->next)
        if (match_pattern(list->name.c_str(), name.c_str()) &&
            match_pattern(list->ext.c_str(), ext.c_str()))
            return true;
    return false;
}

int count_list(const spec_node* list) {
    int count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

spec_node* find_list(int n, spec_node* list) {
    if (n < 0)
        hit_any_key("find_list called with n < 0");
    for (; list && n > 0; --n)
        list = list->next;
    return list;
}

void free_list(spec_node*& list) {
    while (list)
        heap_delete(std::exchange(list, list->next));
}

spec_node* pack_list(spec_node* list) {
    // After a removal the link stays where it is, since it now leads to the next node, which may
    // be deleted too.
    for (spec_node** link = &list; *link;) {
        if (spec_node* node = *link; node->deleted()) {
            *link = node->next;
            heap_delete(node);
        } else {
            link = &node->next;
        }
    }
    return list;
}

spec_node* realloc_list(spec_node* list) {
    // A node for which there is no new block stays where it is.
    for (spec_node** link = &list; *link; link = &(*link)->next) {
        // The copy takes over the next pointer, so only the link leading here has to change.
        // Pointers to the old nodes are invalid afterwards.
        if (spec_node* moved = heap_new<spec_node>()) {
            *moved = **link;
            heap_delete(std::exchange(*link, moved));
        }
    }
    return list;
}
