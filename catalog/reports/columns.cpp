#include "catalog/reports/columns.h"

#include "catalog/model/settings.h"
#include "catalog/query/diskselect.h"
#include "catalog/query/sort.h"
#include "catalog/reports/covers.h"
#include "catalog/reports/listing.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "catalog/reports/pages.h"
#include "catalog/reports/printdef.h"
#include "catalog/reports/printjob.h"
#include "catalog/reports/textgrid.h"
#include "console/editor.h"
#include "console/messages.h"

namespace {

constexpr int COLUMN_GAP = 2;

// By kind, from DISK_COVERS on.
constexpr const char* kind_names[] = {"disk covers", "multi-column listing", "files not backed up",
                                      "duplicate files", "unique files"};

// The last answer is offered again.
int ncolumns = 2;

bool ask_columns(int kind) {
    put_prompt(std::string("How many columns for ") + kind_names[kind - DISK_COVERS] + ": ");
    put_int(ncolumns, -2, TO_PROMPT);
    move_or_blank(-2);
    // What is not a number gives the last count, with the bell; a number must fit.
    const std::int64_t answer = getnum(ncolumns, 2);
    if (esc_flag)
        return false;
    if (answer < 1 || answer > 99) {
        hit_any_key("The number of columns must be from 1 to 99");
        return false;
    }
    ncolumns = static_cast<int>(answer);
    return true;
}

// The title and the column headings, with the blank lines below each.
int list_header_lines() {
    if (!want_headers)
        return 0;
    return out_choice == OUT_SCREEN ? 2 : 2 + blank_between + blank_after;
}

std::string page_title(int kind) {
    if (kind == LIST_NOT_BACKED_UP)
        return " Files on " + std::string(disk_table[backup_disk].name) +
               " without current backups";
    return kind == LIST_DUPLICATES ? " Duplicate Files"
           : kind == LIST_UNIQUE   ? " Unique Files"
                                   : " File Listing";
}

bool choose_disks() {
    if (select_disks(false) != 0)
        return false;
    set_sort_keys(std::array<int, 1>{SORT_DISK});
    if (sort_options(SORT_ASK_MORE) != 0)
        return false;
    separate_namesakes();
    return true;
}

// The comment of the disk whose entries these are.
std::string_view disk_comment(count_t first, count_t end) {
    for (count_t position = first; position < end; ++position)
        if (const filerec& entry = file_table[selected_index(position)]; entry.is_disk_id())
            return entry.comment.view();
    return {};
}

// The routines that print return false when the job is not to go on.
struct column_printer {
    const int kind;
    const bool covers = kind == DISK_COVERS;
    int col_width = 0;
    int total_width = 0;
    int gap = 0;
    text_grid grid{};

    // Of the cover being printed.
    const volrec* disk = nullptr;
    std::string_view comment{};

    int page = 1;
    int header_lines = 0;
    int column = 0;
    int line = 0;       // the next free one in that column
    int lines_used = 0; // by the tallest column

    int column_length() const { return page_lines - header_lines; }

    // False, after saying why, when the columns do not fit.
    bool lay_out() {
        if (covers ? !set_cover_page() : !page_has_room(list_header_lines() + 1))
            return false;
        col_width = (page_width + COLUMN_GAP) / ncolumns - COLUMN_GAP;
        total_width = (col_width + COLUMN_GAP) * ncolumns - COLUMN_GAP;
        if (col_width < NAME_WIDTH) {
            hit_any_key("Columns too narrow");
            return false;
        }
        if (!grid.allocate(total_width, page_lines)) {
            hit_any_key("Not enough memory to format page");
            return false;
        }
        page_width = col_width;
        show_volume = print_volume && !covers;
        list_width();
        return true;
    }

    // False when the user cancelled or nothing is left to list.
    bool choose() {
        if (covers ? !choose_disks() : !choose_entries(kind))
            return false;
        // The keys that make groups: the first that the user gave.
        nsort = std::min(nsort, covers ? 2 : 1);
        gap = choose_gap(sort_keys[nsort - 1], kind != LIST_NOT_BACKED_UP);
        return !esc_flag;
    }

    std::string column_headings() const {
        const std::string heading = pad_to(column_header(), col_width).append(COLUMN_GAP, ' ');
        std::string text;
        for (int i = 0; i < ncolumns; ++i)
            text += heading;
        return std::string(without_trailing_blanks(text));
    }

