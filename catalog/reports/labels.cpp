#include "catalog/reports/labels.h"

#include "catalog/model/settings.h"
#include "catalog/query/diskselect.h"
#include "catalog/query/sort.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "catalog/reports/printdef.h"
#include "catalog/reports/printjob.h"
#include "catalog/reports/textgrid.h"
#include "console/messages.h"
#include "console/workbuf.h"

#include <vector>

namespace {

// The disk, its contents and an empty line.
constexpr int HEAD_LINES = 3;

// From the top down; those that reach the footer or the end of the label are not printed.
using label_lines = std::vector<std::string>;

bool has_footer() {
    return !printdef.label_id.view().empty() && printdef.label_print_len > HEAD_LINES;
}

// The lines above the footer and the empty line before it.
int usable_lines() {
    return printdef.label_print_len - (has_footer() ? 2 : 0);
}

bool has_room(const label_lines& label) {
    return std::ssize(label) < usable_lines();
}

// False, after saying why, when the definition describes no label that can be printed.
bool check_label_shape() {
    const int least_width =
        usable_lines() > HEAD_LINES ? NAME_WIDTH + size_width() + 2 : LABEL_LENGTH;
    const auto too_small = [](const char* field, int value, int least) {
        if (value < least)
            hit_any_key(
                work_format("The %s in the printer definition must be at least %d", field, least));
        return value < least;
    };
    if (too_small("label columns", printdef.label_columns, 1) ||
        too_small("label printable length", printdef.label_print_len, 1) ||
        too_small("label width", printdef.label_width, least_width))
        return false;
    if (printdef.label_margin < opt_paper_width)
        return true;
    hit_any_key("The label margin in the printer definition is wider than the paper");
    return false;
}

// A size that is cut would read as another size, so the name gives way to it.
std::string file_line(const filerec& entry) {
    const std::string size = format_count(size_width(), entry.size);
    const std::string name = disarmed(format_name(entry.name, entry.ext, NAME_COLUMNS));
    return name.substr(0, printdef.label_width - size.size() - 1) + ' ' + size + "  " +
           format_date(entry.date);
}

// For the disk whose entries stand at these positions of sel_list.
label_lines disk_label(count_t first, count_t end) {
    const volrec& disk = disk_of(file_table[selected_index(first)]);
    label_lines label = {space_line(disk, " "), contents_line(disk), ""};
    for (count_t position = first; position < end && has_room(label); ++position)
        if (const filerec& entry = file_table[selected_index(position)];
            entry.is_id() && entry.comment)
            label.push_back(disarmed(entry.comment.view()));
    if (label.size() > HEAD_LINES)
        label.emplace_back();
    for (count_t position = first; position < end && has_room(label); ++position)
        if (const filerec& entry = file_table[selected_index(position)]; !entry.is_id())
            label.push_back(file_line(entry));
    return label;
}

label_lines sample_label() {
    const std::string date = date_style == DATE_MONTH_NAME ? "01-Jan-80" : "01/01/80";
    label_lines label = {"MORVALISSMP   360K, 123K free", date + "  222 files, 2 subdirs", ""};
    if (has_room(label))
        label.insert(label.end(), {"Comment about this disk", ""});
    while (has_room(label))
        label.push_back("Filename Ext   123456  " + date);
    return label;
}

// The labels that stand side by side on the sheet.
struct label_row {
    const int pitch = printdef.label_width + printdef.label_sep;
    text_grid grid{};
    int filled = 0;

    // False when memory is short.
    bool allocate() {
        return grid.allocate(pitch * printdef.label_columns, printdef.label_print_len);
    }

    void put(int line, std::string_view text) {
        grid.put(line, filled * pitch, printdef.label_width, text);
    }

    // Prints the row when that fills it.
    void add(const label_lines& label) {
        for (int line = 0; line < usable_lines() && line < std::ssize(label); ++line)
            put(line, label[line]);
        if (has_footer())
            put(printdef.label_print_len - 1, disarmed(printdef.label_id.view()));
        if (++filled == printdef.label_columns)
            flush_labels();
    }

    void flush_labels() {
        keep_together(printdef.label_print_len);
        for (int line = 0; line < printdef.label_print_len; ++line)
            print_job_line(grid.line(line));
        for (int line = printdef.label_print_len; line < printdef.label_length; ++line)
            skip_line();
        grid.clear();
        filled = 0;
    }
};

void print_samples(label_row& row) {
    for (;;) {
        // The user has to see the sample on paper before answering again.
        if (out_stream && !out_stream.flush())
            return;
        put_text("Do you want to print an alignment record? ");
        const bool wanted = yes_no(DEFAULT_YES);
        clr_screen(output_destination());
        if (!wanted)
            return;
        for (int column = 0; column < printdef.label_columns; ++column)
            row.add(sample_label());
    }
}

void print_disks(label_row& row) {
    for (count_t first = 0, end = 0; first < nsel && job_goes_on(); first = end) {
        end = end_of_disk(first);
        row.add(disk_label(first, end));
    }
    if (row.filled > 0 && job_goes_on())
        row.flush_labels();
}

} // namespace

void print_labels() {
    if (no_files() || read_printdef(false) != 0 || !check_label_shape())
        return;
    label_row row;
    if (!row.allocate()) {
        hit_any_key("Not enough memory to print labels", MSG_QUIET);
        return;
    }
    clr_screen();
    if (select_disks(printdef.label_print_len == 1) != 0 ||
        !choose_output(false, false, false, printdef.label_margin))
        return;
    set_sort_keys(std::array<int, 5>{SORT_DISK, -SORT_SIZE, SORT_NAME, SORT_EXT, SORT_SUBDIR});
    sort_options(SORT_KEYS_SET);
    separate_namesakes();
    if (!start_job(printdef.prn_label_init))
        return;
    print_samples(row);
    print_disks(row);
    end_job(printdef.prn_deinit);
}
