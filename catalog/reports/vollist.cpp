/*
 * Prints the catalogued disks as a listing or as export records. vollist fills one volume_list:
 * first the order, then the cut to duplicates, which compares neighbours in that order, then the
 * pointers to the .ID entries. Once open_output has succeeded, write settles the column widths and
 * hands write_pages the order together with three bound methods, so header, line and export all
 * read the same struct. The sort order is kept in the global vol_sort and outlasts the call.
 */
#include "catalog/reports/vollist.h"

#include "catalog/model/settings.h"
#include "catalog/query/quicksort.h"
#include "catalog/query/sort.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "catalog/reports/pages.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

// False for Esc.
bool ask_order() {
    for (;;) {
        print_line("\nAvailable sorting options:\n"
                   "   \f0\t - volume name\n"
                   "   \f1\t - free space\n"
                   "   \f2\t - date indexed\n"
                   "   \f3\t - number in label\n"
                   "   \fU\t - unsorted\n");
        prompt_strings({"Enter sort option 0,1,2,3,U or ", "ESC", ": "});
        const int key = get_answer();
        if (key == KEY_ESC)
            return false;
        // The digits 0 to 3 give their own value, and the letter U gives 'U' - '0' = 37, to be
        // matched by VOL_UNSORTED. Esc has been dealt with by then, so Esc at the first prompt
        // leaves the earlier order in vol_sort.
        vol_sort = key - '0';
        if ((vol_sort >= VOL_BY_NAME && vol_sort <= VOL_BY_NUMBER) || vol_sort == VOL_UNSORTED)
            return true;
        hit_any_key("Invalid sort option", MSG_NO_WAIT);
    }
}

// Wide enough for a blank in front of the number.
int width_for(std::uint32_t number) {
    // Width 0 asks for the bare digits and separators: 1,234,567 is 9 characters long and gives
    // 10.
    return static_cast<int>(format_count(0, number).size()) + 1;
}

// A hard disk's figures, with thousands separators, take more than these.
constexpr int USUAL_FREE_WIDTH = 11;
constexpr int USUAL_TOTAL_WIDTH = 13;
constexpr int USUAL_FILES_WIDTH = 9;

struct volume_list {
    const bool duplicates_only;
    // Indexes into disk_table, of which the first `listed` count. Read them through disk_at,
    // because an entry may carry PAGE_MARK; sort and keep_duplicates run before printing and use
    // the entries as they are.
    heap_array<count_t> order{};
    count_t listed = 0;
    bool with_texts = false;
    // For each disk, the .ID entry with its comment and category, if those are wanted.
    heap_array<const filerec*> id_entries{};
    int free_width = USUAL_FREE_WIDTH;
    int total_width = USUAL_TOTAL_WIDTH;
    int files_width = USUAL_FILES_WIDTH;

    // False when memory is short.
    bool allocate() { return order.allocate(ndisks) && id_entries.allocate(ndisks); }

    count_t disk_at(count_t position) const { return order[position] & ~PAGE_MARK; }

    void sort() {
        for (listed = 0; listed < ndisks; ++listed)
            order[listed] = listed;
        if (vol_sort != VOL_UNSORTED)
            qsort(order.data(), listed, vol_compare);
    }

    // Packs the disks whose name equals a neighbour's at the front of `order`. Equal names have to
    // be adjacent, so the list must have been sorted by name. The names A, B, B, C leave B, B and
    // listed = 2. Working in place is possible because `listed` does not pass `at`.
    void keep_duplicates() {
        listed = 0;
        bool as_previous = false;
        for (count_t at = 0; at < ndisks; ++at) {
            const bool as_next = at + 1 < ndisks && disk_table[order[at]].name.compare(
                                                        disk_table[order[at + 1]].name) == 0;
            // The exchange stands to the left of || so that it runs for each disk. On the right it
            // would be skipped while as_next is true, and the last disk of a group would be
            // dropped.
            if (std::exchange(as_previous, as_next) || as_next)
                order[listed++] = order[at];
        }
    }

    void ask_for_texts() {
        put_prompt("Print volume comments and categories? ");
        with_texts = yes_no(DEFAULT_NO);
        // With the answer no, the loop ends before its first step. A later .ID entry of the same
        // disk replaces an earlier one.
        for (count_t index = 0; with_texts && index < nfiles; ++index)
            if (const filerec& entry = file_table[index];
                entry.is_disk_id() && (entry.comment || entry.category))
                id_entries[entry.disk_index()] = &entry;
    }

    // The widths start at the usual ones and can only grow. vollist_header relies on this: it
    // subtracts the usual width, and a negative difference would become a huge string length.
    void widen_columns() {
        for (count_t position = 0; position < listed; ++position) {
            const volrec& disk = disk_table[disk_at(position)];
            free_width = std::max(free_width, width_for(disk.free));
            total_width = std::max(total_width, width_for(disk.total));
            files_width = std::max(files_width, width_for(disk.files));
        }
    }

