// Code page 437, in which the program holds all its text, and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

// Appends what the byte looks like on a PC screen; never a control character.
void append_glyph(std::string& utf8, unsigned char byte);

// Length of the UTF-8 sequence that starts with this byte, 0 if none can.
int utf8_length(unsigned char lead);
// Decodes the first character of a non-empty text; returns its length, 0 if it is malformed.
int decode_utf8(std::string_view text, char32_t& code);
// The code page's byte for a character, -1 if it has none.
int to_codepage(char32_t code);

// A file name as the host spells it. Typed names are in the code page; names from the command
// line and the environment are UTF-8 already and pass unchanged.
std::string host_spelling(std::string_view name);
// Host text in the code page, with '_' for the characters it lacks.
std::string dos_spelling(std::string_view utf8);
