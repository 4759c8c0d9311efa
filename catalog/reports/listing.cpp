#include "catalog/reports/listing.h"

#include "catalog/model/settings.h"
#include "catalog/model/today.h"
#include "catalog/query/copies.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

void write_blank_lines(int count, destination to) {
    for (int i = 0; i < count; ++i)
        newline(to);
}

std::string list_title(int kind) {
    if (kind == LIST_NOT_BACKED_UP)
        return std::string(" Unbacked up files on ").append(disk_table[backup_disk].name);
    return kind == LIST_DUPLICATES ? " Duplicate File Listing"
           : kind == LIST_UNIQUE   ? " Unique File Listing"
                                   : " File Listing";
}

std::string column_header() {
    std::string text = "  File name ";
    if (print_dup)
        text += ' ';
    if (print_size)
        text += thousands_sep ? "      Size" : "    Size";
    if (print_date)
        text += !print_time     ? "   Updated"
                : print_seconds ? "     Last updated   "
                                : "    Last updated ";
    if (print_date && date_style == DATE_MONTH_NAME)
        text += ' ';
    if (show_volume)
        text += "  Disk volume";
    if (print_subdir)
        text += " Subdirectory";
    return text;
}

void feed_to_next_page(int count, int page) {
    int lines = 0;
    if (out_choice == OUT_PRINTER && opt_page_pause) {
        out_stream.flush();
        ready_printer();
    } else if (page > 1 && opt_form_feeds) {
        put_char('\f', TO_LIST);
    } else if (page > 1) {
        lines = std::max(opt_paper_length - opt_top_margin - count, 0);
    }
    write_blank_lines(lines + opt_top_margin, TO_LIST);
}

// False when the user cancelled or nothing is left to list.
bool choose_entries(int kind) {
    nsel_opts = 1;
    sel_opts[0] = kind == LIST_TEXT_SEARCH ? SEL_SEARCH : SEL_NAMES;
    sort_keys[0] = SORT_NONE;
    const bool asks_options = kind != LIST_QUICK_FIND && kind != LIST_TEXT_SEARCH;
    if (kind == LIST_NOT_BACKED_UP
            ? check_backups()
            : select_files(asks_options ? SELECT_WITH_DIALOG : SELECT_OPTIONS_SET))
        return false;
    if (kind == LIST_DUPLICATES || kind == LIST_UNIQUE)
        dup_criteria(kind == LIST_DUPLICATES);
    return nsel != 0 && (kind != LIST_SELECT_AND_SORT || sort_options(SORT_ASK) == 0);
}

int choose_gap(int kind) {
    const int key = sort_keys[0];
    if (export_out || key == SORT_NONE)
        return 0;
    const int usual = (key >= SORT_EXT && key <= SORT_SUBDIR) || key == SORT_CATEGORY;
    if (out_choice == OUT_SCREEN || kind >= LIST_NOT_BACKED_UP)
        return usual;
    put_prompt("How many blank lines do you want when first sort key changes? ");
    move_or_blank(-put_int(usual, 0, TO_PROMPT));
    return static_cast<int>(getnum(usual, 2, 0, 99));
}

struct lister {
    const int kind;
    const int gap;
    const destination to = output_destination();
    int page = 1;
    int count = 0;
    bool first_line = true; // no entry on this page yet

    void start_page(count_t position) {
        sel_list[position] |= PAGE_MARK;
        list_header(to, kind, page, count);
        first_line = true;
    }

    bool aborted() const {
        if (!break_flag)
            return false;
        put_prompt("Abort printing (Y/N)? ");
        if (yes_no(NO_DEFAULT))
            return true;
        break_flag = false;
        gotoxy(0, count, to);
        clr_eol(to);
        return false;
    }

    // Output without headers has no pages.
    bool fits(int lines) const { return !want_headers || count + lines <= page_lines; }

