// Lists that are laid out in pages: their headers, the page breaks and the screen pager.
#pragma once

#include "catalog/model/tables.h"
#include "console/screen.h"

#include <functional>
#include <span>

// A list of files or disks. The routines are given a position in `order`.
struct paged_list {
    // Table indexes; those that start a page get PAGE_MARK.
    std::span<count_t> order;
    std::function<void(destination to, int& page, int& count)> header;
    // Builds the item's line in line_text and returns the number of output lines it takes.
    std::function<int(count_t position)> build_line;
    // Writes the item as a line of the export file, without the line end.
    std::function<void(count_t position)> export_line;
    // The blank lines between the item and the one before it; may be left out.
    std::function<int(count_t position)> gap_before{};
};

// Writes the list to the open output channel.
void write_pages(const paged_list& list);

// In these, `count` is the number of lines on the page and `page` the number of the next page.
void page_header(int& count, int& page, std::string_view title, destination to);
// Moves the paper on to the first line of the page.
void feed_to_next_page(int count, int page);
// Counts a header line and writes the blank lines that follow it.
void blank_lines(int& count, destination to, bool between_headers);

// The database's name, the title, today's date and, ending at `width`, the page number.
std::string title_line(std::string_view title, int page, int width);

// Asks where to go from the page that ends before `position` of the list. True to end the listing;
// otherwise `position` and `page` are those of the page to show.
bool pager_prompt(count_t& position, int& page, bool at_end, const count_t* list);