    void start_list_page() {
        const destination to = output_destination();
        // The printer was readied for the first page when the job began.
        if (to == TO_LIST && page == 1)
            put_text(std::string(opt_top_margin, '\n'), to);
        else if (to == TO_LIST)
            feed_to_next_page(page_lines, page);
        header_lines = 0;
        if (!want_headers)
            return;
        print_job_line(title_line(page_title(kind), page, total_width));
        blank_lines(header_lines, to, true);
        put_text(column_headings(), to);
        end_line();
        blank_lines(header_lines, to, false);
    }

    bool multi_header() {
        keep_together(covers ? printdef.cover_length : page_lines);
        if (!job_goes_on())
            return false;
        if (covers && page > 1 && out_choice == OUT_PRINTER && printdef.cover_advance.empty())
            wait_for_sheet();
        if (covers)
            header_lines = start_cover(*disk, comment, total_width);
        else
            start_list_page();
        ++page;
        grid.clear();
        column = line = lines_used = 0;
        return true;
    }

    bool multi_page() {
        // The empty rest of a sheet would only push its text off the screen.
        const int lines = out_choice == OUT_SCREEN && !covers ? lines_used : column_length();
        for (int index = 0; index < lines; ++index) {
            if (covers)
                boxed_line(grid.line(index), total_width);
            else
                print_job_line(grid.line(index));
            if (!job_goes_on())
                return false;
        }
        if (covers)
            end_cover(total_width);
        return true;
    }

    bool next_column() {
        line = 0;
        return ++column < ncolumns || (multi_page() && multi_header());
    }

    // Moves line_text into the column; what is taller than a whole column is cut to it.
    void place_entry() {
        std::string_view rest = line_text;
        for (int indent = 0; line < column_length(); indent = wrap_indent) {
            const std::size_t end = rest.find(CODE_WRAP);
            grid.put(line++, column * (col_width + COLUMN_GAP) + indent, col_width - indent,
                     rest.substr(0, end));
            if (end == rest.npos)
                break;
            rest.remove_prefix(end + 1);
        }
        lines_used = std::max(lines_used, line);
    }

    bool print_entries(count_t first, count_t end) {
        // The page starts with its first entry, so that a disk with nothing but its .ID entry
        // gets no cover.
        bool started = false;
        count_t previous = NO_INDEX;
        for (count_t position = first; position < end; ++position) {
            load_entry(position);
            if (covers && cur_rec->is_disk_id())
                continue;
            if (!std::exchange(started, true) && !multi_header())
                return false;
            const int lines = list_line();
            if (gap > 0 && key_changed(previous, cur_index))
                line += gap;
            if (line > 0 && line + lines > column_length() && !next_column())
                return false;
            place_entry();
            previous = cur_index;
        }
        return !started || multi_page();
    }

    void print_covers() {
        for (count_t first = 0, end = 0; first < nsel; first = end) {
            end = end_of_disk(first);
            disk = &disk_of(file_table[selected_index(first)]);
            comment = disk_comment(first, end);
            if (!print_entries(first, end))
                return;
        }
    }

    void print() {
        const std::string_view init = covers ? printdef.prn_cover_init : printdef.prn_init;
        if (!start_job(want_headers ? init : ""))
            return;
        if (covers)
            print_covers();
        else
            print_entries(0, nsel);
        end_job(want_headers ? printdef.prn_deinit : "");
    }
};

} // namespace

void multi_column(int kind) {
    if (kind < DISK_COVERS || kind > LIST_UNIQUE || no_files() || read_printdef(false) != 0 ||
        !ask_columns(kind) || !choose_output(false, false, false, opt_left_margin))
        return;
    // The output is opened last, so that giving up at any question leaves the file as it was.
    if (column_printer printer{kind}; printer.lay_out() && printer.choose())
        printer.print();
}

void dub_menu() {
    next_msgline();
    put_prompt("\fD\tuplicate, \fU\tnique or not \fB\tacked up: ");
    const int key = get_answer();
    if (key == 'D' || key == 'U' || key == 'B')
        multi_column(key == 'D' ? LIST_DUPLICATES : key == 'U' ? LIST_UNIQUE : LIST_NOT_BACKED_UP);
}
