// The file listing: selection, pages and their headers, and the screen pager.
#pragma once

#include "catalog/model/tables.h"
#include "console/screen.h"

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
// Lists sel_list on the open output channel, with `gap` blank lines wherever the first sort key
// changes.
void list_selection(int kind, int gap);

// In these, `count` is the number of lines on the page and `page` the number of the next page.
void page_header(int& count, int& page, std::string_view title, destination to);
// Counts a header line and writes the blank lines that follow it.
void blank_lines(int& count, destination to, bool between_headers);
// The page header and the column header.
void list_header(destination to, int kind, int& page, int& count);

// Asks where to go from the page that ends before `position` of the list. True to end the listing;
// otherwise `position` and `page` are those of the page to show.
bool pager_prompt(count_t& position, int& page, bool at_end, const count_t* list);
