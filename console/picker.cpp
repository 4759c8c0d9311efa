#include "console/picker.h"

#include "console/callbacks.h"
#include "console/critical.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/menu.h"
#include "console/messages.h"
#include "console/text.h"
#include "platform/codepage.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/search.h"

namespace {

constexpr int CELL_WIDTH = 15;
constexpr int BAR_WIDTH = 12;
constexpr std::string_view HEADING = "Files matching ";
constexpr std::string_view KEYS = "Space/enter - select, arrows or PgUp/PgDn - move cursor";

// A directory is a path without its last component here, and so may be empty or a drive alone.
std::string_view drive_part(std::string_view directory) {
    return directory.substr(0, directory.find(':') == 1 ? 2 : 0);
}

bool is_root(std::string_view directory) {
    directory.remove_prefix(drive_part(directory).size());
    return directory == "\\" || directory == "/";
}

// Where a relative path has no more levels to take off, it is first written out from the root.
std::string parent_of(const std::string& directory) {
    const std::string drive(drive_part(directory));
    std::string parent = directory;
    if (parent != drive)
        parent.pop_back();
    const std::string_view last = base_name(parent);
    if (last == "..")
        return directory + "..\\";
    parent.resize(parent.size() - last.size());
    if (parent != drive)
        return parent;
    const auto current = dos_true_directory(drive);
    return drive + (current ? current->substr(drive_part(*current).size()) : "..\\");
}

// Entries fill one column of a page before the next; the subdirectories come first.
struct picker_screen {
    std::string directory;
    std::string pattern;
    std::vector<std::string> names{};
    int subdirs = 0;
    int current = 0;

    int rows = scr_rows - 2;
    int page = scr_cols / CELL_WIDTH * rows;

    int count() const { return static_cast<int>(names.size()); }
    int page_start() const { return current - current % page; }
    int page_end() const { return std::min(page_start() + page, count()); }
    std::string caption(int entry) const {
        return entry < subdirs ? '[' + names[entry] + ']' : names[entry];
    }

    bool collect(const std::string& spec, unsigned attr) {
        crit_clear();
        const heap_text packed = filedirx(spec, attr, INDEX_COLLECT);
        if (!packed) {
            hit_any_key("Out of memory in selwin");
            return false;
        }
        for (const char* name = packed.get(); *name; name += std::strlen(name) + 1)
            names.emplace_back(name);
        return true;
    }

    // False when memory is short, or the user has pressed Esc before the list was complete.
    bool list() {
        stop_flag = false;
        break_flag = false;
        names.clear();
        if (!collect(directory + "*.*", ATTR_DIRECTORY))
            return false;
        // There has to be a way out of a directory that cannot be read.
        if (names.empty() && !is_root(directory))
            names.emplace_back("..");
        subdirs = count();
        if (!collect(directory + pattern, PLAIN_FILES))
            return false;
        current = subdirs < count() ? subdirs : 0;
        return !stop_flag;
    }

    // The page that holds the bar, as large as the screen is now.
    void selwin_draw() {
        set_color(COLOR_NORMAL);
        clr_screen();
        rows = scr_rows - 2;
        page = scr_cols / CELL_WIDTH * rows;
        for (int entry = page_start(); entry < page_end(); ++entry) {
            gotoxy(entry % page / rows * CELL_WIDTH, entry % rows);
            put_text(caption(entry));
        }
        const int room = scr_cols - 1 - static_cast<int>(HEADING.size());
        gotoxy(0, rows);
        put_text(HEADING);
        put_field(room, fit_end(directory + pattern, room));
        newline();
        put_text(KEYS);
    }

    // An alias does not tell catalogue-2023.dir from catalogue-2024.dir.
    void show_long_name() const {
        const int column = static_cast<int>(KEYS.size()) + 2;
        const int room = scr_cols - 1 - column;
        const std::string& name = names[current];
        const std::string path = name.find('~') != name.npos ? dos_long_name(directory + name) : "";
        gotoxy(column, rows + 1);
        put_field_hilite(room, fit_end(dos_spelling(base_name(path)), room));
    }

    void mark(bool on) const {
        mark_choice(current % page / rows * CELL_WIDTH, current % rows, BAR_WIDTH, caption(current),
                    on);
    }

    int entry_reached_by(int key) const {
        const int top = current - current % rows;
        const int bottom = std::min(top + rows, count()) - 1;
        const int leftmost = page_start() + current % rows;
        const int rightmost = leftmost + (page_end() - 1 - leftmost) / rows * rows;
        switch (key) {
        case KEY_HOME:
            return page_start();
        case KEY_UP:
            return current == top ? bottom : current - 1;
        case KEY_DOWN:
            return current == bottom ? top : current + 1;
        case KEY_LEFT:
            return current == leftmost ? rightmost : current - rows;
        case KEY_RIGHT:
            return current == rightmost ? leftmost : current + rows;
        case KEY_END:
            return bottom;
        case KEY_CTRL_LEFT:
            return leftmost;
        case KEY_CTRL_RIGHT:
            return rightmost;
        case KEY_CTRL_END:
            return page_end() - 1;
        case KEY_PGUP:
            return std::max(page_start() - page, 0);
        case KEY_PGDN:
            return std::min(page_start() + page, count() - 1);
        }
        beep();
        return current;
    }

    // Moves the bar until the entry under it is chosen; false for Esc. A resized screen gets the
    // page of the bar again.
    bool choose() {
        selwin_draw();
        if (names.empty()) {
            for (int key = 0; (key = getkey_or_resized()) != KEY_ESC;) {
                if (key == KEY_RESIZED)
                    selwin_draw();
                else
                    beep();
            }
            return false;
        }
        for (;;) {
            show_long_name();
            mark(true);
            const int key = getkey_or_resized();
            if (key == KEY_ESC || key == KEY_ENTER || key == ' ')
                return key != KEY_ESC;
            if (key == KEY_RESIZED) {
                selwin_draw();
                continue;
            }
            mark(false);
            const int shown = page_start();
            current = entry_reached_by(key);
            if (page_start() != shown)
                selwin_draw();
        }
    }

    bool pick(path_name& name) {
        for (bool listed = list(); listed && choose();) {
            clr_screen();
            const std::string path = directory + names[current];
            if (current < subdirs) {
                directory = names[current] == ".." ? parent_of(directory) : path + '\\';
                listed = list();
            } else if (path.size() > path_name::capacity) {
                report_long_name(path);
            } else {
                name = {path};
                return true;
            }
        }
        return false;
    }
};

} // namespace

void selwin(path_name& name) {
    const std::string_view path = name;
    const std::string_view base = base_name(path);
    picker_screen picker{std::string(path.substr(0, path.size() - base.size())), "*"};
    picker.pattern += base.substr(std::min(base.rfind('.'), base.size()));

    dos_disk_reset();
    const int bottom = menu_bottom;
    const int top = scroll_top;
    esc_flag = !picker.pick(name);
    // What the command says next goes below the menu's place, and stays when the menu is back.
    clr_screen();
    msg_line = menu_bottom = bottom;
    scroll_top = top;
    menu_scrolled = true;
    gotoxy(0, bottom);
}
