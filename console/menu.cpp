#include "console/menu.h"

#include "console/callbacks.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"

#include <span>

namespace {

// How an item came to be acted on, which decides whether the bar moves on afterwards.
enum class way { enter, space, hot_key, type_through };

void goto_label(const menu_item& item) {
    gotoxy(centre_col + item.place.column, item.place.row);
}

void goto_value(const menu_item& item) {
    gotoxy(centre_col + item.place.value_column, item.place.row);
}

void show_bar(const menu_item& item) {
    goto_label(item);
    attr_bar(item.label_width());
}

// The index may have come from a file.
void normalise_choice(const menu_target& target) {
    for (int i = 0; i <= *target.value; ++i)
        if (!*target.choices[i])
            *target.value = 0;
}

bool is_flag(item_type type) {
    return type == ITEM_FLAG || type == ITEM_INVERTED_FLAG;
}

bool moves_on(way how, item_type type) {
    if (how == way::space)
        return is_flag(type);
    if (how == way::hot_key)
        return is_flag(type) || (type >= ITEM_NUMBER && type <= ITEM_TEXT);
    return true;
}

bool edit_drive(const menu_target& target) {
    const char letter = static_cast<char>(get_answer(target.text[0]));
    if (!is_letter(letter))
        return false;
    target.text[0] = letter;
    if (target.wildcard)
        target.wildcard[0] = letter;
    return true;
}

bool edit_number(const menu_item& item) {
    const std::int64_t typed = getnum(*item.target.value, item.place.value_width, 0, 0xFFFF);
    if (!esc_flag && !num_error)
        *item.target.value = static_cast<word>(std::min<std::int64_t>(typed, item.target.maximum));
    return !num_error;
}

bool edit_limit(const menu_item& item) {
    std::uint32_t& limit = *item.target.limit;
    const std::int64_t typed = getnum(limit, item.place.value_width, 0, item.target.maximum);
    if (!esc_flag)
        limit = static_cast<std::uint32_t>(typed);
    return !num_error;
}

void edit_text(const menu_item& item) {
    const int width = item.place.value_width;
    std::string text = item.target.text;
    const unsigned flags = EDIT_MACROS | EDIT_BEEP | (text.empty() ? +EDIT_SHOWN : 0);
    text.resize(width + 1);
    edit_field(width, width, AT_CURSOR, 0, text.data(), flags);
    if (!esc_flag)
        text.copy(item.target.text, width + 1);
}

struct menu_runner {
    std::span<menu_item> rows;
    int current;
    int highlighted;
    bool bar_due = true;

    void draw() {
        clr_screen();
        paint();
        below_used = false;
    }

    // Clearing the whole screen would wipe a command's last messages before they can be read.
    void draw_above_messages() {
        const int next_message = msg_line;
        clear_lines(0, menu_bottom - 1);
        paint();
        msg_line = next_message;
    }

    void paint() {
        for (const menu_item& item : rows)
            menu_draw_item(item);
        const auto& box = rows[0].box;
        menu_box(box.left, box.top, box.right, box.bottom);
        scroll_top = std::min(menu_bottom, scr_rows - 1);
        menu_scrolled = false;
        menu_shown = bar_due = true;
    }

    void move_highlight() {
        if (highlighted != current)
            menu_draw_item(rows[highlighted]);
        highlighted = current;
    }

    void draw_bar() {
        move_highlight();
        menu_draw_item(rows[current]);
        show_bar(rows[current]);
        bar_due = false;
    }

    void move_to(int index) {
        if (index > 0 && index < std::ssize(rows) && rows[index].next.right != 0) {
            bar_due |= index != current;
            current = index;
        }
        rows[0].current = current;
    }

    // The first item that passes the test, or 0.
    template <class Test> int find(Test test) const {
        const auto found = std::find_if(rows.begin() + 1, rows.end(), test);
        return found == rows.end() ? 0 : static_cast<int>(found - rows.begin());
    }

    // False when the menu is to be left.
    bool act(int index, way how) {
        current = index;
        move_highlight();
        bar_due = true;
        const menu_item& item = rows[current];
        const menu_result result = menu_do(item);
        if (result == MENU_LEAVE)
            return false;
        if (result == MENU_ERROR) {
            beep();
            return true;
        }
        if (result == MENU_REDRAW)
            menu_shown = false;
        else if (menu_scrolled && scroll_top > 0)
            draw_above_messages();
        move_to(!opt_manual_menus && moves_on(how, item.target.type) ? item.next.down : current);
        return true;
    }

    int row_reached_by(int key) const {
        const auto& next = rows[current].next;
        switch (key) {
        case KEY_HOME:
            return find([](const menu_item& item) { return item.next.right != 0; });
        case KEY_END:
            return static_cast<int>(rows.size()) - 1;
        case KEY_UP:
            return next.up;
        case KEY_DOWN:
            return next.down;
        case KEY_LEFT:
            return next.left;
        case KEY_RIGHT:
            return next.right;
        }
        return current;
    }

