// The lists of numbers that the selection and sort dialogs ask for.
#pragma once

#include "console/fixedtext.h"

#include <optional>
#include <string>
#include <vector>

using list_text = fixed_text<79>;

// Edits at most `width` characters at the output position; false for Esc.
bool edit_list(list_text& text, int width = list_text::capacity);
// The pieces between commas and blanks.
std::vector<std::string> split_list(std::string_view text);
// None unless the whole piece is a signed 16-bit decimal number.
std::optional<int> list_number(const std::string& piece);
