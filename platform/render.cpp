#include "platform/render.h"

#include "platform/codepage.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr unsigned PLAIN = 0x07;

bool is_empty(std::span<const screen_cell> row) {
    return std::ranges::all_of(row, [](screen_cell cell) { return (cell & 0xFF) == ' '; });
}

// The screen rows a terminal shows. When it has been made too short for them, empty rows are given
// up first, from the bottom, and after them the rows farthest from the cursor.
std::vector<int> visible_rows(int room) {
    std::vector<int> rows(video_size().rows);
    std::iota(rows.begin(), rows.end(), 0);
    const int cursor = video_cursor().row;
    for (int row = video_size().rows - 1; row >= 0 && std::ssize(rows) > room; --row)
        if (row != cursor && is_empty(video_row(row)))
            rows.erase(rows.begin() + row);
    while (std::ssize(rows) > room)
        rows.erase(cursor - rows.front() > rows.back() - cursor ? rows.begin() : rows.end() - 1);
    return rows;
}

} // namespace

void screen_renderer::move_to(screen_position position) {
    if (cursor_ == position)
        return;
    out_ += "\033[";
    out_ += std::to_string(position.row + 1) + ';' + std::to_string(position.col + 1) + 'H';
    cursor_ = position;
}

void screen_renderer::select(unsigned attribute) {
    if (attribute_ == attribute)
        return;
    out_ += attribute & 0x80 ? "\033[0;5" : "\033[0";
    out_ += attribute & 0x08 ? ";1;9" : ";3";
    out_ += static_cast<char>('0' + ansi_to_pc[attribute & 7]);
    out_ += ";4";
    out_ += static_cast<char>('0' + ansi_to_pc[attribute >> 4 & 7]);
    out_ += 'm';
    attribute_ = attribute;
}

void screen_renderer::draw_row(int row, std::span<const screen_cell> cells) {
    screen_cell* const shown = &shown_[row * screen_.cols];
    if (std::equal(cells.begin(), cells.end(), shown))
        return;
    for (int col = 0; col < std::ssize(cells); ++col) {
        if (shown[col] == cells[col])
            continue;
        move_to({row, col});
        select(cells[col] >> 8);
        append_glyph(out_, cells[col] & 0xFF);
        shown[col] = cells[col];
        if (++cursor_->col == terminal_.cols)
            cursor_.reset(); // terminals differ on where it stands now
    }
}

std::string screen_renderer::update(screen_size terminal) {
    if (terminal != terminal_ || video_size() != screen_) {
        terminal_ = terminal;
        screen_ = video_size();
        cursor_.reset();
        attribute_.reset();
        select(PLAIN);
        out_ += "\033[2J";
        // Not every terminal erases in the current background colour, so no cell counts as drawn.
        shown_.assign(screen_.rows * screen_.cols, make_cell(0, 0));
    }

    const std::vector<int> rows = visible_rows(terminal.rows);
    const int cols = std::min(screen_.cols, terminal.cols);
    screen_position cursor{0, std::min(video_cursor().col, cols - 1)};
    for (int row = 0; row < std::ssize(rows); ++row) {
        draw_row(row, video_row(rows[row]).first(cols));
        if (rows[row] == video_cursor().row)
            cursor.row = row;
    }
    move_to(cursor);
    return std::exchange(out_, {});
}
