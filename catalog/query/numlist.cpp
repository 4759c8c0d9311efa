/*
 * Edits a typed list, cuts it into pieces and converts each piece to a number.
 */
#include "catalog/query/numlist.h"

#include "console/editor.h"
#include "console/keyboard.h"
#include "console/screen.h"

bool edit_list(list_text& text, int width) {
    get_curpos();
    const int column = cur_col;
    const int row = cur_row;
    // Ctrl-R starts the edit again on the same text.
    while (edit_field(width, width, column, row, text.data(), EDIT_MACROS | EDIT_BEEP) ==
           ctrl('R')) {
    }
    return !esc_flag;
}

std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> pieces;
    // For "1, -3" the pieces are "1" and "-3"; repeated separators yield no empty pieces.
    for (std::size_t start = 0; (start = text.find_first_not_of(", ", start)) != text.npos;
         start += pieces.back().size())
        pieces.emplace_back(text.substr(start, text.find_first_of(", ", start) - start));
    return pieces;
}

std::optional<int> list_number(const std::string& piece) {
    char* end = nullptr;
    const long value = std::strtol(piece.c_str(), &end, 10);
    // Text left after the digits, as in "12x", is refused; strtol's overflow results also fail the
    // range test.
    if (piece.empty() || *end != '\0' || value < INT16_MIN || value > INT16_MAX)
        return {};
    return static_cast<int>(value);
}
