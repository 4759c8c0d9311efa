// Formatting, trimming and matching of byte strings.
#pragma once

#include "platform/ascii.h"

#include <cstdint>
#include <initializer_list>

// In one of the name_styles.
std::string format_name(std::string_view name, std::string_view ext, int style);
// Right-aligned in `width` columns, with the configured thousands separator.
std::string format_count(int width, std::uint32_t value);

// Cut or filled with blanks to exactly `width` characters.
std::string pad_to(std::string_view text, std::size_t width);
// For a path that may be wider than its place: "..." stands for as much of its start as has to go.
std::string fit_end(std::string_view text, std::size_t width);

// The buffer holds length + 1 bytes; the last character of a full text falls off.
void insert_char(char* buffer, char character, std::size_t position, std::size_t length);
// Appends for as long as the destination stays within `maximum` characters; returns its end.
char* strcatn(std::size_t maximum, char* destination,
              std::initializer_list<std::string_view> sources);

std::string_view without_trailing_blanks(std::string_view text);
// Removes trailing blanks and returns the new length.
std::size_t rtrim(char* text);
// Ends the text at a line feed or carriage return, and turns FFh into a blank.
void cut_eol(char* text);
// Drops leading white space and shortens every other run of it to at most two blanks. Control
// and line-drawing characters count as white.
void squeeze_ws(char* text);

// The value of the first run of digits, 0 without one. Saturates.
std::uint32_t label_number(std::string_view text);

// '?' matches any character or the end, '*' the rest of the text, and "*TEXT" TEXT anywhere.
// Patterns are in upper case; a null pattern or text never matches.
bool match_pattern(const char* pattern, const char* text);
// Whether the upper-case pattern occurs in the text, whatever the text's case.
bool stristr(std::string_view pattern, std::string_view text);

std::string digits_to_zero(std::string_view source);
// Compares byte by byte, taking all digits as equal.
int cmp_ignore_digits(std::string_view a, std::string_view b);