    // False, with nothing written, when the entry belongs on the next page.
    bool write_entry() {
        if (export_out) {
            export_line();
        } else {
            // An entry taller than a page has to be printed some time.
            const int lines = list_line();
            if (!first_line && !fits(lines))
                return false;
            count += lines;
            move_or_blank(left_margin, to);
            put_text(without_trailing_blanks(line_text), to);
        }
        newline(to);
        first_line = false;
        return true;
    }

    void run() {
        start_page(0);
        for (count_t position = 0; !out_stream.failed();) {
            const bool at_end = position == nsel;
            if (!at_end) {
                load_entry(position);
                if (gap > 0 && !first_line && key_changed(prev_index, cur_index))
                    for (int line = 0; line < gap && fits(1); ++line, ++count)
                        newline(to);
                if (aborted())
                    return;
                if (write_entry()) {
                    ++position;
                    poll_keys();
                    continue;
                }
            }
            if (to == TO_SCREEN ? pager_prompt(position, page, at_end, sel_list.data()) : at_end)
                return;
            start_page(position);
        }
    }
};

} // namespace

void find_files(int kind) {
    if (no_files() || kind < LIST_FIND || kind > LIST_UNIQUE)
        return;
    skip_id_entries = kind >= LIST_NOT_BACKED_UP;
    file_listing(kind);
    skip_id_entries = false;
}

void file_listing(int kind) {
    if (!choose_entries(kind) || open_output(kind < LIST_SELECT_AND_SORT, true, true) != 0)
        return;
    list_selection(kind, choose_gap(kind));
    close_output();
}

void list_selection(int kind, int gap) {
    show_volume = print_volume;
    nsort = 1; // only the first key makes groups
    list_width();
    lister{kind, gap}.run();
}

void page_header(int& count, int& page, std::string_view title, destination to) {
    clr_screen(to);
    if (want_headers) {
        if (to == TO_LIST)
            feed_to_next_page(count, page);
        date_day = today_day;
        date_month = today_month;
        date_year = today_year % 100;
        const std::string text = upper_case(base_name(db_name)).append(title) + ' ' + format_date();
        const std::string number = " page " + std::to_string(page);
        move_or_blank(left_margin, to);
        put_field(page_width - static_cast<int>(number.size()), text, to);
        print_line(number, to);
    }
    count = 0;
    if (want_headers)
        blank_lines(count, to, true);
    ++page;
}

void blank_lines(int& count, destination to, bool between_headers) {
    ++count;
    if (to != TO_LIST)
        return;
    const int lines = between_headers ? blank_between : blank_after;
    write_blank_lines(lines, to);
    count += lines;
    if (between_headers)
        move_or_blank(left_margin, to);
}

void list_header(destination to, int kind, int& page, int& count) {
    page_header(count, page, list_title(kind), to);
    if (!want_headers)
        return;
    print_line(column_header().substr(0, page_width), to);
    blank_lines(count, to, false);
}

bool pager_prompt(count_t& position, int& page, bool at_end, const count_t* list) {
    const bool on_first_page = page < 3;
    if (at_end && on_first_page) {
        wait_menu_key();
        return true;
    }
    const std::string back = opt_swap_pages ? "PgDn" : "PgUp";
    const std::string forward = opt_swap_pages ? "PgUp" : "PgDn";
    gotoxy(0, scr_rows - 1);
    put_hilite((at_end          ? "---End: " + back
                : on_first_page ? "---Top: " + forward
                                : "---" + back + '/' + forward) +
               " or Q for menu---");

    for (;;) {
        const int key = upper_key(getkey());
        if (key == KEY_ESC || key == 'Q')
            return true;
        if (key == KEY_PGDN && !at_end)
            return false;
        if (key == KEY_HOME) {
            position = 0;
            page = 1;
            return false;
        }
        if (key == KEY_PGUP && !on_first_page) {
            // Back over the start of this page to the start of the one before.
            for (int marks = 0; marks < 2 && position > 0;)
                marks += (list[--position] & PAGE_MARK) != 0;
            page -= 2;
            return false;
        }
    }
}