    void vollist_header(destination to, int& page, int& count) const {
        page_header(count, page, duplicates_only ? " Duplicate Volume Listing" : " Volume Listing",
                    to);
        if (!want_headers)
            return;
        // Each caption moves right with the end of its widened column.
        const auto wider = [](int width, int usual) { return std::string(width - usual, ' '); };
        // A free_width of 14 puts 14 - 11 = 3 blanks in front of "bytes free".
        print_line("  Volume     " + wider(free_width, USUAL_FREE_WIDTH) + "bytes free   " +
                       wider(total_width, USUAL_TOTAL_WIDTH) + "bytes total   " +
                       wider(files_width, USUAL_FILES_WIDTH) +
                       "files   subdirs   indexed   bootable",
                   to);
        blank_lines(count, to, false);
    }

    // Leaves the disk's own line in line_text and returns how many lines the entry takes: 1, plus
    // what wrap_text makes of the two .ID texts.
    int build_line(count_t position) const {
        const volrec& disk = disk_table[disk_at(position)];
        // Right-aligned in 9 columns: 12 gets 7 blanks in front, and a number too long for that
        // still gets one.
        const std::string subdirs = std::to_string(disk.subdirs);
        line_text = disk.name;
        line_text.append(format_count(free_width, disk.free))
            .append(format_count(total_width, disk.total))
            .append(format_count(files_width, disk.files))
            .append(std::max<int>(9 - std::ssize(subdirs), 1), ' ')
            .append(subdirs)
            .append("    ")
            .append(format_date(disk.indexed))
            .append(date_style == DATE_MONTH_NAME ? 5 : 6, ' ') += disk.bootable;
        disarm(line_text);

        const filerec* id = id_entries[disk_at(position)];
        if (!id)
            return 1;
        const auto [first, second] = text_order(*id);
        int lines = wrap_text(first.text, text_delim, true, text_newline, true, width_text, 0);
        lines += wrap_text(second.text, 0, true, text_newline, true, 0, lines);
        return 1 + lines;
    }

    // A record has 9 fields: the name, four numbers, three date parts and the bootable flag. The
    // two texts make it 11. The lambdas put the separator in front of their field, so the name
    // goes in without one.
    void export_disk(count_t position) const {
        const volrec& disk = disk_table[disk_at(position)];
        std::string line;
        const auto add = [&](std::string_view text) {
            append_export_field(line += export_sep, text, quote_all && !text.empty());
        };
        const auto add_plain = [&](std::string_view text) {
            append_export_field(line += export_sep, text, false);
        };
        append_export_field(line, disk.name, true);
        for (const std::uint32_t number : {disk.free, disk.total, disk.files, disk.subdirs})
            add_plain(std::to_string(number));
        // Splits the date into the variables that date_parts points to, whose order comes from
        // set_date_order.
        set_date_parts(disk.indexed);
        for (const int* part : date_parts)
            add_plain(std::to_string(*part));
        add_plain({&disk.bootable, 1});
        // If texts were asked for, a disk without an .ID entry gets two empty fields, which keeps
        // the number of fields the same from record to record.
        if (const filerec* id = id_entries[disk_at(position)])
            for (const listed_text& text : text_order(*id))
                add(text.text);
        else if (with_texts)
            line.append(2, export_sep);
        put_field(static_cast<int>(line.size()), line, TO_LIST);
    }

    void write() {
        widen_columns();
        write_pages({
            .order = {order.data(), listed},
            .header = std::bind_front(&volume_list::vollist_header, this),
            .build_line = std::bind_front(&volume_list::build_line, this),
            .export_line = std::bind_front(&volume_list::export_disk, this),
        });
    }
};

} // namespace

void vollist(int mode) {
    below_used = true;
    // The quick modes take vol_sort as it stands, so a caller that wants the duplicates has to set
    // it to VOL_BY_NAME first.
    const bool quick = mode != VOLUMES_FULL;
    if (no_disks() || (!quick && !ask_order()))
        return;
    volume_list list{.duplicates_only = mode == VOLUMES_DUPLICATE};
    if (!list.allocate()) {
        hit_any_key("Out of memory in routine vollist");
        return;
    }
    list.sort();
    if (list.duplicates_only) {
        put_prompt("\nChecking for duplicate volume names");
        list.keep_duplicates();
    }
    if (list.listed == 0) {
        put_prompt("\nNo duplicated volume names found");
        wait_menu_key();
        return;
    }
    if (!quick)
        list.ask_for_texts();
    if (open_output(quick, true, true) != 0)
        return;
    list.write();
    close_output();
}

void quick_vollist() {
    vol_sort = VOL_BY_NAME;
    vollist(VOLUMES_QUICK);
}
