#pragma once

#include "console/text.h"
#include "platform/heap.h"

// Lines that are filled in column by column and printed line by line.
class text_grid {
public:
    // False when memory is short.
    [[nodiscard]] bool allocate(int width, int lines) {
        width_ = width;
        const bool allocated = cells_.allocate(width_ * lines);
        clear();
        return allocated;
    }

    void clear() { std::fill_n(cells_.data(), cells_.size(), ' '); }

    // The text is cut to `width`, which has to lie within the line.
    void put(int line, int column, int width, std::string_view text) {
        text.copy(&cells_[line * width_ + column], width);
    }

    std::string_view line(int index) const {
        return without_trailing_blanks({&cells_[index * width_], width_});
    }

private:
    heap_array<char> cells_;
    std::size_t width_ = 0;
};