    // False when the menu is to be left.
    bool handle(int key) {
        if (key == KEY_RESIZED) {
            // What the last command said stays, where it still fits.
            draw_above_messages();
            return true;
        }
        if (is_extended(key)) {
            move_to(row_reached_by(key));
            return true;
        }
        if (key == KEY_ENTER || key == ' ')
            return act(current, key == ' ' ? way::space : way::enter);
        if (key == KEY_ESC) {
            const int exit =
                find([](const menu_item& item) { return item.target.type == ITEM_RETURN; });
            return exit && act(exit, way::space);
        }
        if (const int hot =
                find([&](const menu_item& item) { return item.hot.key == upper_key(key); }))
            return act(hot, way::hot_key);
        if (rows[current].target.type < ITEM_FLAG) {
            unget_key(key);
            return act(current, way::type_through);
        }
        beep();
        return true;
    }
};

void draw_value(const menu_item& item) {
    const menu_target& target = item.target;
    const int width = item.place.value_width;
    switch (target.type) {
    case ITEM_DRIVE:
        put_field(width > 1 ? 2 : 1, {target.text, 1});
        break;
    case ITEM_DRIVE_HILITE:
        put_field_hilite(2, {target.text, 1});
        break;
    case ITEM_NUMBER:
    case ITEM_BOUNDED_NUMBER:
        put_long(*target.value, width, TO_SCREEN);
        break;
    case ITEM_LIMIT:
        put_long(*target.limit, width, TO_SCREEN);
        break;
    case ITEM_TEXT:
        put_field(width, *target.text ? target.text : "(none)");
        break;
    case ITEM_FLAG:
    case ITEM_INVERTED_FLAG:
        put_text((*target.value != 0) == (target.type == ITEM_FLAG) ? "YES" : " NO");
        break;
    case ITEM_CYCLE:
        normalise_choice(target);
        put_field(width, target.choices[*target.value]);
        break;
    default:
        break;
    }
}

void box_line(int column, int row, char left, char right, int width) {
    gotoxy(column, row);
    put_field(width, left + std::string(width - 2, '\xCD') + right);
}

} // namespace

void menu_run(menu_item* menu, bool idle) {
    std::size_t count = 1;
    while (!menu[count - 1].last)
        ++count;
    menu_runner runner{{menu, count}, menu->current, menu->current};
    menu_shown = false;
    do {
        if (!menu_shown)
            runner.draw();
        if (idle)
            menu_idle();
        if (runner.bar_due)
            runner.draw_bar();
    } while (runner.handle(getkey_or_resized()));
}

menu_result menu_do(const menu_item& item) {
    const menu_target& target = item.target;
    show_bar(item);
    goto_value(item);
    switch (target.type) {
    case ITEM_DRIVE:
    case ITEM_DRIVE_HILITE:
        if (!edit_drive(target))
            return MENU_ERROR;
        break;
    case ITEM_NUMBER:
    case ITEM_BOUNDED_NUMBER:
        if (!edit_number(item))
            return MENU_ERROR;
        break;
    case ITEM_LIMIT:
        if (!edit_limit(item))
            return MENU_ERROR;
        break;
    case ITEM_TEXT:
        edit_text(item);
        break;
    case ITEM_SPECLIST:
        edit_speclist(*target.list, true);
        return MENU_REDRAW;
    case ITEM_FLAG:
    case ITEM_INVERTED_FLAG:
        *target.value = !*target.value;
        break;
    case ITEM_CYCLE:
        normalise_choice(target);
        ++*target.value;
        break;
    case ITEM_SUBMENU:
        menu_run(target.submenu, false);
        return MENU_REDRAW;
    case ITEM_RETURN:
        return target.command && do_action(*target.command, target.parameter) == 1 ? MENU_STAY
                                                                                   : MENU_LEAVE;
    case ITEM_COMMAND:
        menu_clear();
        gotoxy(0, menu_bottom);
        do_action(*target.command, target.parameter);
        below_used = true;
        return MENU_STAY;
    case ITEM_HEADING:
        return MENU_STAY;
    default:
        put_text("Undefined case in menu_do");
        return MENU_LEAVE;
    }
    menu_draw_item(item);
    return MENU_STAY;
}

void menu_draw_item(const menu_item& item) {
    const int rest = item.hot.start + item.hot.count;
    goto_label(item);
    put_field(item.hot.start, item.label);
    put_field_hilite(item.hot.count, item.label.substr(item.hot.start));
    put_field(item.label_width() - rest, item.label.substr(rest));
    if (item.target.type == ITEM_HEADING)
        return;
    goto_value(item);
    draw_value(item);
}

void menu_clear() {
    if (!menu_shown) {
        clr_screen();
    } else if (below_used) {
        clear_lines(menu_bottom, scr_rows - 1);
        msg_line = menu_bottom;
    }
    below_used = false;
}

void menu_box(int left, int top, int right, int bottom) {
    const bool boxed = scr_type != SCR_DOS;
    msg_line = menu_bottom = bottom + (boxed ? 2 : 1);
    if (!boxed)
        return;

    const int width = right - left + 1;
    const int column = centre_col + left;
    const auto shadow = [&] {
        if (width < scr_cols)
            attr_hide(2);
    };
    box_line(column, top, '\xC9', '\xBB', width);
    for (int row = top + 1; row < bottom; ++row) {
        for (const int edge : {left, right}) {
            gotoxy(centre_col + edge, row);
            put_char('\xBA');
        }
        shadow();
    }
    box_line(column, bottom, '\xC8', '\xBC', width);
    shadow();
    if (bottom + 1 < scr_rows) {
        gotoxy(column + 2, bottom + 1);
        attr_hide(std::min(width, scr_cols - 2));
    }
}

void mark_choice(int column, int row, int width, std::string_view text, bool on) {
    if (scr_type == SCR_DOS) {
        gotoxy(column + static_cast<int>(text.size()), row);
        put_char(on ? '<' : ' ');
    }
    gotoxy(column, row);
    if (on)
        attr_bar(width);
    else
        attr_normal(width);
}
