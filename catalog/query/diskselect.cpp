/*
 * Picks disks by name, date indexed and size, and lists their entries in sel_list. The dialog
 * turns the typed option numbers into criteria held in the shared variable wanted; the selection
 * pass then tests the disk of each entry against them through disk_reject. The criteria are
 * cleared when the dialog ends, so a later direct call of select_by_disk filters by none. The last
 * two functions work on a filled sel_list and treat it as stretches of entries that share a disk.
 */
#include "catalog/query/diskselect.h"

#include "catalog/query/numlist.h"
#include "catalog/query/select.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"

namespace {

enum disk_option { ALL_DISKS, BY_NAME, BY_DATE, BY_SIZE, DISK_OPTIONS };
enum disk_size { SIZE_5_INCH, SIZE_3_INCH, SIZE_OTHER };

constexpr int LONGEST_OPTION_LIST = 19;

struct {
    std::array<bool, DISK_OPTIONS> on{};
    heap_text name;
    word earliest = 0;
    word latest = 0;
    disk_size size_class = SIZE_OTHER;
} wanted;

// The first row whose bound lies above the disk's total decides, so the rows must stay in
// ascending order. A total of 1200000 passes the first three bounds and falls below 1300000,
// giving SIZE_5_INCH; 3000000 or more matches no row.
disk_size size_class_of(const volrec& disk) {
    constexpr struct {
        std::uint32_t below;
        disk_size size;
    } classes[] = {
        {700000, SIZE_5_INCH},  {740000, SIZE_3_INCH},  {1100000, SIZE_OTHER},
        {1300000, SIZE_5_INCH}, {3000000, SIZE_3_INCH},
    };
    for (const auto& row : classes)
        if (disk.total < row.below)
            return row.size;
    return SIZE_OTHER;
}

// The ask_ routines return false when the selection is cancelled or an answer refused.

bool refuse(const char* message) {
    hit_any_key(message);
    return false;
}

bool ask_size_class() {
    put_prompt("\f3\t.5\", \f5\t.25\" or \fO\tther (3, 5, O): ");
    const int key = get_answer();
    // Esc cancels without a message, any other unknown key with one; both return false.
    if (key != '3' && key != '5' && key != 'O')
        return key != KEY_ESC && refuse("Don't recognize that size");
    wanted.size_class = key == '3' ? SIZE_3_INCH : key == '5' ? SIZE_5_INCH : SIZE_OTHER;
    return true;
}

bool ask_option(int option) {
    if (option < ALL_DISKS || option >= DISK_OPTIONS)
        return refuse(work_format("Illegal selection option %d", option));
    // Option 0 sets a switch that disk_reject does not test, so it neither filters nor cancels the
    // others: "0,1" still selects by name.
    wanted.on[option] = true;
    switch (option) {
    case BY_NAME:
        return get_selstr("Enter disk name: ", LABEL_LENGTH, true, wanted.name) == 0;
    case BY_DATE:
        get_date_range(wanted.earliest, wanted.latest);
        return !esc_flag;
    case BY_SIZE:
        return ask_size_class();
    }
    return true;
}

bool ask_options() {
    put_text("\nAvailable selection options (* and ? wildcards allowed in names):\n"
             "   1 - disk name\n"
             "   2 - date indexed\n"
             "   3 - disk size\n");
    prompt_strings(
        {"Enter list of selection options, 0 or RETURN for all disks, or ", "ESC", ":\n"});
    const heap_text typed = getname(LONGEST_OPTION_LIST, true);
    // RETURN alone leaves the criteria unset and goes on with all disks; Esc cancels.
    if (!typed)
        return !esc_flag;

    std::vector<int> options;
    for (const std::string& piece : split_list(typed.view())) {
        if (options.size() == DISK_OPTIONS)
            return refuse("Too many selection options");
        const auto option = list_number(piece);
        if (!option)
            return refuse(work_format("Error, bad selection option %s", piece.c_str()));
        options.push_back(*option);
    }
    // Something was typed but it held only separators, such as ", ,"; this is refused, not taken
    // as all disks.
    if (options.empty())
        what_prompt(0);
    // Asks for the details in the order typed and stops at the first option that is cancelled or
    // refused.
    return !options.empty() && std::ranges::all_of(options, ask_option);
}

bool run_selection(bool id_only) {
    put_text("Selecting...");
    show_progress();
    // The pass overwrites sel_list, so the earlier selection no longer holds, even if nothing
    // matches.
    sel_valid = false;
    select_by_disk(id_only);
    newline();
    if (nsel == 0)
        hit_any_key("No disks match selection criteria", MSG_QUIET);
    return nsel != 0;
}

count_t disk_at(count_t position) {
    return file_table[selected_index(position)].disk_index();
}

} // namespace

int select_disks(bool id_only) {
    const bool selected = ask_options() && run_selection(id_only);
    wanted = {};
    return selected ? 0 : 1;
}

void select_by_disk(bool id_only) {
    nsel = 0;
    for (count_t index = 0; index < nfiles; ++index)
        if (const filerec& entry = file_table[index];
            (!id_only || entry.is_id()) && !disk_reject(entry.disk_index()))
            sel_list[nsel++] = index;
}

bool disk_reject(count_t disk) {
    const volrec& volume = disk_table[disk];
    return (wanted.on[BY_NAME] && !match_pattern(wanted.name.get(), volume.name.c_str())) ||
           (wanted.on[BY_DATE] &&
            (volume.indexed < wanted.earliest || volume.indexed > wanted.latest)) ||
           (wanted.on[BY_SIZE] && size_class_of(volume) != wanted.size_class);
}

// Needs sel_list sorted by disk name, so that namesakes are neighbours. If disks 2 and 5 share a
// name and their entries alternate 2, 5, 2, 5, the stretch becomes 2, 2, 5, 5.
void separate_namesakes() {
    const auto disk_of_entry = [](count_t index) { return file_table[index].disk_index(); };
    for (count_t first = 0, end = 0; first < nsel; first = end) {
        const disk_name& name = disk_table[disk_at(first)].name;
        while (end < nsel && disk_table[disk_at(end)].name.compare(name) == 0)
            ++end;
        // If the first disk's entries already reach the end of the stretch, there is no namesake
        // to separate.
        if (end_of_disk(first) != end)
            std::ranges::stable_sort(sel_list.data() + first, sel_list.data() + end, {},
                                     disk_of_entry);
    }
}

// The position must be below nsel, since its entry is read before the loop tests the bound.
count_t end_of_disk(count_t position) {
    const count_t disk = disk_at(position);
    while (position < nsel && disk_at(position) == disk)
        ++position;
    return position;
}
