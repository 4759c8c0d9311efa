/*
 * Runs a one-column listing from the first question to the closed output. file_listing has
 * choose_entries fill sel_list, opens the output, settles the gap between groups and hands
 * write_pages the callbacks that produce headers and lines. The order matters: the output is not
 * opened until there is something to list, and choose_gap reads out_choice and export_out, which
 * open_output sets.
 */
#include "catalog/reports/listing.h"

#include "catalog/model/settings.h"
#include "catalog/query/copies.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "catalog/reports/pages.h"
#include "console/editor.h"
#include "console/messages.h"

namespace {

std::string list_title(int kind) {
    if (kind == LIST_NOT_BACKED_UP)
        return std::string(" Unbacked up files on ").append(disk_table[backup_disk].name);
    return kind == LIST_DUPLICATES ? " Duplicate File Listing"
           : kind == LIST_UNIQUE   ? " Unique File Listing"
                                   : " File Listing";
}

void list_header(destination to, int kind, int& page, int& count) {
    page_header(count, page, list_title(kind), to);
    if (!want_headers)
        return;
    print_line(column_header().substr(0, page_width), to);
    blank_lines(count, to, false);
}

// False when the user cancelled or nothing matched.
bool select_for(int kind) {
    if (kind == LIST_NOT_BACKED_UP)
        return check_backups() == 0;
    nsel_opts = 1;
    sel_opts[0] = kind == LIST_TEXT_SEARCH ? SEL_SEARCH : SEL_NAMES;
    const bool asks_options = kind != LIST_QUICK_FIND && kind != LIST_TEXT_SEARCH;
    return select_files(asks_options ? SELECT_WITH_DIALOG : SELECT_OPTIONS_SET) == 0;
}

void list_selection(int kind, int gap) {
    show_volume = print_volume;
    nsort = 1; // only the first key makes groups
    // Sets fixed_width, to which the lines of ID entries are padded, from the columns that are
    // switched on now.
    list_width();
    write_pages({
        .order = {sel_list.data(), nsel},
        .header = [=](destination to, int& page,
                      int& count) { list_header(to, kind, page, count); },
        .build_line =
            [](count_t position) {
                // list_line and export_line take the entry from cur_rec and prev_rec, so those
                // have to be set first.
                load_entry(position);
                return list_line();
            },
        .export_line =
            [](count_t position) {
                load_entry(position);
                export_line();
            },
        .gap_before =
            [=](count_t position) {
                return gap > 0 &&
                               key_changed(selected_index(position - 1), selected_index(position))
                           ? gap
                           : 0;
            },
    });
}

} // namespace

void find_files(int kind) {
    if (!no_files() && kind >= LIST_FIND && kind <= LIST_UNIQUE)
        file_listing(kind);
}

void file_listing(int kind) {
    // The kinds before LIST_SELECT_AND_SORT go to the screen without the question about the
    // destination.
    if (!choose_entries(kind) || open_output(kind < LIST_SELECT_AND_SORT, true, true) != 0)
        return;
    list_selection(kind, choose_gap(sort_keys[0], kind < LIST_NOT_BACKED_UP));
    close_output();
}

bool choose_entries(int kind) {
    // Without this a key left from an earlier listing could make groups here; for SORT_NONE
    // choose_gap returns 0.
    sort_keys[0] = SORT_NONE;
    skip_id_entries = kind >= LIST_NOT_BACKED_UP;
    const bool selected = select_for(kind);
    // Switched off before the result is looked at, so that a cancelled selection does not leave it
    // on for the next command.
    skip_id_entries = false;
    if (!selected)
        return false;
    if (kind == LIST_DUPLICATES || kind == LIST_UNIQUE)
        dup_criteria(kind == LIST_DUPLICATES);
    // nsel is tested first, so the user is not asked how to sort an empty selection.
    return nsel != 0 && (kind != LIST_SELECT_AND_SORT || sort_options(SORT_ASK) == 0);
}

int choose_gap(int key, bool may_ask) {
    if (export_out || key == SORT_NONE)
        return 0;
    // One blank line for the keys from SORT_EXT to SORT_SUBDIR and for SORT_CATEGORY, none for the
    // others. This is the result when the user is not asked, and the default when he is.
    const int usual = (key >= SORT_EXT && key <= SORT_SUBDIR) || key == SORT_CATEGORY;
    if (out_choice == OUT_SCREEN || !may_ask)
        return usual;
    put_prompt("How many blank lines do you want when first sort key changes? ");
    move_or_blank(-put_int(usual, 0, TO_PROMPT));
    return static_cast<int>(getnum(usual, 2, 0, 99));
}
