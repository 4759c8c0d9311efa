/*
 * Draws a box of text lines for a disk cover through the output channel. set_cover_page turns the
 * cover size of the printer definition into page_lines, left_margin and page_width, which is the
 * room left inside the box. After that start_cover, boxed_line for the text and end_cover write
 * the box from the top down. They have to be given the same width, or the sides will not meet the
 * corners.
 */
#include "catalog/reports/covers.h"

#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "catalog/reports/printdef.h"
#include "catalog/reports/printjob.h"
#include "console/messages.h"
#include "console/workbuf.h"

namespace {

// The top and the bottom; each side with the blank next to it.
constexpr int BOX_LINES = 2;
constexpr int BOX_COLUMNS = 4;
// Both with the empty line below them.
constexpr int DISK_LINES = 3;
constexpr int COMMENT_LINES = 2;

bool has_sides() {
    return printdef.box_side != " ";
}

void box_edge(box_corner left, box_corner right, int width) {
    start_line();
    prn_string(printdef.box_corners[left], true);
    for (int column = 0; column < width + 2; ++column)
        prn_string(printdef.box_top, true);
    prn_string(printdef.box_corners[right], true);
    end_line();
}

void box_left() {
    start_line();
    prn_string(printdef.box_side, has_sides());
    put_char(' ', output_destination());
}

void box_right(int length, int width) {
    if (!has_sides())
        return;
    // The edge is width + 4 characters long. After the left side, a blank and the text, width + 1
    // - length blanks put the right side under its corner: a text of 5 in a width of 20 gets 16.
    // boxed_line cuts the text first, so the count is at least 1.
    put_text(std::string(width + 1 - length, ' '), output_destination());
    prn_string(printdef.box_side, true);
}

void advance_paper() {
    // A cover_advance of one NUL character stands for no advance at all.
    if (out_choice == OUT_SCREEN || printdef.cover_advance == std::string(1, '\0'))
        return;
    // Sent as text, PostScript code would be printed on the cover; ps_code puts it between the
    // strings.
    if (ps_out)
        ps_code(printdef.cover_advance);
    else
        prn_string(printdef.cover_advance, false);
}

} // namespace

bool set_cover_page() {
    page_lines = printdef.cover_length - BOX_LINES;
    left_margin = printdef.cover_margin;
    page_width = printdef.cover_width - BOX_COLUMNS - left_margin;
    // With headers that is 3 + 2 + 1 = 6 lines inside the box, so the message asks for a cover
    // length of 8; without them it is 1 line and a length of 3.
    const int least_lines = (want_headers ? DISK_LINES + COMMENT_LINES : 0) + 1;
    if (page_lines < least_lines)
        hit_any_key(work_format("The cover length in the printer definition must be at least %d",
                                least_lines + BOX_LINES));
    else if (page_width < NAME_WIDTH)
        hit_any_key(work_format("The cover width in the printer definition must be at least %d",
                                left_margin + BOX_COLUMNS + NAME_WIDTH));
    return page_lines >= least_lines && page_width >= NAME_WIDTH;
}

int start_cover(const volrec& disk, std::string_view comment, int width) {
    box_edge(UPPER_LEFT, UPPER_RIGHT, width);
    if (!want_headers)
        return 0;
    boxed_line(space_line(disk, "  "), width);
    boxed_line(contents_line(disk), width);
    boxed_line("", width);
    if (comment.empty())
        return DISK_LINES;
    boxed_line(disarmed(comment), width);
    boxed_line("", width);
    return DISK_LINES + COMMENT_LINES;
}

void boxed_line(std::string_view text, int width) {
    text = text.substr(0, width);
    box_left();
    put_text(text, output_destination());
    box_right(static_cast<int>(text.size()), width);
    end_line();
}

void end_cover(int width) {
    box_edge(LOWER_LEFT, LOWER_RIGHT, width);
    advance_paper();
}
