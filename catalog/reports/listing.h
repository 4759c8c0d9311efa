// The file listing in one column.
#pragma once

enum listing_kind {
    LIST_FIND,
    LIST_QUICK_FIND,
    LIST_TEXT_SEARCH,
    LIST_SELECT_AND_SORT,
    LIST_NOT_BACKED_UP,
    LIST_DUPLICATES,
    LIST_UNIQUE,
};

// The menu command.
void find_files(int kind);
void file_listing(int kind);

// Asks what a listing of this kind is to hold and leaves that in sel_list, in order. False when the
// user cancelled or nothing is left to list.
bool choose_entries(int kind);
// The number of blank lines between the groups that this sort key makes.
int choose_gap(int key, bool may_ask);
