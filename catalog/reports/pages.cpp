/*
 * Drives a list through the open output page by page and, on the screen, lets the user move
 * between the pages. The run loop writes the gap and the item at a position, and starts a new page
 * with the item that did not fit. The start of a page is marked in the list's own order array, and
 * the pager walks back over those marks to find an earlier page. The output has to be chosen
 * beforehand, because the destination is taken from it once per listing.
 */
#include "catalog/reports/pages.h"

#include "catalog/model/settings.h"
#include "catalog/model/today.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

void write_blank_lines(int count, destination to) {
    for (int i = 0; i < count; ++i)
        newline(to);
}

struct page_writer {
    const paged_list& list;
    const destination to = output_destination();
    int page = 1;
    int count = 0;
    bool first_line = true; // no item on this page yet

    // The mark is set before the header and the item are written, so a routine of the list that
    // reads this entry finds PAGE_MARK in it. The header must leave count at the lines it used and
    // page one higher, as page_header does.
    void start_page(count_t position) {
        list.order[position] |= PAGE_MARK;
        list.header(to, page, count);
        first_line = true;
    }

    bool aborted() const {
        if (!break_flag)
            return false;
        put_prompt("Abort printing (Y/N)? ");
        if (yes_no(NO_DEFAULT))
            return true;
        // Left set, the flag would bring the question up again before the next item. The cursor
        // then returns to the row where that item belongs.
        break_flag = false;
        gotoxy(0, count, to);
        clr_eol(to);
        return false;
    }

    // Output without headers has no pages.
    bool fits(int lines) const { return !want_headers || count + lines <= page_lines; }

    // A gap is left out at the top of a page and cut short at its foot: with one line free and a
    // gap of two, one blank line is written.
    void write_gap(count_t position) {
        if (first_line || !list.gap_before)
            return;
        for (int left = list.gap_before(position); left > 0 && fits(1); --left, ++count)
            newline(to);
    }

    // False, with nothing written, when the item belongs on the next page.
    bool write_item(count_t position) {
        // Export lines are neither counted nor refused for lack of room, so an export runs through
        // to its end without a page break.
        if (export_out) {
            list.export_line(position);
        } else {
            // An item taller than a page has to be printed some time.
            const int lines = list.build_line(position);
            if (!first_line && !fits(lines))
                return false;
            count += lines;
            move_or_blank(left_margin, to);
            put_text(without_trailing_blanks(line_text), to);
        }
        // A page of the size the screen had before may have begun here.
        if (!first_line)
            list.order[position] &= ~PAGE_MARK;
        newline(to);
        first_line = false;
        return true;
    }

    // The form feeds between pages are sent ahead of the page that follows, so the last page needs
    // one of its own.
    void eject_last_page() const {
        if (want_headers && !opt_page_pause && opt_form_feeds)
            put_char('\f', to);
    }

    // A refused item leaves position unchanged, and the next page begins with it. Keys are polled
    // after each item so that a break is noticed before the next one.
    void run() {
        start_page(0);
        for (count_t position = 0; !out_stream.failed();) {
            const bool at_end = position == list.order.size();
            if (!at_end) {
                write_gap(position);
                if (aborted())
                    return;
                if (write_item(position)) {
                    ++position;
                    poll_keys();
                    continue;
                }
            }
            if (to == TO_LIST && at_end)
                return eject_last_page();
            // At the end of the list the pager returns false only after moving position back, so
            // the new page starts at an entry that exists.
            if (to == TO_SCREEN && pager_prompt(position, page, at_end, list.order.data()))
                return;
            start_page(position);
        }
    }
};

} // namespace

void write_pages(const paged_list& list) {
    page_writer{list}.run();
}

void page_header(int& count, int& page, std::string_view title, destination to) {
    clr_screen(to);
    fit_pages_to_screen();
    if (want_headers) {
        // This needs the line count of the page before and the number of the page about to start,
        // so it must come before count is cleared and page goes up.
        if (to == TO_LIST)
            feed_to_next_page(count, page);
        move_or_blank(left_margin, to);
        print_line(title_line(title, page, page_width), to);
    }
    count = 0;
    if (want_headers)
        blank_lines(count, to, true);
    ++page;
}

std::string title_line(std::string_view title, int page, int width) {
    const std::string number = " page " + std::to_string(page);
    const std::string text =
        upper_case(base_name(db_name)) + disarmed(title) + ' ' + format_date(today());
    // With a width of 80, " page 12" takes 8 characters and the text is padded to 72. The lower
    // limit of 0 keeps a very narrow page from giving a negative width.
    return pad_to(text, std::max<std::ptrdiff_t>(width - std::ssize(number), 0)) + number;
}

void feed_to_next_page(int count, int page) {
    int lines = 0;
    if (out_choice == OUT_PRINTER && opt_page_pause) {
        wait_for_sheet();
    } else if (page > 1 && opt_form_feeds) {
        put_char('\f', TO_LIST);
    } else if (page > 1) {
        // Without form feeds the rest of the sheet is filled with blank lines. For a paper length
        // of 66, a top margin of 3 and a count of 60 that is 3 lines, and the next sheet's margin
        // adds 3 more.
        lines = std::max(opt_paper_length - opt_top_margin - count, 0);
    }
    write_blank_lines(lines + opt_top_margin, TO_LIST);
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

bool pager_prompt(count_t& position, int& page, bool at_end, const count_t* list) {
    // Back over the start of this page, and of those before it. A resized screen gets this page
    // again, laid out afresh from its first entry.
    const auto back_over = [&](int pages) {
        // The step back comes before the test because position itself belongs to the page to come.
        // With pages starting at 0, 20 and 40 and position at 40, going back two ends at 0, and
        // page drops from 3 to 1.
        for (int marks = 0; marks < pages && position > 0;)
            marks += (list[--position] & PAGE_MARK) != 0;
        page -= pages;
        return false;
    };
    // The header has already raised page, so 2 means that the first page is on the screen.
    const bool on_first_page = page < 3;
    if (at_end && on_first_page) {
        if (wait_menu_key(true) != KEY_RESIZED)
            return true;
        return back_over(1);
    }
    const std::string back = opt_swap_pages ? "PgDn" : "PgUp";
    const std::string forward = opt_swap_pages ? "PgUp" : "PgDn";
    gotoxy(0, scr_rows - 1);
    put_hilite((at_end          ? "---End: " + back
                : on_first_page ? "---Top: " + forward
                                : "---" + back + '/' + forward) +
               " or Q for menu---");

    for (;;) {
        const int key = upper_key(getkey_or_resized());
        if (key == KEY_RESIZED)
            return back_over(1);
        if (key == KEY_ESC || key == 'Q')
            return true;
        if (key == KEY_PGDN && !at_end)
            return false;
        if (key == KEY_HOME) {
            position = 0;
            page = 1;
            return false;
        }
        if (key == KEY_PGUP && !on_first_page)
            return back_over(2);
    }
}
