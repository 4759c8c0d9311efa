// The notation for bytes in a printer definition file.
#pragma once

#include <string_view>

enum token_result {
    VALUE_ENDS = -1,
    VALUE_GOES_ON = -2, // on the next line
    BAD_TOKEN = -3,
};

// Takes the next token off the front of a value line and returns its byte, or a token_result. Of a
// bad token, everything up to the character at fault is taken.
int take_token(std::string_view& line);
